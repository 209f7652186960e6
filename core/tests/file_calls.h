#pragma once

#include "core/file_access.h"

// Replaces single file-access calls for a test's scope, for instance with one that fails, and puts the
// platform's back on destruction. Fakes that fail after doing the work reach the real call through
// PlatformFileAccess().
class ScopedFileCalls {
  public:
    ScopedFileCalls() : m_saved(FileCalls()) {}
    ScopedFileCalls(const ScopedFileCalls&) = delete;
    ScopedFileCalls& operator=(const ScopedFileCalls&) = delete;
    ~ScopedFileCalls() { FileCalls() = m_saved; }

    FileAccess& Calls() { return FileCalls(); }

  private:
    FileAccess m_saved;
};
