#include <windows.h>

#include <algorithm>

#include "core/memory_limits.h"

namespace {

// The commit limit is what a job object or the page file leaves this process.
uint64_t AvailableMemory() {
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status))
        return UINT64_MAX;
    return std::min(status.ullAvailPhys, status.ullAvailPageFile);
}

constexpr MemoryLimits kPlatform = {
    .availableMemory = AvailableMemory,
};

}  // namespace

const MemoryLimits& PlatformMemoryLimits() {
    return kPlatform;
}
