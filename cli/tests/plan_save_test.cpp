// kolvane-plan's outputs against every kind of target and every fault of a save, as a table: what is
// at the target before, what fails, then the exit status, the message and what the old and the new
// files hold. RunPlan runs in this process, so the same table runs natively and under Wine.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/plan_run.h"
#include "cli/tests/plan_cases.h"
#include "cli/text_encoding.h"
#include "core/stdio_file.h"
#include "core/tests/file_calls.h"
#include "test_support/temp_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr char kOld[] = "old,plan\r\n";
// The example day's JSON document starts so, and its result CSV with a comma (the first column has no
// name); the messages start with neither, so a fault can pick the output it hits.
constexpr char kJsonStart = '{';
constexpr char kCsvStart = ',';

#ifdef _WIN32
constexpr int kDiskFull = ERROR_DISK_FULL;
constexpr int kInUse = ERROR_SHARING_VIOLATION;
void SetSystemError(int code) {
    SetLastError(static_cast<DWORD>(code));
}
#else
constexpr int kDiskFull = ENOSPC;
constexpr int kInUse = EBUSY;
void SetSystemError(int code) {
    errno = code;
}
#endif

// A fault put into the file calls for the run's duration; null for none.
using Fault = void (*)(FileAccess& calls);

// Writes that start with `first` fail as on a full disk; the others go through.
template <char first>
void DiskFullFor(FileAccess& calls) {
    calls.writeStream = [](const void* data, size_t size, std::FILE* stream) -> size_t {
        if (size > 0 && static_cast<const char*>(data)[0] == first) {
            SetSystemError(kDiskFull);
            return 0;
        }
        return PlatformFileAccess().writeStream(data, size, stream);
    };
}

void FlushToDiskFails(FileAccess& calls) {
    calls.commitStream = [](std::FILE*) {
        SetSystemError(kDiskFull);
        return false;
    };
}

void ReplaceFails(FileAccess& calls) {
    calls.replaceFile = [](const char*, const char*) {
        SetSystemError(kInUse);
        return false;
    };
}

// Only the JSON's new file cannot be put in place; the CSV's before it can.
void JsonReplaceFails(FileAccess& calls) {
    calls.replaceFile = [](const char* from, const char* to) {
        if (std::string_view(to).ends_with(".json")) {
            SetSystemError(kInUse);
            return false;
        }
        return PlatformFileAccess().replaceFile(from, to);
    };
}

struct TargetCase {
    const char* name;
    // Makes what stands at the target before the run and gives the target's path.
    std::function<std::string(const TempFolder&)> prepare;
    Fault fault;
    std::vector<std::string> arguments;  // "{target}" stands for the prepared path, "{json}" for a JSON file
                                         // beside the tables
    int status;
    std::string errors;  // code page 932, "{target}" for the path, "{reason}" for the reason below
    int reason;
    std::string after;  // what the target holds afterwards: kOld, the result, or "" for nothing there
    // A further check of the target after the run, if any.
    std::function<void(const std::string& target)> check = nullptr;
};

const std::string kResult = plan_cases::kResult;

std::string OldFile(const TempFolder& folder) {
    return folder.Write("plan.csv", kOld);
}

std::string NewFile(const TempFolder& folder) {
    return folder.Path("plan.csv");
}

const std::vector<std::string> kPlanTo = {"-o", "{target}"};

