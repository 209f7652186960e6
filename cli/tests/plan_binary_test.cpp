// The real kolvane-plan binary on every case of the shared table, and on the samples: exit status,
// standard output and standard error as a shell sees them, and no crash.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/tests/plan_cases.h"
#include "cli/text_encoding.h"
#include "core/table_save.h"
#include "engine/plan.h"
#include "engine/shortage_table.h"
#include "test_support/temp_folder.h"

namespace {

using plan_cases::Finished;

// Starts the binary in `folder` with standard output going to `outputPath`, standard input reading
// `input`, and the C locale, whose system messages the expected texts hold.
Finished RunBinary(const std::string& folder,
                   const std::vector<std::string>& arguments,
                   const std::string& outputPath,
                   const std::string& input = "",
                   rlim_t addressSpace = RLIM_INFINITY) {
    const TempFolder streams;
    const std::string errorPath = streams.Path("err");
    const std::string inputPath = streams.Write("in", input);
    std::vector<std::string> words = {KOLVANE_PLAN_EXE};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int in = open(inputPath.c_str(), O_RDONLY);
        const int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errors = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (chdir(folder.c_str()) != 0 || in < 0 || output < 0 || errors < 0 || dup2(in, 0) < 0 ||
            dup2(output, 1) < 0 || dup2(errors, 2) < 0 || setenv("LC_ALL", "C", 1) != 0)
            _exit(127);
        const struct rlimit limit = {addressSpace, addressSpace};
        if (addressSpace != RLIM_INFINITY && setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    Finished finished;
    int wait = 0;
    if (child < 0 || waitpid(child, &wait, 0) != child)
        return finished;
    finished.exited = WIFEXITED(wait);
    finished.status = finished.exited ? WEXITSTATUS(wait) : -1;
    if (std::filesystem::is_regular_file(outputPath))  // not /dev/full, which reads as endless zeros
        finished.output = ReadBytes(outputPath);
    finished.errors = ReadBytes(errorPath);
    return finished;
}

TEST(PlanBinary, EveryCaseGivesItsStatusOutputAndMessages) {
    const auto run = [](const std::string& folder, const std::vector<std::string>& arguments,
                        const std::string& input) {
        const TempFolder streams;
        return RunBinary(folder, arguments, streams.Path("out"), input);
    };
    plan_cases::ExpectEveryCase(run, [](const std::string& utf8) { return utf8; });
}

// A write that fails on standard output is a file failure, not a success.
TEST(PlanBinary, FullStandardOutputIsReported) {
    const TempFolder folder;
    for (const auto& [name, bytes] : plan_cases::WholeRun())
        folder.Write(name, bytes);
    const Finished run = RunBinary(folder.Folder(), {}, "/dev/full");
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.errors,
              Cp932ToUtf8("kolvane-plan: 標準出力への書き込みに失敗しました。 (could not write to standard output)\n"));
}

// /dev/stdout names whatever standard output is: a file (replaced through a new file beside it) or a
// pipe (written straight).
TEST(PlanBinary, StandardOutputByItsDeviceName) {
    const TempFolder folder;
    for (const auto& [name, bytes] : plan_cases::WholeRun())
        folder.Write(name, bytes);
    const Finished toFile = RunBinary(folder.Folder(), {"-o", "/dev/stdout"}, folder.Path("out"));
    ASSERT_TRUE(toFile.exited);
    EXPECT_EQ(toFile.status, 1);
    EXPECT_EQ(toFile.output, plan_cases::kResult);
    EXPECT_EQ(toFile.errors, "");

    const std::string command = std::string(KOLVANE_PLAN_EXE) + " -o /dev/stdout '" + folder.Folder() + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string piped;
    char buffer[4096];
    for (size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        piped.append(buffer, got);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(piped, plan_cases::kResult);
    EXPECT_EQ(plan_cases::TemporaryFiles(folder), std::vector<std::string>{});
}

// Tables whose cells would not fit end with a message and status 3, not an abort: one beyond any
// machine's memory, and one beyond the address space that the process is allowed. ASan reserves more
// address space than any such limit allows, so the limit case runs in the plain build only.
TEST(PlanBinary, TablesBeyondTheMemoryThereIsAreRefused) {
    struct Case {
        const char* name;
        size_t separators;
        rlim_t addressSpace;
    };
    const Case cases[] = {
        {"100,000 commas and line feeds: 10^10 cells", 100000, RLIM_INFINITY},
#ifndef __SANITIZE_ADDRESS__
        {"20,000 commas and line feeds under a 1 GiB address space", 20000, rlim_t{1} << 30},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder;
        for (const auto& [name, bytes] : plan_cases::WholeRun())
            folder.Write(name, bytes);
        folder.Write("tekisei.csv", std::string(c.separators, ',') + std::string(c.separators, '\n'));
        const Finished run = RunBinary(folder.Folder(), {"-o", "plan.csv"}, folder.Path("out"), "", c.addressSpace);
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.errors, Cp932ToUtf8("kolvane-plan: メモリが足りません。 (out of memory)\n"));
        EXPECT_FALSE(std::filesystem::exists(folder.Path("plan.csv")));
    }
}

// The samples' result as a CSV file and on standard output, the same bytes both ways.
TEST(PlanBinary, SamplesGiveTheSameBytesOnStandardOutputAndInAFile) {
    const TempFolder folder;
    const Finished toFile = RunBinary(KOLVANE_SAMPLES, {"-o", folder.Path("plan.csv")}, folder.Path("out"));
    ASSERT_TRUE(toFile.exited);
    const Finished toOutput = RunBinary(KOLVANE_SAMPLES, {}, folder.Path("out2"));
    ASSERT_TRUE(toOutput.exited);
    EXPECT_EQ(toFile.status, toOutput.status);
    EXPECT_LE(toFile.status, 1);
    EXPECT_EQ(toFile.output, "");
    EXPECT_EQ(ReadBytes(folder.Path("plan.csv")), toOutput.output);
    EXPECT_GT(toOutput.output.size(), 100u);
}

// The samples saved as a spreadsheet's "CSV UTF-8" plan the same day, every output byte as it was.
TEST(PlanBinary, SamplesInUtf8WithTheMarkGiveTheSameBytes) {
    const TempFolder folder;
    for (const char* name : {"tekisei.csv", "timeline.csv", "break.csv"}) {
        std::string utf8;
        ASSERT_TRUE(Cp932ToUtf8Strict(ReadBytes(std::string(KOLVANE_SAMPLES) + "/" + name), utf8)) << name;
        folder.Write(name, "\xEF\xBB\xBF" + utf8);
    }
    const std::vector<std::string> outputs = {"--shortages", "shortages.csv", "--json", "plan.json"};
    const Finished fromUtf8 = RunBinary(folder.Folder(), outputs, folder.Path("out"));
    const TempFolder plain;
    for (const char* name : {"tekisei.csv", "timeline.csv", "break.csv"})
        plain.Write(name, ReadBytes(std::string(KOLVANE_SAMPLES) + "/" + name));
    const Finished fromCp932 = RunBinary(plain.Folder(), outputs, plain.Path("out"));
    ASSERT_TRUE(fromUtf8.exited);
    EXPECT_EQ(fromUtf8.status, fromCp932.status);
    EXPECT_EQ(fromUtf8.output, fromCp932.output);
    EXPECT_GT(fromUtf8.output.size(), 100u);
    EXPECT_EQ(fromUtf8.errors, fromCp932.errors);
    for (const char* written : {"shortages.csv", "plan.json"})
        EXPECT_EQ(ReadBytes(folder.Path(written)), ReadBytes(plain.Path(written))) << written;
}

TEST(PlanBinary, AUtf8CharacterWithoutACodePage932FormIsReportedWithItsPlace) {
    const TempFolder folder;
    for (const auto& [name, bytes] : plan_cases::WholeRun())
        folder.Write(name, bytes);
    folder.Write("timeline.csv", "\xEF\xBB\xBFtime,A\r\n9:00,1\r\n10:00\xF0\x9F\x98\x80,1\r\n");
    const Finished run = RunBinary(folder.Folder(), {}, folder.Path("out"));
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors,
              "kolvane-plan: ./timeline.csv" +
                  Cp932ToUtf8("の2行目の1列目に、シフトJIS（コードページ932）にない文字があるため読み込めません。\n"
                              "kolvane-plan: timeline.csvの読み込みに失敗しました。\n"));
}

