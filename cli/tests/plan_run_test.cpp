// RunPlan in this process, on every case of the shared table: both platforms' conversions and paths.

#include "cli/plan_run.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "cli/tests/plan_cases.h"
#include "cli/text_encoding.h"
#include "core/local_date.h"
#include "core/stdio_file.h"
#include "core/tests/file_calls.h"
#include "test_support/temp_folder.h"

namespace {

// Makes a folder the current one for the object's lifetime, then goes back to the one before. The
// current folder belongs to the whole process, so objects of this class must end in the reverse
// order of their making, and no other thread should rely on relative paths meanwhile.
class CurrentFolder {
  public:
    // The old folder is read in the initializer, before the body changes it.
    explicit CurrentFolder(const std::string& folder) : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    // A copy would go back to the old folder a second time, at a moment of its own.
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;
    ~CurrentFolder() { std::filesystem::current_path(m_previous); }

  private:
    std::filesystem::path m_previous;
};

TEST(PlanRun, EveryCaseGivesItsStatusOutputAndMessages) {
    // Runs one case with files in place of the three standard streams. The input bytes are written
    // to a file first, then opened for reading in binary so that they reach RunPlan unchanged.
    const auto run = [](const std::string& folder, const std::vector<std::string>& arguments,
                        const std::string& inputBytes) {
        const TempFolder streams;
        plan_cases::Finished finished;
        {
            const std::string inputPath = streams.Write("in", inputBytes);
            // Relative paths in the case's arguments are resolved here. Made before the streams,
            // so it is destroyed after they are closed.
            const CurrentFolder inside(folder);
            StdioFile input(std::fopen(inputPath.c_str(), "rb"));
            StdioFile output(std::fopen(streams.Path("out").c_str(), "wb"));
            StdioFile errors(std::fopen(streams.Path("err").c_str(), "wb"));
            // This return leaves out the status, the output and the exited mark, so a stream that
            // fails to open does not pass for a finished run.
            if (!input || !output || !errors)
                return finished;
            finished.status = RunPlan(arguments, {input.get(), output.get(), errors.get()});
        }
        // Reached only after RunPlan returned and the block above closed the streams, so the files
        // read next are complete.
        finished.exited = true;
        finished.output = ReadBytes(streams.Path("out"));
        finished.errors = ReadBytes(streams.Path("err"));
        return finished;
    };
    plan_cases::ExpectEveryCase(run, plan_cases::TerminalBytes);
}

}  // namespace

namespace {

// Runs kolvane-plan on the worked example in a folder of its own with `arguments` after the folder.
int RunOnWholeRun(const TempFolder& folder, std::vector<std::string> arguments) {
    for (const auto& [name, bytes] : plan_cases::WholeRun())
        folder.Write(name, bytes);
    // The folder goes last, after the options and their values, so callers pass no folder
    // themselves.
    arguments.push_back(folder.Folder());
    // The streams' files stand beside the tables. Both handles are closed on return, which lets
    // callers read "err" straight afterwards.
    StdioFile output(std::fopen(folder.Path("out").c_str(), "wb"));
    StdioFile errors(std::fopen(folder.Path("err").c_str(), "wb"));
    return RunPlan(arguments, {stdin, output.get(), errors.get()});
}

}  // namespace

// The page is UTF-8 throughout, whatever the tables' code page, and the plan's status is unchanged.
TEST(PlanRun, ChartWritesTheDayAsAPageInUtf8) {
    const TempFolder folder;
    // Status 1 is what the example day gives when its files are written; a file failure gives 3,
    // as in the tests below.
    EXPECT_EQ(RunOnWholeRun(folder, {"--chart", folder.Path("day.html"), "-o", folder.Path("plan.csv")}), 1);
    const std::string page = ReadBytes(folder.Path("day.html"));
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    std::string cp932;
    // Only the success of the strict conversion counts; the converted bytes are not used.
    EXPECT_TRUE(Utf8ToCp932Strict(page, cp932));
    // The figures' parts, each kept whole on its line, read as the figures once their marks are gone.
    const std::string text = std::regex_replace(page, std::regex("</?span>|<wbr>"), "");
    for (const char* words : {"配置図", "休憩", "人数不足", "勤務 1:00 / 稼働 1:00 / 空き 0:00 / 休憩 0:00 / B 1:00"})
        EXPECT_NE(text.find(Cp932ToUtf8(words)), std::string::npos) << Cp932ToUtf8(words);
    // Searched in the page itself, as the class on the heading is what marks 10:00 as short.
    EXPECT_NE(page.find("<th class=\"short\">10:00</th>"), std::string::npos);
    // The chart does not take the place of the result, which is still written to its own file.
    EXPECT_NE(ReadBytes(folder.Path("plan.csv")).find("10:00"), std::string::npos);
}

// The page's title names the plan's mode and the day the page was made, as a printed title does.
TEST(PlanRun, TheChartsTitleNamesTheModeTheFolderAndTheDate) {
    const struct {
        std::vector<std::string> options;
        const char* title;
    } cases[] = {
        {{}, "配置図　"},
        {{"--continuity"}, "配置図（作業の継続を優先）　"},
    };
    for (const auto& c : cases) {
        const TempFolder folder;
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"--chart", folder.Path("day.html"), "-o", folder.Path("p.csv")});
        EXPECT_EQ(RunOnWholeRun(folder, arguments), 1);
        const std::string page = ReadBytes(folder.Path("day.html"));
        // The last part of the folder's path, with either platform's separator: for "/tmp/abc" the
        // last one is at 4, so the name starts at 5 and is "abc". Without a separator npos + 1
        // wraps to 0 and the whole text is kept.
        const std::string name = folder.Folder().substr(folder.Folder().find_last_of("/\\") + 1);
        // Built through to the closing tag, so nothing may stand between the date and the end of
        // the title.
        const std::string title =
            "<title>" + Cp932ToUtf8(c.title) + name + Cp932ToUtf8("　作成日 ") + LocalDateText() + "</title>";
        EXPECT_NE(page.find(title), std::string::npos) << title;
    }
}

