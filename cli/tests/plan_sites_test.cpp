// Many sites in one call against a single call per site on copies of the same folders: the same files
// byte for byte, the same messages led by the folder, one line per site and the worst status.

#include "cli/plan_sites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cli/plan_output.h"
#include "cli/plan_run.h"
#include "cli/tests/plan_cases.h"
#include "cli/text_encoding.h"
#include "core/csv_reader.h"
#include "core/stdio_file.h"
#include "core/tests/memory_calls.h"
#include "test_support/temp_folder.h"

namespace {

using plan_cases::Files;
using plan_cases::With;
using plan_cases::Without;

// A site folder's contents together with what a run over many sites must report for it, as a text
// line and as JSON.
struct Site {
    const char* name;
    Files files;
    bool resultFolder;    // plan.csv and r.csv are folders, so the result cannot be saved
    std::string line;     // its line: status and short slots
    std::string summary;  // its JSON line's status and short slots
};

// Six sites that between them end with each status from 0 to 3, so the worst is 3. The staffed one
// must stay first, because AllStaffedSitesEndWithStatusZero takes it by index. A site without a
// saved plan reports "-" or null for its short slots, not 0.
std::vector<Site> MixedSites() {
    const Files whole = plan_cases::WholeRun();
    const Files staffed =
        With(With(whole, "timeline.csv", "time,A,B\r\n9:00,1,1\r\n"), "break.csv", "time,p1,p2,p3\r\n9:00,,,\r\n");
    return {
        {"staffed", staffed, false, "\t0\t0\n", "\"status\":0,\"shortSlots\":0"},
        {"short", whole, false, "\t1\t1\n", "\"status\":1,\"shortSlots\":1"},
        {"missing", Without(whole, "timeline.csv"), false, "\t3\t-\n", "\"status\":3,\"shortSlots\":null"},
        {"shape", With(whole, "break.csv", "time,p1,p2\r\n9:00,,\r\n10:00,,x\r\n"), false, "\t2\t-\n",
         "\"status\":2,\"shortSlots\":null"},
        {"unwritable", whole, true, "\t3\t-\n", "\"status\":3,\"shortSlots\":null"},
        {"second short", whole, false, "\t1\t1\n", "\"status\":1,\"shortSlots\":1"},
    };
}

void WriteSites(const std::filesystem::path& root, const std::vector<Site>& sites) {
    for (const Site& site : sites) {
        const std::filesystem::path folder = root / site.name;
        std::filesystem::create_directories(folder);
        for (const auto& [name, bytes] : site.files) {
            // Binary mode keeps the tables' "\r\n" as written on Windows, where text mode would
            // add another carriage return.
            StdioFile file(std::fopen((folder / name).string().c_str(), "wb"));
            // A failed ASSERT leaves only this function; the calling test goes on.
            ASSERT_TRUE(file);
            ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file.get()), bytes.size());
        }
        // A folder standing at the output's name blocks the save. Both names are taken because the
        // cases write either the default plan.csv or r.csv given with -o.
        if (site.resultFolder) {
            std::filesystem::create_directory(folder / "plan.csv");
            std::filesystem::create_directory(folder / "r.csv");
        }
    }
}

// The status stays -1 when the streams could not be opened, which no expected status equals.
struct Call {
    int status = -1;
    std::string output;
    std::string errors;
};

Call RunWith(const std::vector<std::string>& arguments) {
    const TempFolder streams;
    Call run;
    {
        StdioFile output(std::fopen(streams.Path("out").c_str(), "wb"));
        StdioFile errors(std::fopen(streams.Path("err").c_str(), "wb"));
        if (!output || !errors)
            return run;
        run.status = RunPlan(arguments, {stdin, output.get(), errors.get()});
    }
    // Read only after the block has closed both streams, or buffered text could be absent.
    run.output = ReadBytes(streams.Path("out"));
    run.errors = ReadBytes(streams.Path("err"));
    return run;
}

