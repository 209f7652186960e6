#pragma once

#include <cstddef>
#include <cstdint>

// Readies large blocks that are about to be written from end to end (the tables' few big buffers,
// right after they are allocated): their pages are faulted in with one system call rather than one
// fault each, as huge pages while they cost less than small ones. What they have cost so far is this
// object's: a loader keeps one for all its blocks, so that the trials are made once a load. Only a
// matter of speed: small blocks, and systems without these calls, are left as they are.
class PageFaulter {
  public:
    void Prepare(void* data, size_t bytes);

  private:
    double m_smallCost = 0;      // seconds per byte of small pages, once tried
    uint32_t m_smallPieces = 0;  // to come before huge pages are tried again
    uint32_t m_backOff = 0;
    bool m_hugeFast = false;  // the last huge pages were faster than small ones
};

// A block on its own, with trials of its own.
inline void PrepareLargeBlock(void* data, size_t bytes) {
    PageFaulter().Prepare(data, bytes);
}

// Before a block that was readied is grown by realloc: gives the whole block one kind of advice again,
// so that the system can move it as one mapping instead of copying every byte.
void PrepareToGrow(void* data, size_t bytes);
