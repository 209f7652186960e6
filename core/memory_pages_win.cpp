#include "core/memory_pages.h"

// Windows gives huge pages only to processes that hold the lock-pages privilege, which a desktop tool
// does not ask for.
void PageFaulter::Prepare(void*, size_t) {}

void PrepareToGrow(void*, size_t) {}