// The search goes on behind the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Every line of a single call's messages with the folder after the program's name, as the sites run
// writes them.
std::string Led(const std::string& folder, const std::string& messages) {
    const std::string program = "kolvane-plan: ";
    std::string led;
    size_t start = 0;
    while (start < messages.size()) {
        // Relies on each message ending with a newline, which the + 1 below keeps in the line.
        const size_t end = messages.find('\n', start);
        std::string line = messages.substr(start, end - start + 1);
        // The program's name is taken off first so that it stands once: with folder "f",
        // "kolvane-plan: x" becomes "kolvane-plan: f: x", and a line without the name gets both.
        if (line.rfind(program, 0) == 0)
            line.erase(0, program.size());
        led += program + folder + ": " + line;
        start = end + 1;
    }
    return led;
}

struct SitesCase {
    const char* name;
    std::vector<std::string> options;  // besides the folders; output names are inside each folder
    // What the single call needs besides its output names, which the test derives from `options`.
    // -j and --json-lines concern only the run over many sites and are not repeated here.
    std::vector<std::string> singleOptions;
    bool listFile;  // the folders come from --sites rather than the command line
};

TEST(PlanSites, EachFolderHoldsWhatASingleCallWritesThere) {
    const SitesCase cases[] = {
        {"Defaults", {}, {}, false},
        {"OneWorker", {"-j", "1"}, {}, false},
        {"MoreWorkersThanSites", {"-j", "16"}, {}, false},
        {"EveryOutput", {"--shortages", "s.csv", "--json", "p.json", "-o", "r.csv"}, {}, false},
        {"JsonLinesFromAList", {"--json-lines", "--sites"}, {}, true},
        {"LeftOutWorker", {"--skip-worker", "p3", "-j", "2"}, {"--skip-worker", "p3"}, false},
        {"NoPins", {"--no-fixed"}, {"--no-fixed"}, false},
    };
    std::vector<Site> sites = MixedSites();
    // A site with its own pins: p3 on B at 9:00, and one that cannot hold.
    sites.push_back({"pinned", With(plan_cases::WholeRun(), "fixed.csv", "time,p1,p2,p3\r\n9:00,,,B\r\n10:00,,A,\r\n"),
                     false, "\t1\t1\n", "\"status\":1,\"shortSlots\":1"});
    for (const SitesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder together, alone;
        WriteSites(together.Folder(), sites);
        WriteSites(alone.Folder(), sites);

        std::vector<std::string> arguments(c.options);
        std::string list;
        for (const Site& site : sites)
            list += JoinPath(together.Folder(), site.name) + (list.size() % 2 ? "\r\n" : "\n\n");
        if (c.listFile) {
            arguments.push_back(together.Write("sites.txt", list));
        } else {
            for (const Site& site : sites)
                arguments.push_back(JoinPath(together.Folder(), site.name));
        }
        const Call run = RunWith(arguments);

        int worst = 0;
        std::string expectedErrors;
        for (const Site& site : sites) {
            SCOPED_TRACE(site.name);
            // The single call names each output inside the folder, as the sites run does.
            const std::string folder = JoinPath(alone.Folder(), site.name);
            std::vector<std::string> single = c.singleOptions;
            const auto option = [&](const char* name, const char* fallback) {
                const auto at = std::find(c.options.begin(), c.options.end(), name);
                const std::string file = at != c.options.end() ? *(at + 1) : fallback;
                if (!file.empty()) {
                    single.push_back(name);
                    single.push_back(JoinPath(folder, file));
                }
            };
            option("-o", "plan.csv");
            option("--shortages", "");
            option("--json", "");
            single.push_back(folder);
            const Call one = RunWith(single);
            worst = std::max(worst, one.status);
            const std::string sitesFolder = JoinPath(together.Folder(), site.name);
            expectedErrors += Led(sitesFolder, Replaced(one.errors, alone.Folder(), together.Folder()));

            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                names.push_back(entry.path().filename().string());
            std::sort(names.begin(), names.end());
            std::vector<std::string> sitesNames;
            for (const auto& entry : std::filesystem::directory_iterator(sitesFolder))
                sitesNames.push_back(entry.path().filename().string());
            std::sort(sitesNames.begin(), sitesNames.end());
            EXPECT_EQ(sitesNames, names);
            for (const std::string& name : names) {
                if (!std::filesystem::is_directory(JoinPath(folder, name))) {
                    EXPECT_EQ(ReadBytes(JoinPath(sitesFolder, name)), ReadBytes(JoinPath(folder, name))) << name;
                }
            }
            const bool jsonLines = !c.options.empty() && c.options[0] == "--json-lines";
            EXPECT_NE(run.output.find(jsonLines ? "{\"folder\":" + JsonUtf8String(sitesFolder) + "," + site.summary
                                                : sitesFolder + site.line),
                      std::string::npos);
        }
        EXPECT_EQ(run.status, worst);
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.errors, expectedErrors);
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), static_cast<long>(sites.size() + 1));
    }
}

