#pragma once

#include <cstddef>

// Readies a large block that is about to be written from end to end (the tables' few big buffers, right
// after they are allocated): its pages are faulted in with one system call rather than one fault each,
// as huge pages where the first such block found them faster than small ones. Only a matter of speed:
// small blocks, and systems without these calls, are left as they are.
void PrepareLargeBlock(void* data, size_t bytes);

// Before a block that PrepareLargeBlock readied is grown by realloc: gives the whole block one kind of
// advice again, so that the system can move it as one mapping instead of copying every byte.
void PrepareToGrow(void* data, size_t bytes);