// The samples' breakdown as the window builds it: the same engine run on every row, then its table saved.
std::string SamplesBreakdownBytes(const TempFolder& folder) {
    Day day;
    if (!LoadDay(KOLVANE_SAMPLES, day).Loaded())
        return "";
    const Plan plan = PlanDay(day);
    const std::string path = folder.Path("expected.csv");
    return SaveTable(path.c_str(), BuildShortageTable(plan)) ? ReadBytes(path) : "";
}

// 11:30 is the samples' one short slot: both workers able for 発注 are at lunch.
TEST(PlanBinary, SamplesBreakdownAsCsvAndJson) {
    const TempFolder folder;
    const std::string breakdown = folder.Path("breakdown.csv");
    const Finished run =
        RunBinary(KOLVANE_SAMPLES, {"--shortages", breakdown, "--json", folder.Path("plan.json")}, folder.Path("out"));
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(ReadBytes(breakdown), SamplesBreakdownBytes(folder));
    EXPECT_EQ(ReadBytes(breakdown),
              std::string(plan_cases::kShortageHeader) +
                  "11:30,発注,1,0人,1,佐藤太郎・鈴木花子,渡辺由美,レジ：渡辺由美・レジ：加藤恵・品出し：吉田拓也・"
                  "調理：山本大輔・調理：小林誠・接客：中村愛・接客：能登さくら・発注：欠員\r\n");
    const std::string json = ReadBytes(folder.Path("plan.json"));
    const size_t shortSlots = json.find("],\"short\":");
    ASSERT_NE(shortSlots, std::string::npos);
    EXPECT_EQ(
        json.substr(shortSlots),
        Cp932ToUtf8("],\"short\":[{\"resultRow\":5,\"timelineRow\":6,\"slot\":\"11:30\",\"breakdown\":{\"positions\":8,"
                    "\"fillable\":7,\"unfilled\":1,\"groups\":[{\"tasks\":[\"発注\"],\"positions\":1,\"freeAble\":[],"
                    "\"missing\":1,\"onBreakAble\":[\"佐藤太郎\",\"鈴木花子\"],\"unskilledFree\":[\"渡辺由美\"]}],"
                    "\"staffing\":[{\"task\":\"レジ\",\"workers\":[\"渡辺由美\",\"加藤恵\"],\"open\":0},{\"task\":"
                    "\"品出し\",\"workers\":[\"吉田拓也\"],\"open\":0},{\"task\":\"調理\",\"workers\":[\"山本大輔\","
                    "\"小林誠\"],\"open\":0},{\"task\":\"接客\",\"workers\":[\"中村愛\",\"能登さくら\"],\"open\":0},"
                    "{\"task\":\"発注\",\"workers\":[],\"open\":1}]}}],\"warnings\":[],\"warningCount\":0}\n"));
}