// Lines leave in the order of the list, however many workers finish them, and the last one sums up.
// Each site has a folder of its own: on Windows a table is opened without sharing, so two runs of one
// folder at once would refuse each other's files.
TEST(PlanSites, LinesFollowTheListAndEndWithTheSummary) {
    const std::vector<Site> sites = MixedSites();
    const TempFolder root;
    std::vector<std::string> arguments = {"-j", "4"};
    std::string expected;
    for (int round = 0; round < 20; ++round) {
        const std::string folder = JoinPath(root.Folder(), std::to_string(round));
        WriteSites(folder, sites);
        for (const Site& site : sites) {
            arguments.push_back(JoinPath(folder, site.name));
            expected += arguments.back() + site.line;
        }
    }
    // Each round adds one staffed, two short, one unusable (status 2) and two failed (status 3)
    // sites; twenty rounds give 20, 40, 20 and 40. Only the short sites add slots, one each, hence
    // 40.
    expected += "# 120 sites: 20 staffed, 40 short, 20 unusable, 40 failed; 40 short slots\n";
    const Call run = RunWith(arguments);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.output, expected);
}

// However few threads the system lets the run have, every site is planned and its line leaves in
// order; the run says once how many sites it plans at once instead. Only threads that were started
// count: the calling thread plans when none can be made.
TEST(PlanSites, ThreadsThatCannotBeMadeLeaveTheSitesToTheOthers) {
    struct Case {
        const char* name;
        int threadsMade;     // by the seam before it fails
        const char* atOnce;  // the number the message gives
    };
    const Case cases[] = {
        {"no thread at all", 0, "1"},
        {"two threads", 2, "3"},
    };
    static int allowed;
    const StartThread saved = SiteThreadStart();
    SiteThreadStart() = [](std::vector<std::thread>& threads, std::function<void()> work) {
        return static_cast<int>(threads.size()) < allowed && StartSystemThread(threads, std::move(work));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        allowed = c.threadsMade;
        const std::vector<Site> sites = MixedSites();
        const TempFolder root;
        std::vector<std::string> arguments = {"-j", "8"};
        std::string expected;
        for (int round = 0; round < 4; ++round) {
            const std::string folder = JoinPath(root.Folder(), std::to_string(round));
            WriteSites(folder, sites);
            for (const Site& site : sites) {
                arguments.push_back(JoinPath(folder, site.name));
                expected += arguments.back() + site.line;
            }
        }
        expected += "# 24 sites: 4 staffed, 8 short, 4 unusable, 8 failed; 8 short slots\n";
        const Call run = RunWith(arguments);
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.output, expected);
        const std::string message = std::string("no more threads could be started; sites planned at once");
        const size_t at = run.errors.find(message);
        ASSERT_NE(at, std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find(message, at + 1), std::string::npos);
        const size_t lineStart = run.errors.rfind('\n', at) + 1;
        const std::string line = run.errors.substr(lineStart, run.errors.find('\n', at) - lineStart);
        EXPECT_EQ(line.rfind("kolvane-plan: ", 0), 0u) << line;
        EXPECT_NE(line.find(std::string(": ") + c.atOnce + " ("), std::string::npos) << line;
    }
    SiteThreadStart() = saved;
}

