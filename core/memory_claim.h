#pragma once

#include <cstdint>

// The memory that the work under way in the process has claimed, so that the sites planned at once
// never count the same free memory twice. A run (or a site) holds one MemoryClaim on its thread while
// it works (one at a time on a thread); every large allocation of the tables it loads (a file's text, the split's field
// lists, a UTF-8 table's conversion, the cells) and of the outputs it holds is claimed first. A claim that does not fit
// beside the others and the memory the process may still have (MemoryCalls()) waits while another claim is being worked
// on, which will give its memory back, else throws std::bad_alloc.
//   MemoryClaim claim;           // the thread's claim until the end of the scope
//   ClaimMemory(bytes);          // before allocating them; throws std::bad_alloc when they do not fit
class MemoryClaim {
  public:
    MemoryClaim();
    MemoryClaim(const MemoryClaim&) = delete;
    MemoryClaim& operator=(const MemoryClaim&) = delete;
    ~MemoryClaim();

    uint64_t Bytes() const { return m_bytes; }

  private:
    friend void ClaimMemory(uint64_t bytes);
    friend void RequireMemory(uint64_t bytes);
    void Claim(uint64_t bytes);

    uint64_t m_bytes = 0;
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