// The cells of the row of `slot` in a result CSV, the slot's own first; empty when there is none.
std::vector<std::string> RowCells(const std::string& csv, const std::string& slot) {
    const size_t start = csv.find("\r\n" + slot + ",");
    std::vector<std::string> cells;
    if (start == std::string::npos)
        return cells;
    const size_t end = csv.find("\r\n", start + 2);
    const std::string row = csv.substr(start + 2, end - start - 2);
    for (size_t at = 0;;) {
        const size_t comma = row.find(',', at);
        cells.push_back(row.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        if (comma == std::string::npos)
            return cells;
        at = comma + 1;
    }
}

// With continuity, 9:00's 清掃 goes to 能登さくら, who is free, so that nobody who works at 9:00 and
// at 9:30 changes task between them, where the plain plan moves 伊藤翔太; the slot's total stays 19.
// レジ, where 佐藤太郎 and 加藤恵 tie, stays with one of them from 9:00 on, either. The short slot is the
// same and the breakdown is the same bytes.
TEST(PlanBinary, SamplesWithContinuityKeepTheirTasks) {
    const TempFolder folder;
    const std::string breakdown = folder.Path("breakdown.csv");
    const Finished plain = RunBinary(KOLVANE_SAMPLES, {}, folder.Path("plain"));
    const Finished kept = RunBinary(KOLVANE_SAMPLES, {"--continuity", "--shortages", breakdown}, folder.Path("kept"));
    ASSERT_TRUE(plain.exited && kept.exited);
    EXPECT_EQ(kept.status, plain.status);
    EXPECT_EQ(kept.errors, "");
    EXPECT_NE(plain.output.find("\r\n9:00,レジ,,品出し,調理,清掃,,品出し,,,,休憩,\r\n"), std::string::npos);
    EXPECT_NE(plain.output.find("\r\n9:30,レジ,,品出し,調理,品出し,,,,,,休憩,\r\n"), std::string::npos);
    const std::vector<std::string> nine = RowCells(kept.output, "9:00");
    const std::vector<std::string> half = RowCells(kept.output, "9:30");
    const size_t columns = 13;  // the slot and twelve workers
    ASSERT_EQ(nine.size(), columns);
    ASSERT_EQ(half.size(), columns);
    EXPECT_EQ(nine[12], "清掃");
    for (size_t w = 1; w < columns; ++w) {
        const auto works = [](const std::string& cell) { return !cell.empty() && cell != "休憩"; };
        if (works(nine[w]) && works(half[w])) {
            EXPECT_EQ(nine[w], half[w]) << "worker " << w;
        }
    }
    EXPECT_EQ(std::count(nine.begin(), nine.end(), "清掃"), 1);
    EXPECT_EQ(std::count(nine.begin(), nine.end(), "品出し"), 2);
    EXPECT_EQ(std::count(nine.begin(), nine.end(), "調理"), 1);
    EXPECT_EQ(std::count(nine.begin(), nine.end(), "レジ"), 1);
    EXPECT_TRUE(nine[1] == "レジ" || nine[10] == "レジ");
    EXPECT_TRUE(nine[1] == "レジ" ? half[1] == "レジ" : half[10] == "レジ");
    EXPECT_EQ(ReadBytes(breakdown), SamplesBreakdownBytes(folder));
}

// The list of sites from standard input, as a crontab line pipes it: each site planned in its folder,
// one line each in the list's order, and the worst status.
TEST(PlanBinary, SitesListedOnStandardInput) {
    const TempFolder root;
    std::string list;
    for (const char* site : {"a", "b", "c"}) {
        std::filesystem::create_directory(root.Path(site));
        for (const auto& [name, bytes] : plan_cases::WholeRun()) {
            if (std::string(site) != "b" || name != "break.csv")
                root.Write(std::string(site) + "/" + name, bytes);
        }
        list += std::string(site) + "\n";
    }
    const Finished run = RunBinary(root.Folder(), {"--sites", "-", "-j", "2"}, root.Path("out"), list);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.output,
              "a\t1\t1\nb\t3\t-\nc\t1\t1\n# 3 sites: 0 staffed, 2 short, 0 unusable, 1 failed; 2 short slots\n");
    EXPECT_EQ(
        run.errors,
        Cp932ToUtf8(
            "kolvane-plan: b: b/break.csvが見つかりません。\nkolvane-plan: b: break.csvの読み込みに失敗しました。\n"));
    EXPECT_EQ(ReadBytes(root.Path("a/plan.csv")), plan_cases::kResult);
    EXPECT_EQ(ReadBytes(root.Path("c/plan.csv")), plan_cases::kResult);
    EXPECT_FALSE(std::filesystem::exists(root.Path("b/plan.csv")));
}