std::vector<TargetCase> Cases() {
    const std::string saveFailed = "保存に失敗しました: {target}: {reason} (could not save)\n";
    std::vector<TargetCase> cases = {
        {"new file", NewFile, nullptr, kPlanTo, 1, "", 0, kResult},
        {"old file", OldFile, nullptr, kPlanTo, 1, "", 0, kResult},
        {"old file, disk full", OldFile, DiskFullFor<kCsvStart>, kPlanTo, 3, saveFailed, kDiskFull, kOld},
        {"old file, flush to disk fails", OldFile, FlushToDiskFails, kPlanTo, 3, saveFailed, kDiskFull, kOld},
        {"old file, replace fails", OldFile, ReplaceFails, kPlanTo, 3, saveFailed, kInUse, kOld},
        {"new file, replace fails", NewFile, ReplaceFails, kPlanTo, 3, saveFailed, kInUse, ""},
        // The JSON is staged after the CSV and fails; the CSV's old file must stay.
        {"old file, a later output fails",
         OldFile,
         DiskFullFor<kJsonStart>,
         {"-o", "{target}", "--json", "{json}"},
         3,
         "保存に失敗しました: {json}: {reason} (could not save)\n",
         kDiskFull,
         kOld},
        // The rare failure after a file was put in place: the message names what was written.
        {"old file, a later output cannot be put in place",
         OldFile,
         JsonReplaceFails,
         {"-o", "{target}", "--json", "{json}"},
         3,
         "保存に失敗しました: {json}: {reason} (could not save)\nkolvane-plan: ほかの出力は書き込み済みです: "
         "{target} (these outputs were written)\n",
         kInUse,
         kResult,
         [](const std::string& target) {
             EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(target).parent_path() / "plan.json"));
         }},
        {"a long name", [](const TempFolder& folder) { return folder.Write(std::string(120, 'n') + ".csv", kOld); },
         nullptr, kPlanTo, 1, "", 0, kResult},
        {"a folder",
         [](const TempFolder& folder) {
             std::filesystem::create_directory(folder.Path("plan.csv"));
             return folder.Path("plan.csv");
         },
         nullptr, kPlanTo, 3, saveFailed,
#ifdef _WIN32
         ERROR_ACCESS_DENIED,
#else
         EISDIR,
#endif
         "", [](const std::string& target) { EXPECT_TRUE(std::filesystem::is_directory(target)); }},
        {"a file in a folder that does not exist",
         [](const TempFolder& folder) { return folder.Path("nowhere/plan.csv"); }, nullptr, kPlanTo, 3, saveFailed,
         plan_cases::kNoSuchFolder, ""},
#ifdef _WIN32
        {"a read-only file",
         [](const TempFolder& folder) {
             const std::string path = OldFile(folder);
             SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
             return path;
         },
         nullptr, kPlanTo, 3,
         "書き込みが許可されていないファイルには保存しません: {target} (the file is read-only and was left as it "
         "is)\n",
         0, kOld, [](const std::string& target) { SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL); }},
        // ReplaceFileW keeps the old file's attributes.
        {"a hidden file",
         [](const TempFolder& folder) {
             const std::string path = OldFile(folder);
             SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
             return path;
         },
         nullptr, kPlanTo, 1, "", 0, kResult,
         [](const std::string& target) { EXPECT_NE(GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u); }},
        {"the null device", [](const TempFolder&) { return std::string("NUL"); }, nullptr, kPlanTo, 1, "", 0, ""},
#else
        {"a read-only file",
         [](const TempFolder& folder) {
             const std::string path = OldFile(folder);
             chmod(path.c_str(), 0444);
             return path;
         },
         nullptr, kPlanTo, 3,
         "書き込みが許可されていないファイルには保存しません: {target} (the file is read-only and was left as it "
         "is)\n",
         0, kOld},
        {"a private file keeps its permissions, owner and group",
         [](const TempFolder& folder) {
             const std::string path = OldFile(folder);
             chmod(path.c_str(), 0600);
             // Another group only where the test may give one (as root); else the user's own.
             if (chown(path.c_str(), static_cast<uid_t>(-1), 4321) != 0)
                 static_cast<void>(0);
             return path;
         },
         nullptr, kPlanTo, 1, "", 0, kResult,
         [](const std::string& target) {
             struct stat info;
             ASSERT_EQ(stat(target.c_str(), &info), 0);
             EXPECT_EQ(info.st_mode & 07777, 0600u);
             EXPECT_EQ(info.st_uid, geteuid());
             EXPECT_EQ(info.st_gid, getuid() == 0 ? 4321u : getegid());
         }},
        {"a symbolic link: the link stays and its file is replaced",
         [](const TempFolder& folder) {
             OldFile(folder);
             std::filesystem::create_symlink("plan.csv", folder.Path("link.csv"));
             return folder.Path("link.csv");
         },
         nullptr, kPlanTo, 1, "", 0, kResult,
         [](const std::string& target) {
             EXPECT_TRUE(std::filesystem::is_symlink(target));
             EXPECT_EQ(std::filesystem::read_symlink(target), "plan.csv");
         }},
        {"a symbolic link to a file not there yet",
         [](const TempFolder& folder) {
             std::filesystem::create_symlink("made.csv", folder.Path("link.csv"));
             return folder.Path("link.csv");
         },
         nullptr, kPlanTo, 1, "", 0, kResult,
         [](const std::string& target) { EXPECT_TRUE(std::filesystem::is_symlink(target)); }},
        {"a name too long for a temporary name beside it",
         [](const TempFolder& folder) { return folder.Write(std::string(251, 'n') + ".csv", kOld); }, nullptr, kPlanTo,
         1, "", 0, kResult},
        {"a file in a folder the user may not write",
         [](const TempFolder& folder) {
             std::filesystem::create_directory(folder.Path("locked"));
             const std::string path = folder.Write("locked/plan.csv", kOld);
             chmod(folder.Path("locked").c_str(), 0555);
             return path;
         },
         nullptr, kPlanTo, geteuid() == 0 ? 1 : 3, geteuid() == 0 ? "" : saveFailed, EACCES,
         geteuid() == 0 ? kResult : kOld,
         [](const std::string& target) { chmod(std::filesystem::path(target).parent_path().c_str(), 0755); }},
        {"the null device", [](const TempFolder&) { return std::string("/dev/null"); }, nullptr, kPlanTo, 1, "", 0, ""},
        {"a full device", [](const TempFolder&) { return std::string("/dev/full"); }, nullptr, kPlanTo, 3, saveFailed,
         ENOSPC, ""},
        // A pipe's reader gets the plan as it is written, with no temporary file.
        {"a pipe with a reader",
         [](const TempFolder& folder) {
             const std::string path = folder.Path("pipe");
             mkfifo(path.c_str(), 0600);
             return path;
         },
         nullptr, kPlanTo, 1, "", 0, ""},
