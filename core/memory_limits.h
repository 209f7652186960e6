#pragma once

#include <cstdint>
#include <string>

// How much memory core may count on, one implementation per platform. Core asks only through
// MemoryCalls(), so that a test can give any answer (see ScopedMemoryCalls in
// core/tests/memory_calls.h).
struct MemoryLimits {
    // Memory that can be had now without paging and within the process's limits, in bytes.
    uint64_t (*availableMemory)();
};

const MemoryLimits& PlatformMemoryLimits();

// The calls in use: the platform's, unless a test has replaced them.
inline MemoryLimits& MemoryCalls() {
    static MemoryLimits calls = PlatformMemoryLimits();
    return calls;
}

#ifndef _WIN32
namespace platform_memory {

// The memory that the cgroups listed in `groups` (as /proc/self/cgroup lists them) still allow, their
// files read under `root`; UINT64_MAX where none sets a limit.
uint64_t CgroupHeadroom(const char* groups, const std::string& root);

}  // namespace platform_memory
#endif
