#pragma once

#include <utility>

// Runs a clean-up when the scope ends, for a pair of calls that leaves no value to own.
//   const bool initialised = Begin();
//   const ScopeExit end([initialised] { if (initialised) End(); });
template <typename CleanUp>
class ScopeExit {
  public:
    explicit ScopeExit(CleanUp cleanUp) : m_cleanUp(std::move(cleanUp)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { m_cleanUp(); }

  private:
    CleanUp m_cleanUp;
};
