#pragma once

#include <cstdint>
#include <cstdlib>
#include <random>

// Random choices for generated test cases, the same sequence with every standard library (plain modulo
// rather than a distribution).
class CaseRandom {
  public:
    explicit CaseRandom(uint64_t seed) : m_engine(seed) {}
    int32_t Below(int32_t n) { return static_cast<int32_t>(m_engine() % static_cast<uint64_t>(n)); }
    bool Chance(int32_t percent) { return Below(100) < percent; }

  private:
    std::mt19937_64 m_engine;
};

// The seed of a run of generated cases: the environment variable's number when set, so that a failure
// can be replayed, else a fixed one.
inline uint64_t CaseSeed(const char* variable) {
    const char* text = std::getenv(variable);
    return text ? std::strtoull(text, nullptr, 0) : 20261221;
}
