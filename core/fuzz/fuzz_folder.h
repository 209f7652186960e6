#pragma once

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A folder of this process's own for a fuzz target's files, in memory where the system offers it, so
// that saves flushed to the disk stay cheap. It is removed at exit; libFuzzer ends some runs with _Exit
// (a crash, a timeout, an out-of-memory report), which skips that, so each fuzzer that starts also
// removes the folders of fuzzers that are gone.
inline const std::filesystem::path& FuzzFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path shm = "/dev/shm";
        const auto base = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
        const std::string prefix = "kolvane-fuzz-";
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(base, ignored)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) != 0)
                continue;
            const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
            if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                std::filesystem::remove_all(entry.path(), ignored);
        }
        auto path = base / (prefix + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    // Registered once the path is made, so that it runs before the path's own destructor.
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ignored;
                                          std::filesystem::remove_all(folder, ignored);
                                      }) == 0;
    static_cast<void>(removedAtExit);
    return folder;
}