TEST(PlanSites, SitesAtOnceNeverExceedTheCoresNorTheSites) {
    struct Case {
        uint32_t jobs;
        uint32_t cores;
        size_t sites;
        uint32_t workers;
    };
    const Case cases[] = {
        {0, 8, 100, 8}, {0, 8, 3, 3},   {4, 8, 100, 4}, {100000, 8, 40000, 8}, {100000, 8, 2, 2},
        {1, 8, 100, 1}, {0, 0, 100, 1}, {5, 0, 100, 1}, {3, 8, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SiteWorkers(c.jobs, c.cores, c.sites), c.workers)
            << "-j " << c.jobs << ", " << c.cores << " cores, " << c.sites << " sites";
    }
}

// The list is bounded as a table's file is: past the bound it is refused, and it never grows beyond
// the memory the process may have, which an endless device would otherwise fill.
TEST(PlanSites, SiteListIsBoundedAsATableIs) {
    const TempFolder folder;
    const std::string path = folder.Write("sites.txt", std::string(100000, 'a') + "\n");
    struct Case {
        uint64_t limit;
        ListRead read;
    };
    for (const Case& c :
         {Case{100001, ListRead::kRead}, Case{100000, ListRead::kTooLarge}, Case{10, ListRead::kTooLarge}}) {
        SCOPED_TRACE(c.limit);
        StdioFile file(std::fopen(path.c_str(), "rb"));
        ASSERT_TRUE(file);
        std::string text;
        EXPECT_EQ(ReadSiteListStream(file.get(), c.limit, text), c.read);
        if (c.read == ListRead::kRead) {
            EXPECT_EQ(text.size(), 100001u);
        }
    }
    static uint64_t available;
    ScopedMemoryCalls calls;
    calls.Calls().availableMemory = [] { return available; };
    available = uint64_t{4} << 20;
    StdioFile file(std::fopen(path.c_str(), "rb"));
    ASSERT_TRUE(file);
    std::string text;
    EXPECT_EQ(ReadSiteListStream(file.get(), kMaxTextLength, text), ListRead::kRead);
#ifndef _WIN32
    StdioFile zeros(std::fopen("/dev/zero", "rb"));
    ASSERT_TRUE(zeros);
    text.clear();
    EXPECT_EQ(ReadSiteListStream(zeros.get(), uint64_t{1} << 20, text), ListRead::kTooLarge);
    text.clear();
    EXPECT_THROW(ReadSiteListStream(zeros.get(), kMaxTextLength, text), std::bad_alloc);
    EXPECT_LE(text.size(), available);
    // The whole run: the list that does not fit is the run's out-of-memory failure, and nothing is
    // planned.
    const Call run = RunWith({"--sites", "/dev/zero"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.output, "");
    EXPECT_NE(run.errors.find("out of memory"), std::string::npos) << run.errors;
#endif
}

// A site whose table does not fit in the memory the process may have fails alone, with its message,
// before the table's text is allocated; the sites beside it are planned.
TEST(PlanSites, ASiteThatDoesNotFitInMemoryFailsAlone) {
    const std::vector<Site> all = MixedSites();
    const TempFolder root;
    std::vector<std::string> arguments = {"-j", "4"};
    std::string expected;
    for (const char* name : {"a", "big", "b"}) {
        Site site = all[1];
        site.name = name;
        if (std::string(name) == "big")
            site.files =
                With(site.files, "tekisei.csv", std::string(plan_cases::kAptitude) + std::string(8 << 20, ' '));
        WriteSites(root.Folder(), {site});
        arguments.push_back(JoinPath(root.Folder(), name));
        expected += arguments.back() + (std::string(name) == "big" ? "\t3\t-\n" : site.line);
    }
    expected += "# 3 sites: 0 staffed, 2 short, 0 unusable, 1 failed; 2 short slots\n";
    static uint64_t available;
    available = uint64_t{4} << 20;
    ScopedMemoryCalls calls;
    calls.Calls().availableMemory = [] { return available; };
    const Call run = RunWith(arguments);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.output, expected);
    const std::string big = JoinPath(root.Folder(), "big");
    EXPECT_EQ(run.errors, plan_cases::TerminalBytes("kolvane-plan: " + big + ": " +
                                                    Cp932ToUtf8("メモリが足りません。") + " (out of memory)\n"));
    EXPECT_EQ(run.errors.find(JoinPath(root.Folder(), "a")), std::string::npos) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(JoinPath(big, "plan.csv")));
}