// The folder "missing" is never made, so the page has nowhere to go. The status turns from 1 to 3
// although the plan itself could be made, and the message has to name the page's file.
TEST(PlanRun, AChartThatCannotBeWrittenIsAFileFailure) {
    const TempFolder folder;
    EXPECT_EQ(RunOnWholeRun(folder, {"--chart", folder.Path("missing/day.html"), "-o", folder.Path("plan.csv")}), 3);
    EXPECT_NE(ReadBytes(folder.Path("err")).find("day.html"), std::string::npos);
}

#ifndef _WIN32
namespace {

// A path that the existence test could not examine is no missing file: the message gives the system's
// reason, as for a table that exists and cannot be read.
TEST(PlanRun, ATableThatCannotBeReachedGivesTheSystemsReason) {
    struct Case {
        const char* name;
        std::function<void(const TempFolder&)> make;
        const char* table;  // --tekisei, inside the folder
        int reason;
        // Marks a case that is skipped when the test runs as root.
        bool asAnotherUser = false;  // root may search any folder
    };
    // The links "loop" and "self.csv" name themselves, so following them never ends and gives
    // ELOOP. "staff" is a plain file used as a folder, which gives ENOTDIR. The last case is the
    // contrast: nothing is there, so the wording for a missing file is right.
    const Case cases[] = {
        {"LoopOfLinks", [](const TempFolder& f) { std::filesystem::create_directory_symlink("loop", f.Path("loop")); },
         "loop/tekisei.csv", ELOOP},
        {"LinkToItself", [](const TempFolder& f) { std::filesystem::create_symlink("self.csv", f.Path("self.csv")); },
         "self.csv", ELOOP},
        {"FileNamedAsAFolder", [](const TempFolder& f) { f.Write("staff", "name,A,B\r\n"); }, "staff/tekisei.csv",
         ENOTDIR},
        {"FolderThatMayNotBeSearched",
         [](const TempFolder& f) {
             // The table has to be written before the folder loses its permissions, as nothing
             // could be put inside afterwards.
             f.Write("closed/tekisei.csv", plan_cases::kAptitude);
             std::filesystem::permissions(f.Path("closed"), std::filesystem::perms::none);
         },
         "closed/tekisei.csv", EACCES, true},
        {"NothingThere", [](const TempFolder&) {}, "none.csv", ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The effective user is the one the system checks permissions against.
        if (c.asAnotherUser && geteuid() == 0)
            continue;
        const TempFolder folder;
        c.make(folder);
        const std::string table = folder.Path(c.table);
        EXPECT_EQ(RunOnWholeRun(folder, {"--tekisei", table}), 3);
        // ENOENT alone has a wording of its own; the other reasons follow the path as the system's
        // text.
        const std::string subject =
            c.reason == ENOENT ? table + Cp932ToUtf8("が見つかりません。") : table + ": " + std::strerror(c.reason);
        // Compares the whole of the messages: the cause with its path first, then the table that
        // could not be read, and nothing else.
        EXPECT_EQ(ReadBytes(folder.Path("err")), "kolvane-plan: " + subject + "\nkolvane-plan: " +
                                                     Cp932ToUtf8("tekisei.csvの読み込みに失敗しました。") + "\n");
        std::filesystem::permissions(folder.Folder(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        // Without its permissions the folder could not be emptied, so they are given back before
        // the temporary folder goes out of scope. Only one case makes "closed", hence the test for
        // it.
        if (std::filesystem::exists(folder.Path("closed")))
            std::filesystem::permissions(folder.Path("closed"), std::filesystem::perms::owner_all);
    }
}

// The same for a denied search as root meets it nowhere: the calls fail as they would for another user.
TEST(PlanRun, ADeniedSearchIsNoMissingFile) {
    const TempFolder folder;
    // The replaced calls hold while this object lives, so it has to outlast the run below.
    ScopedFileCalls calls;
    // The size query and the existence test both deny this one path. "closed" is never made, so
    // the platform's own calls would give ENOENT and with it the message for a missing file.
    calls.Calls().queryFileSize = [](const char* path, uint64_t& size) {
        if (std::string_view(path).ends_with("closed/tekisei.csv")) {
            // Set before returning false, as the reason in the expected message is the text for
            // this errno.
            errno = EACCES;
            return false;
        }
        // Other paths go to the platform's calls, so the example day's own tables are still found.
        return PlatformFileAccess().queryFileSize(path, size);
    };
    calls.Calls().pathExists = [](const char* path) {
        if (std::string_view(path).ends_with("closed/tekisei.csv")) {
            errno = EACCES;
            return false;
        }
        return PlatformFileAccess().pathExists(path);
    };
    const std::string table = folder.Path("closed/tekisei.csv");
    EXPECT_EQ(RunOnWholeRun(folder, {"--tekisei", table}), 3);
    // The same two lines that the folder without permissions gives in the table of cases above.
    EXPECT_EQ(ReadBytes(folder.Path("err")),
              "kolvane-plan: " + table + ": " + std::strerror(EACCES) +
                  "\nkolvane-plan: " + Cp932ToUtf8("tekisei.csvの読み込みに失敗しました。") + "\n");
}

}  // namespace
#endif
