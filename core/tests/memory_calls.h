#pragma once

#include "core/memory_limits.h"

// Replaces the memory calls for a test's scope, for instance with a fixed answer, and puts the
// platform's back on destruction.
class ScopedMemoryCalls {
  public:
    ScopedMemoryCalls() : m_saved(MemoryCalls()) {}
    ScopedMemoryCalls(const ScopedMemoryCalls&) = delete;
    ScopedMemoryCalls& operator=(const ScopedMemoryCalls&) = delete;
    ~ScopedMemoryCalls() { MemoryCalls() = m_saved; }

    MemoryLimits& Calls() { return MemoryCalls(); }

  private:
    MemoryLimits m_saved;
};