// The plan's matrices are claimed as large as the break table says: tables that do not fit together
// get the plan's check message (status 2), however large the plan of the other two would be.
TEST(PlanSites, TablesThatDoNotFitTogetherAreNoOutOfMemory) {
    std::string aptitude = "name,A\r\n";
    std::string timeline = "time,A\r\n";
    for (int row = 0; row < 3000; ++row) {
        aptitude += "w" + std::to_string(row) + ",2\r\n";
        timeline += "s" + std::to_string(row) + ",1\r\n";
    }
    const TempFolder folder;
    for (const auto& [name, bytes] :
         With(With(plan_cases::WholeRun(), "tekisei.csv", aptitude), "timeline.csv", timeline))
        folder.Write(name, bytes);
    static uint64_t available;
    available = uint64_t{2} << 20;  // a tenth of what slots by workers of the two tables would take
    ScopedMemoryCalls calls;
    calls.Calls().availableMemory = [] { return available; };
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{folder.Folder()}, std::vector<std::string>{"--json-lines", folder.Folder()}}) {
        const Call run = RunWith(arguments);
        EXPECT_EQ(run.status, 2) << run.errors;
        EXPECT_EQ(run.errors.find("out of memory"), std::string::npos) << run.errors;
    }
}

TEST(PlanSites, AllStaffedSitesEndWithStatusZero) {
    const std::vector<Site> all = MixedSites();
    const TempFolder root;
    // The same staffed site under two parents, so the two runs have different folders.
    WriteSites(JoinPath(root.Folder(), "a"), {all[0]});
    WriteSites(JoinPath(root.Folder(), "b"), {all[0]});
    const Call run = RunWith({"--json-lines", JoinPath(JoinPath(root.Folder(), "a"), all[0].name),
                              JoinPath(JoinPath(root.Folder(), "b"), all[0].name)});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_NE(run.output.find("{\"sites\":2,\"staffed\":2,\"short\":0,\"unusable\":0,\"failed\":0,\"shortSlots\":0,"
                              "\"status\":0}\n"),
              std::string::npos);
}

// The list is named with the system's reason: ENOENT, or ERROR_FILE_NOT_FOUND on Windows.
TEST(PlanSites, AListThatCannotBeReadPlansNothing) {
#ifdef _WIN32
    constexpr int kNoSuchFile = 2;
#else
    constexpr int kNoSuchFile = ENOENT;
#endif
    const TempFolder root;
    const std::string list = root.Path("none.txt");
    const Call run = RunWith({"--sites", list});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.output, "");
    const std::string subject = list + ": " + SystemReason(kNoSuchFile) + " (the list of sites cannot be read)";
    EXPECT_NE(run.errors.find(plan_cases::TerminalBytes(subject)), std::string::npos) << run.errors;
}

TEST(PlanSites, SiteListSkipsBlankLinesAndCarriageReturns) {
    // "\r" alone counts as blank once its carriage return is gone, the blank inside "b c" stays,
    // and the last path counts without a newline after it.
    EXPECT_EQ(ParseSiteList("a\r\n\nb c\n\r\n/srv/d"), (std::vector<std::string>{"a", "b c", "/srv/d"}));
    EXPECT_TRUE(ParseSiteList("").empty());
}

TEST(PlanSites, EveryNamedFileLiesInsideTheSite) {
    PlanOptions options;
    options.folders = {"a", "b"};
    options.inputPaths[InputIndex(&Day::aptitude)] = "staff.csv";
    options.shortagesPath = "s.csv";
    const PlanOptions site = SiteOptions(options, "b");
    EXPECT_EQ(site.folder, "b");
    EXPECT_TRUE(site.folders.empty());
    EXPECT_EQ(site.inputPaths[InputIndex(&Day::aptitude)], JoinPath("b", "staff.csv"));
    EXPECT_EQ(site.outputPath, JoinPath("b", "plan.csv"));
    EXPECT_EQ(site.shortagesPath, JoinPath("b", "s.csv"));
    EXPECT_TRUE(site.jsonPath.empty());
    EXPECT_TRUE(site.inputPaths[InputIndex(&Day::timeline)].empty());
}

}  // namespace
