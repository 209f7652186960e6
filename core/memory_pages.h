#pragma once

#include <cstddef>

// Asks the system to back a large block with huge pages, so that its first touch costs one page fault
// per 2 MiB rather than per 4 KiB; the tables' few big buffers are written once, right after they are
// allocated. Only a hint: small blocks, and systems without the feature, are left as they are.
void AdviseHugePages(void* data, size_t bytes);
