#pragma once

#include <cstdint>

// The memory that the work under way in the process has claimed, so that the sites planned at once
// never count the same free memory twice. A run or a site holds one MemoryClaim on its thread while it
// works (one at a time on a thread): it first reserves what it expects to hold, then every large
// allocation (a table file's text, the split's field lists, a UTF-8 table's conversion, the cells, the
// plan's matrices, the outputs held in memory) is claimed before it is made, out of the reserve while
// it lasts. A claim that does not fit beside the others in the memory the process may still have
// (MemoryCalls()) waits while another claim is at work, which will give its memory back; with none at
// work it throws std::bad_alloc.
//   MemoryClaim claim;        // the thread's claim until the end of the scope
//   claim.Reserve(expected);  // waits its turn; never refuses
//   ClaimMemory(bytes);       // before allocating them; throws std::bad_alloc when they do not fit
class MemoryClaim {
  public:
    MemoryClaim();
    MemoryClaim(const MemoryClaim&) = delete;
    MemoryClaim& operator=(const MemoryClaim&) = delete;
    ~MemoryClaim();

    // Claims `bytes` before anything is allocated, waiting while they do not fit and another claim is
    // at work; with none at work, as much of them as fits (the claims after it then decide).
    void Reserve(uint64_t bytes);

    uint64_t Bytes() const { return m_bytes; }  // claimed, the reserve included
    uint64_t Used() const { return m_used; }    // of that, asked for by ClaimMemory

  private:
    friend void ClaimMemory(uint64_t bytes);
    friend void RequireMemory(uint64_t bytes);
    void Use(uint64_t bytes);
    // Waits until `bytes` fit beside the other claims; false when they do not and no other is at work.
    bool WaitToFit(uint64_t bytes, uint64_t& fitting);

    uint64_t m_bytes = 0;
    uint64_t m_used = 0;
};

// Claims `bytes` for the calling thread's claim; without one (the window program) nothing is claimed.
// Amounts below a megabyte are not asked about: they cannot start the machine paging, and asking
// costs more than they do.
void ClaimMemory(uint64_t bytes);

// The same, and without a claim on the thread the bytes are still checked against the memory the
// process may have: for an allocation that would fail or take the process down where nothing claims.
void RequireMemory(uint64_t bytes);

// Every claim in the process now, in bytes; for tests.
uint64_t ClaimedMemory();
