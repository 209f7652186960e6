#include "core/memory_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace {

// Below this a block holds at most one huge page, and the system call would cost more than it saves.
constexpr size_t kWorthAdvising = size_t{4} << 20;

}  // namespace

void AdviseHugePages(void* data, size_t bytes) {
#if defined(MADV_HUGEPAGE)
    if (bytes < kWorthAdvising)
        return;
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t address = reinterpret_cast<uintptr_t>(data);
    const uintptr_t begin = (address + page - 1) & ~(page - 1);
    const uintptr_t end = (address + bytes) & ~(page - 1);
    // The first whole page is reached from the block's own pointer, which keeps its provenance.
    if (begin < end)
        madvise(static_cast<char*>(data) + (begin - address), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}
