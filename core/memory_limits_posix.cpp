#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

#include "core/memory_limits.h"

namespace {

// The bytes that `limit` still allows once `used` are taken; none when they are all used.
uint64_t Headroom(uint64_t limit, uint64_t used) {
    return limit > used ? limit - used : 0;
}

// A cgroup v2 memory file's number; "max" and a missing file mean no limit.
uint64_t CgroupValue(const std::string& file) {
    std::ifstream in(file);
    std::string text;
    if (!(in >> text) || text == "max")
        return UINT64_MAX;
    return std::strtoull(text.c_str(), nullptr, 10);
}

// The number after `key` in a file of "key value" lines (memory.stat, /proc/meminfo); 0 when absent.
uint64_t KeyedValue(const std::string& file, const std::string& key) {
    std::ifstream in(file);
    std::string name;
    uint64_t value = 0;
    while (in >> name >> value) {
        if (name == key)
            return value;
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return 0;
}

// What a cgroup's file names call its usage, and the page cache in it that has not been used of late,
// which the kernel takes back before it would kill anybody: a table just read stays in the cache.
struct GroupFiles {
    const char* limit;
    const char* usage;
    const char* inactiveFile;
};

constexpr GroupFiles kVersion2 = {"memory.max", "memory.current", "inactive_file"};
constexpr GroupFiles kVersion1 = {"memory.limit_in_bytes", "memory.usage_in_bytes", "total_inactive_file"};

// Every cgroup from the process's own up to the root caps it; the tightest one counts. A container
// sees its own group at the root, where the path that /proc names does not exist.
uint64_t GroupHeadroom(const std::string& base, std::string group, const GroupFiles& files) {
    uint64_t headroom = UINT64_MAX;
    for (;;) {
        const std::string folder = base + (group == "/" ? std::string() : group);
        const uint64_t limit = CgroupValue(folder + "/" + files.limit);
        if (limit != UINT64_MAX) {
            const uint64_t usage = CgroupValue(folder + "/" + files.usage);
            const uint64_t inactive = KeyedValue(folder + "/memory.stat", files.inactiveFile);
            headroom =
                std::min(headroom, Headroom(limit, usage == UINT64_MAX ? usage : usage - std::min(usage, inactive)));
        }
        if (group == "/" || group.empty())
            return headroom;
        group = group.substr(0, group.rfind('/'));
        if (group.empty())
            group = "/";
    }
}

// The address space left under RLIMIT_AS, which counts every mapping, touched or not.
uint64_t AddressSpaceHeadroom(uint64_t pageSize) {
    struct rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return UINT64_MAX;
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    statm >> pages;
    return Headroom(static_cast<uint64_t>(limit.rlim_cur), pages * pageSize);
}

uint64_t AvailableMemory() {
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return UINT64_MAX;
    const uint64_t page = static_cast<uint64_t>(pageSize);
    // MemAvailable counts the page cache that can be taken back, as free pages do not; older kernels
    // lack it.
    const uint64_t availableKiB = KeyedValue("/proc/meminfo", "MemAvailable:");
    const uint64_t free = availableKiB != 0 ? availableKiB * 1024 : static_cast<uint64_t>(pages) * page;
    return std::min(
        {free, AddressSpaceHeadroom(page), platform_memory::CgroupHeadroom("/proc/self/cgroup", "/sys/fs/cgroup")});
}

constexpr MemoryLimits kPlatform = {
    .availableMemory = AvailableMemory,
};

}  // namespace

namespace platform_memory {

// cgroup v2 ("0::/path") and v1's memory controller ("4:memory:/path").
uint64_t CgroupHeadroom(const char* groups, const std::string& root) {
    std::ifstream self(groups);
    std::string line;
    uint64_t headroom = UINT64_MAX;
    while (std::getline(self, line)) {
        if (line.rfind("0::", 0) == 0) {
            headroom = std::min(headroom, GroupHeadroom(root, line.substr(3), kVersion2));
        } else if (const size_t at = line.find(":memory:"); at != std::string::npos) {
            headroom = std::min(headroom, GroupHeadroom(root + "/memory", line.substr(at + 8), kVersion1));
        }
    }
    return headroom;
}

}  // namespace platform_memory

const MemoryLimits& PlatformMemoryLimits() {
    return kPlatform;
}