#endif
    };
    return cases;
}

// The run happens in the folder that holds the example day's tables.
int RunIn(const TempFolder& folder,
          const std::vector<std::string>& arguments,
          std::string& errors,
          const std::string& fifo = "") {
    std::string piped;
    std::thread reader;
    if (!fifo.empty()) {
        reader = std::thread([&] {
            StdioFile in(std::fopen(fifo.c_str(), "rb"));
            char buffer[4096];
            size_t got = 0;
            while (in && (got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0)
                piped.append(buffer, got);
        });
    }
    const TempFolder streams;
    int status = -1;
    {
        StdioFile output(std::fopen(streams.Path("out").c_str(), "wb"));
        StdioFile error(std::fopen(streams.Path("err").c_str(), "wb"));
        std::vector<std::string> withFolder = arguments;
        withFolder.push_back(folder.Folder());
        status = RunPlan(withFolder, {stdin, output.get(), error.get()});
    }
    if (reader.joinable())
        reader.join();
    if (!fifo.empty()) {
        EXPECT_EQ(piped, kResult);
    }
    errors = ReadBytes(streams.Path("err"));
    return status;
}

TEST(PlanSave, EveryKindOfTargetAndEveryFault) {
    for (const TargetCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const TempFolder folder;
        for (const auto& [name, bytes] : plan_cases::WholeRun())
            folder.Write(name, bytes);
        const std::string target = c.prepare(folder);
        const std::string json = folder.Path("plan.json");
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments)
            arguments.push_back(argument == "{target}" ? target : argument == "{json}" ? json : argument);
        std::string errors;
        int status = -1;
        {
            ScopedFileCalls calls;
            if (c.fault)
                c.fault(calls.Calls());
            const bool pipe = std::string(c.name).find("pipe") != std::string::npos;
            status = RunIn(folder, arguments, errors, pipe ? target : "");
        }
        EXPECT_EQ(status, c.status);
        std::string expected = c.errors;
        plan_cases::ReplaceAll(expected, "{target}", target);
        plan_cases::ReplaceAll(expected, "{json}", json);
        expected = Cp932ToUtf8(expected);
        plan_cases::ReplaceAll(expected, "{reason}", SystemReason(c.reason));
        if (!expected.empty())
            expected = "kolvane-plan: " + expected;
        EXPECT_EQ(errors, plan_cases::TerminalBytes(expected));
        if (std::filesystem::is_regular_file(target) || !c.after.empty()) {
            EXPECT_EQ(ReadBytes(target), c.after);
        }
        EXPECT_EQ(plan_cases::TemporaryFiles(folder), std::vector<std::string>{});
        if (c.check)
            c.check(target);
    }
}

#ifndef _WIN32
// Saving to /dev/null (as root too) makes no file beside it.
TEST(PlanSave, DeviceGetsNoTemporaryFileBesideIt) {
    const TempFolder folder;
    for (const auto& [name, bytes] : plan_cases::WholeRun())
        folder.Write(name, bytes);
    std::string errors;
    EXPECT_EQ(RunIn(folder, {"-o", "/dev/null", "--json", "/dev/null", "--shortages", "/dev/null"}, errors), 1);
    EXPECT_EQ(errors, "");
    for (const auto& entry : std::filesystem::directory_iterator("/dev"))
        EXPECT_EQ(entry.path().filename().string().rfind("null.", 0), std::string::npos) << entry.path();
}
#endif

}  // namespace
