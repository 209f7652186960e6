// Saves in a child process that a signal ends at chosen points: the process ends as the signal ends
// it, and no staged file is left beside the targets, which keep what they held.

#include "core/staged_files.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/safe_save.h"
#include "test_support/temp_folder.h"

#ifndef _WIN32
namespace {

enum class Point {
    kWhileWriting,       // the signal arrives inside the write of the first file
    kBothStaged,         // both files complete beside their targets, neither in place
    kBetweenCommits,     // the first in place, the second staged
    kManyThreadsSaving,  // four threads staging and committing saves over and over
};

std::vector<std::string> StagedFilesIn(const std::string& folder) {
    std::vector<std::string> staged;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".tmp")
            staged.push_back(entry.path().filename().string());
    }
    return staged;
}

void EndByOwnSignal(int signal) {
    kill(getpid(), signal);
    // The signal ends the process from its own thread; reaching the end here means it did not.
    sleep(10);
    _exit(99);
}

// The child's part: exits only through the signal, or with a code that names what went wrong.
[[noreturn]] void SaveAndSignal(const std::string& first, const std::string& second, Point point, int signal) {
    if (!RemoveStagedFilesOnSignals())
        _exit(90);
    const auto write = [&](std::FILE* stream) {
        const std::string bytes(1 << 16, 'n');
        if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size())
            return false;
        if (point == Point::kWhileWriting)
            EndByOwnSignal(signal);
        return true;
    };
    if (point == Point::kManyThreadsSaving) {
        std::atomic<int> saves{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&, t] {
                const std::string path = (t % 2 ? first : second) + std::to_string(t);
                for (;;) {
                    StagedSave save(path, write);
                    if (!save.Stage() && !save.Commit())
                        ++saves;
                }
            });
        }
        while (saves < 200)
            std::this_thread::yield();
        EndByOwnSignal(signal);
    }
    StagedSave a(first, write);
    StagedSave b(second, write);
    if (a.Stage() || b.Stage())
        _exit(91);
    if (point == Point::kBothStaged)
        EndByOwnSignal(signal);
    if (a.Commit())
        _exit(92);
    EndByOwnSignal(signal);
    _exit(93);
}

TEST(StagedFiles, SignalDuringASaveRemovesItsStagedFiles) {
    struct Case {
        const char* name;
        Point point;
        bool firstReplaced;
    };
    const Case cases[] = {
        {"while writing", Point::kWhileWriting, false},
        {"both staged", Point::kBothStaged, false},
        {"between the commits", Point::kBetweenCommits, true},
        {"many threads saving", Point::kManyThreadsSaving, false},
    };
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", signal " + std::to_string(signal));
            const TempFolder folder;
            const std::string first = folder.Write("a.csv", "old a");
            const std::string second = folder.Write("b.csv", "old b");
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0)
                SaveAndSignal(first, second, c.point, signal);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFSIGNALED(status)) << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, signal);
            EXPECT_EQ(StagedFilesIn(folder.Folder()), std::vector<std::string>());
            EXPECT_EQ(ReadBytes(first), c.firstReplaced ? std::string(1 << 16, 'n') : "old a");
            EXPECT_EQ(ReadBytes(second), "old b");
        }
    }
}

}  // namespace
#endif
