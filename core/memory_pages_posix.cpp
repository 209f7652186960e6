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
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(page - 1);
    if (begin < end)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}