// A run ended by a signal while its outputs wait to be put in place: the result goes first to a FIFO
// that nobody reads, so the run waits there with the JSON and the chart staged beside their targets.
// The process ends as the signal ends it, and neither staged file is left.
TEST(PlanBinary, SignalWhileOutputsAreStagedLeavesNoStagedFile) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const TempFolder folder;
        for (const auto& [name, bytes] : plan_cases::WholeRun())
            folder.Write(name, bytes);
        ASSERT_EQ(mkfifo(folder.Path("plan.fifo").c_str(), 0600), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int null = open("/dev/null", O_RDWR);
            if (chdir(folder.Folder().c_str()) != 0 || null < 0 || dup2(null, 0) < 0 || dup2(null, 1) < 0)
                _exit(127);
            execl(KOLVANE_PLAN_EXE, KOLVANE_PLAN_EXE, "-o", "plan.fifo", "--json", "p.json", "--chart", "c.html",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto staged = [&] {
            size_t count = 0;
            for (const auto& entry : std::filesystem::directory_iterator(folder.Folder()))
                count += entry.path().extension() == ".tmp" ? 1 : 0;
            return count;
        };
        for (int wait = 0; wait < 1000 && staged() < 2; ++wait)
            usleep(10000);
        EXPECT_EQ(staged(), 2u);
        ASSERT_EQ(kill(child, signal), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, signal);
        EXPECT_EQ(staged(), 0u);
        EXPECT_FALSE(std::filesystem::exists(folder.Path("p.json")));
        EXPECT_FALSE(std::filesystem::exists(folder.Path("c.html")));
    }
}

#ifndef __SANITIZE_ADDRESS__
// Under an address space that leaves room for a few threads at most (each takes its stack and the
// allocator's arena), every site is still planned, in the order given, and no staged file is left.
TEST(PlanBinary, SitesUnderASmallAddressSpaceArePlannedWithTheThreadsThereAre) {
    const TempFolder root;
    std::vector<std::string> arguments = {"-j", "100000"};
    std::string expected;
    for (int site = 0; site < 20; ++site) {
        const std::string name = "s" + std::to_string(site);
        std::filesystem::create_directory(root.Path(name));
        for (const auto& [file, bytes] : plan_cases::WholeRun())
            root.Write(name + "/" + file, bytes);
        arguments.push_back(name);
        expected += name + "\t1\t1\n";
    }
    expected += "# 20 sites: 0 staffed, 20 short, 0 unusable, 0 failed; 20 short slots\n";
    const Finished run = RunBinary(root.Folder(), arguments, root.Path("out"), "", rlim_t{100} << 20);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_EQ(run.output, expected);
    for (int site = 0; site < 20; ++site) {
        const std::string folder = root.Path("s" + std::to_string(site));
        EXPECT_EQ(ReadBytes(folder + "/plan.csv"), plan_cases::kResult);
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.Folder()))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}
#endif

}  // namespace
