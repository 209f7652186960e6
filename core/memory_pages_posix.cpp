#include "core/memory_pages.h"

#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

// Huge pages cost one fault per 2 MiB instead of 512, but each needs a free 2 MiB run of memory. Right
// after another program has freed a lot, the system may first have to compact memory or take the runs
// back from a virtual machine's host, and a huge page then costs several times its 512 small pages.
// Which case holds shows only in the time a fault takes, so a block is faulted in piece by piece: small
// pages first on a trial piece, then a single huge page, and whole pieces of huge pages as long as they
// stay faster per byte; once slower, small pages serve the next pieces of the load, and a single huge
// page is tried again after them. A huge page slower than small ones is followed by small pieces, twice
// as many each time until a huge page is fast again; in a state where most are slow a trial costs one
// page, and only a few are made. Times are the thread's own processor time, so that waiting for the
// processor does not count.

namespace {

// Below this a block holds at most one huge page, and the system calls would cost more than they save.
constexpr size_t kWorthPreparing = size_t{4} << 20;
constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
constexpr uintptr_t kTrial = 2 * kHugePage;
constexpr uintptr_t kSmallTrial = uintptr_t{256} << 10;  // small pages enough to time, outside the huge ones
constexpr uintptr_t kPiece = 4 * kHugePage;

double Seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A range of whole pages in or around a block, as addresses; the pointer that madvise takes is reached
// from the block's own pointer, which keeps its provenance.
struct Pages {
    char* block;
    uintptr_t address;  // of the block

    void Advise(uintptr_t begin, uintptr_t end, int advice) const {
        if (begin < end)
            madvise(block + (static_cast<intptr_t>(begin) - static_cast<intptr_t>(address)), end - begin, advice);
    }
};

// Faults the range in with one call, as pages of the kind advised, and returns the seconds per byte.
// A system without the call leaves the faults to the first writes.
double FaultIn(const Pages& pages, uintptr_t begin, uintptr_t end, bool huge) {
    pages.Advise(begin, end, huge ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
    const double start = Seconds();
#if defined(MADV_POPULATE_WRITE)
    pages.Advise(begin, end, MADV_POPULATE_WRITE);
#endif
    return (Seconds() - start) / static_cast<double>(end - begin);
}

}  // namespace

// Pieces with different advice are separate mappings, and the system moves only a single one.
void PrepareToGrow(void* data, size_t bytes) {
#if defined(MADV_NOHUGEPAGE)
    if (data == nullptr || bytes < kWorthPreparing)
        return;
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const Pages pages{static_cast<char*>(data), reinterpret_cast<uintptr_t>(data)};
    pages.Advise(pages.address & ~(page - 1), (pages.address + bytes + page - 1) & ~(page - 1), MADV_NOHUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

void PageFaulter::Prepare(void* data, size_t bytes) {
#if defined(MADV_HUGEPAGE)
    if (bytes < kWorthPreparing)
        return;
    const Pages pages{static_cast<char*>(data), reinterpret_cast<uintptr_t>(data)};
    uintptr_t begin = (pages.address + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (pages.address + bytes) & ~(kHugePage - 1);
    if (begin >= end)
        return;
    if (m_smallCost == 0) {
        // The block's head before its first huge page and its tail after the last are small pages
        // whatever the advice, so the trial of small pages is taken there when one is long enough: it
        // costs only the faults that the first writes would take anyway.
        const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
        const uintptr_t wholeEnd = (pages.address + bytes) & ~(page - 1);
        if (begin - pages.address >= kSmallTrial) {
            m_smallCost = FaultIn(pages, begin - kSmallTrial, begin, false);
        } else if (wholeEnd - end >= kSmallTrial) {
            m_smallCost = FaultIn(pages, end, end + kSmallTrial, false);
        } else if (end - begin >= 2 * kTrial) {
            m_smallCost = FaultIn(pages, begin, begin + kTrial, false);
            begin += kTrial;
        }
    }
    while (begin < end) {
        const bool huge = m_smallPieces == 0;
        const bool trial = huge && !m_hugeFast;
        const uintptr_t next = std::min(end, begin + (trial ? kHugePage : kPiece));
        const double cost = FaultIn(pages, begin, next, huge);
        if (!huge) {
            --m_smallPieces;
        } else if (m_smallCost != 0 && cost > m_smallCost) {
            m_backOff = std::max<uint32_t>(1, 2 * m_backOff);
            m_smallPieces = m_backOff;
            m_hugeFast = false;
        } else {
            m_backOff = 0;
            m_hugeFast = true;
        }
        begin = next;
    }
#else
    (void)data;
    (void)bytes;
#endif
}
