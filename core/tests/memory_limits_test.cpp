/*
 * Checks two things that cap the memory a load may count on: the process's address space limit and
 * the limits of its cgroups. The first test lowers the limit in a child process, asks the
 * platform's own function there and passes the verdict back as an exit code. The second writes
 * small cgroup trees into a temporary folder and compares the headroom read from them with the
 * expected number.
 */
#include "core/memory_limits.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "test_support/temp_folder.h"

#ifndef _WIN32
#ifndef __SANITIZE_ADDRESS__
// The memory a load may count on stays within the address space the process is allowed.
TEST(MemoryLimits, AvailableMemoryCountsTheAddressSpaceLimit) {
    // The limit is lowered in a child because it holds for the whole process, and a lowered hard
    // limit cannot in general be raised again for the tests that follow.
    const pid_t child = fork();
    if (child == 0) {
        constexpr rlim_t kRoom = rlim_t{256} << 20;
        std::ifstream statm("/proc/self/statm");
        uint64_t pages = 0;
        statm >> pages;
        // The first number in statm is the mapped size in pages. With 2560 pages of 4096 bytes, 10
        // MiB are mapped and the limit becomes 266 MiB, which leaves 256 MiB.
        const rlim_t limit = static_cast<rlim_t>(pages * sysconf(_SC_PAGESIZE)) + kRoom;
        const struct rlimit bounds = {limit, limit};
        if (setrlimit(RLIMIT_AS, &bounds) != 0)
            _exit(2);
        // What is mapped after the measurement only shrinks the room, hence "at most". Code 1
        // means too much was reported, code 2 that the limit could not be set.
        _exit(PlatformMemoryLimits().availableMemory() <= kRoom ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

// The cgroups that cap the process, read as the memory check reads them: v2 and v1 lines, limits at
// any level up to the root, "max" and missing files as no limit; the tightest headroom counts.
TEST(MemoryLimits, CgroupLimitsCountFromTheProcessGroupUpToTheRoot) {
    struct Case {
        const char* name;
        const char* groups;
        std::vector<std::pair<std::string, std::string>> files;
        uint64_t headroom;
    };
    // Headroom is the limit less the usage, where inactive page cache does not count as used: 1000
    // - (900 - 500) = 600. For v1 the total_ line decides: 2000 - (1800 - 700) = 900, not the 300
    // that inactive_file would give. Usage above the limit gives 0 and does not wrap around.
    const Case cases[] = {
        {"no limit anywhere", "0::/a/b\n", {{"a/b/memory.max", "max"}}, UINT64_MAX},
        {"v2, own group", "0::/a/b\n", {{"a/b/memory.max", "1000"}, {"a/b/memory.current", "400"}}, 600},
        {"v2, a parent is tighter",
         "0::/a/b\n",
         {{"a/b/memory.max", "1000"},
          {"a/b/memory.current", "400"},
          {"a/memory.max", "500"},
          {"a/memory.current", "450"}},
         50},
        {"v2, the limit already used up", "0::/a\n", {{"a/memory.max", "100"}, {"a/memory.current", "200"}}, 0},
        {"v1 memory controller",
         "4:memory:/c\n1:cpu:/\n",
         {{"memory/c/memory.limit_in_bytes", "2000"}, {"memory/c/memory.usage_in_bytes", "500"}},
         1500},
        {"v2, the inactive page cache is taken back first",
         "0::/a\n",
         {{"a/memory.max", "1000"},
          {"a/memory.current", "900"},
          {"a/memory.stat", "anon 100\nfile 800\nactive_file 300\ninactive_file 500\n"}},
         600},
        {"v2, no usage to read", "0::/a\n", {{"a/memory.max", "1000"}}, 0},
        {"v1, the hierarchy's inactive page cache",
         "4:memory:/c\n",
         {{"memory/c/memory.limit_in_bytes", "2000"},
          {"memory/c/memory.usage_in_bytes", "1800"},
          {"memory/c/memory.stat", "cache 900\ninactive_file 100\ntotal_inactive_file 700\n"}},
         900},
        {"v1 seen from inside a container, at the root",
         "4:memory:/not/here\n",
         {{"memory/memory.limit_in_bytes", "3000"}, {"memory/memory.usage_in_bytes", "1000"}},
         2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, as limit files left from an earlier case would count too.
        const TempFolder folder;
        for (const auto& [name, text] : c.files) {
            std::filesystem::create_directories(std::filesystem::path(folder.Path(name)).parent_path());
            folder.Write(name, text + "\n");
        }
        const std::string groups = folder.Write("cgroup", c.groups);
        EXPECT_EQ(platform_memory::CgroupHeadroom(groups.c_str(), folder.Folder()), c.headroom);
    }
}
#endif
