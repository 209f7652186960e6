#pragma once

#include <cstddef>

// Readies a large block that is about to be written from end to end (the tables' few big buffers, right
// after they are allocated): its pages are faulted in with one system call rather than one fault each,
// as huge pages where the first such block found them faster than small ones. Only a matter of speed:
// small blocks, and systems without these calls, are left as they are.
void PrepareLargeBlock(void* data, size_t bytes);
