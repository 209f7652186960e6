/*
 * Builds the inputs and expected results of the runs in Cases and compares real runs with them in
 * ExpectEveryCase. That function takes the way to start the program as a Runner and the encoding
 * of standard error as a second function, so one table serves different ways of running it. For a
 * case it writes the files, expands the arguments, runs, then compares status, standard output,
 * standard error and the files left behind. Expected texts hold placeholders until the folder is
 * known: Expand fills in paths, and ExpectedErrors also fills in the system's reasons and moves
 * the text from code page 932 to UTF-8. No state is shared between cases, so their order does not
 * matter.
 */
#pragma once

// Runs of kolvane-plan as a table of cases: the files in a fresh folder, the arguments, and what must
// come out. Shared by the in-process test of RunPlan and the test of the real binary. Literals are
// code page 932, as the tables hold them; expected messages are converted to UTF-8 when compared.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cli/terminal.h"
#include "cli/text_encoding.h"
#include "core/path.h"
#include "kolvane_version.h"
#include "test_support/example_day.h"
#include "test_support/temp_folder.h"

namespace plan_cases {

using Files = std::vector<std::pair<std::string, std::string>>;

using example_day::kAptitude;
using example_day::kBreak;
using example_day::kResult;
using example_day::kTimeline;
// Kept apart from the rows because a plan without a short slot still writes this line:
// ShortagesOfAFullyStaffedPlan expects the header and nothing else. ShortagesBesideJsonFile joins
// it to a different row, since without p3 the seventh column is empty.
constexpr char kShortageHeader[] = "時間帯,作業,必要人数,対応可能な空き,不足,休憩中で対応可能,技能1で空き,配置案\r\n";
// p2 is unavailable in the day's last slot: gone home, not on a break.
constexpr char kShortageRows[] = "10:00,A,2,1人（p1）,1,,p3,A：p1・A：欠員\r\n";
// One column per worker between the time slot and the open positions. StaffingWithoutShortSlots
// expects this line alone, so it must end its own line and not rely on a row after it.
constexpr char kStaffingHeader[] = "時間帯,p1,p2,p3,欠員\r\n";
// Only the short slot 10:00 has a row; 9:00 is fully staffed and is left out. A needs two people
// and p1 takes one, so the last column counts one open position as "A 1". p2 is on a break and
// p3's cell stays empty.
constexpr char kStaffingRows[] = "10:00,A,休憩,,A 1\r\n";

// The starting set of nearly all cases: the three tables under the names the program looks for in
// a folder. Cases that store them under other names, such as ThreePathsOneByOne, list their files
// themselves and pass the paths as options.
inline Files WholeRun() {
    // The day has two slots. 9:00 can be staffed in full and 10:00 is one person short for A, so
    // an unchanged run ends with status 1, and leaving out 10:00 turns that into 0.
    return {{"tekisei.csv", kAptitude}, {"timeline.csv", kTimeline}, {"break.csv", kBreak}};
}

// Takes the list by value and returns the changed copy, so the `whole` that the cases share stays
// as it is and calls can be nested to change two tables, as in With(With(whole, ...), ...).
inline Files With(Files files, const std::string& name, const std::string& bytes) {
    for (auto& [fileName, content] : files) {
        if (fileName == name) {
            // Replacing the bytes in place keeps the name in the list once, at its old position;
            // the early return then skips the append below.
            content = bytes;
            return files;
        }
    }
    // A name not yet in the list becomes an extra file: this is how cases add "fixed.csv", or an
    // older "s.csv" that the run must replace. A misspelled table name would therefore add a file
    // and leave the real table unchanged.
    files.emplace_back(name, bytes);
    return files;
}

// Used for missing tables and for tables that come from standard input instead, where the file
// must be gone so that the run cannot have read it.
inline Files Without(Files files, const std::string& name) {
    // A name that is not in the list removes nothing and raises no error, so the case would then
    // run with the full set.
    std::erase_if(files, [&](const auto& file) { return file.first == name; });
    return files;
}

// The cases fill this aggregate by position, so the order of the fields is part of the table's
// format: a field put in the middle shifts the values of the existing cases. The fields from
// savedFile on have defaults, and a case that needs a late one must write out those before it, as
// in {}, false, "", {"plan.csv"}.
struct PlanCase {
    // Goes to SCOPED_TRACE, which makes a failed comparison say which case it belongs to.
    const char* name;
    // Paths are relative to the case's folder, use "/" and may lead into subfolders, as
    // "p/a/tekisei.csv" does. They are written as they stand, without Expand.
    Files files;
    // "{dir}" stands for the case's folder, in arguments and in expected texts; the run starts there.
    std::vector<std::string> arguments;
    // In these cases 0 means that no slot is short, or that only help or the version was asked
    // for. 1 means a plan with a short slot, 2 refused arguments or tables that do not fit
    // together, and 3 a file that could not be read or saved. With several sites the highest
    // status wins: 2, 2 and 3 give 3.
    int status;
    std::string output;  // standard output, byte for byte (code page 932 for CSV, UTF-8 for JSON), expanded
    std::string errors;  // standard error as code page 932 text, one message a line
    // The path is relative to the case's folder and an empty one turns the check off. The bytes
    // are compared without Expand, so they cannot use "{dir}". Naming an input file with its
    // original bytes proves that a refused run did not overwrite it.
    std::pair<std::string, std::string> savedFile = {};  // a file the run must have written or kept, if named
    // The part is looked for exactly as written, without Expand, so it must hold neither "{dir}"
    // nor a path separator. It suits long texts of which one piece matters, such as the usage text
    // or the warning count at the end of the JSON.
    bool outputContainsOnly = false;                     // `output` need only be part of standard output
    // Empty for most cases, which then run with no bytes on standard input.
    // EmptyStandardInputIsAnEmptyTable depends on this default: its break table has no columns, so
    // the worker counts differ and the status is 2.
    std::string input = {};                              // standard input, byte for byte
    // Shows that a refused or failed run wrote nothing: in JsonFolderThatDoesNotExist the CSV
    // could have been saved, but "out.csv" must still be absent because the JSON could not.
    std::vector<std::string> absent = {};                // files the run must not have made
};

// The system's reasons in expected messages, as the platform gives them: "{no such folder}" for a
// file created in a folder that does not exist, "{folder}" for a folder opened as a table.
#ifdef _WIN32
constexpr int kNoSuchFolder = 3;  // ERROR_PATH_NOT_FOUND
// Windows refuses to open a folder as an ordinary file, and reports it with this code.
constexpr int kFolderOpened = 5;  // ERROR_ACCESS_DENIED
#else
// The same code stands for a missing file and a missing folder on these systems; here it comes
// from creating a file below a folder that is not there.
constexpr int kNoSuchFolder = ENOENT;
// A folder can be opened for reading on these systems; it is the read that then fails with this
// code.
constexpr int kFolderOpened = EISDIR;
#endif

// Typed arguments are UTF-8; a CP932 literal becomes one through this.
inline std::string Typed(const char* cp932) {
    // Plain ASCII arguments are the same bytes in both encodings and need no conversion.
    // SkipWorkerByCp932Name needs it for 表, whose second byte in code page 932 is 0x5C, the
    // backslash, so a byte-wise search for that character would cut the name in two.
    return Cp932ToUtf8(cp932);
}

// A day whose every number cell reads as 0 but holds a digit ("x1"): `workers` x `tasks` of them in the
// aptitude table, `slots` x `tasks` in the timeline. Each table's warning lines stop after 20, and one
// more line then gives the number of the rest; nobody is needed, so every slot is staffed.
struct ZeroReadingDay {
    // Built together with the two texts below from the same three counts, so the tables and what
    // is expected of them cannot drift apart.
    Files files;
    // The plan as CSV: a header and one row per slot with empty worker cells.
    std::string result;
    // The aptitude table's lines come first and the timeline's after them; the comparison is
    // exact, so this order counts.
    std::string errors;
};

// Gives the expected warnings of one table in code page 932. `path` must be spelled as the program
// prints it, such as "./tekisei.csv" for a run without a folder argument. `rows` and `tasks` count
// only the cells that hold "x1".
inline std::string ZeroReadingLines(const char* path, uint32_t rows, uint32_t tasks) {
    std::string lines;
    // Counts over the whole table, not per row, because the limit of 20 applies to the table.
    uint32_t told = 0;
    // Rows are numbered from 1 without the header, as the messages number them.
    for (uint32_t r = 1; r <= rows; ++r) {
        // Column 1 holds the name or the time, so the numbers start in column 2 and end in column
        // tasks + 1. With 6 rows and 4 tasks, rows 1 to 5 use up the 20 lines with columns 2 to 5,
        // and row 6 adds none.
        for (uint32_t c = 2; c <= tasks + 1 && told < 20; ++c, ++told) {
            const std::string row = std::to_string(r), column = std::to_string(c);
            lines += "警告: " + std::string(path) + "の" + row + "行目の" + column +
                     "列目の値「x1」は0として読まれます。 (warning: row " + row + ", column " + column +
                     " reads as 0 but holds a digit)\n";
        }
    }
    // Exactly 20 cells give no closing line. The aptitude table's 6 x 4 = 24 cells give 20 lines
    // and one that says 4 more; the timeline's 5 x 4 = 20 give 20 lines. That makes 41 lines,
    // while JsonCountsEveryWarning expects 44, the number of cells.
    if (rows * tasks > 20) {
        // The subtraction is unsigned and would wrap below 20; the condition above rules that out.
        const std::string more = std::to_string(rows * tasks - 20);
        lines += "警告: " + std::string(path) + "では、ほかに" + more +
                 "個の値も0として読まれます。 (warning: " + more + " more cells read as 0 but hold a digit)\n";
    }
    return lines;
}

// Workers are named p0, p1 and so on, tasks t0, t1 and so on. The task names and their order are
// the same in both tables and the slot labels the same in the timeline and the break table,
// because the program refuses tables whose counts differ.
inline ZeroReadingDay MakeZeroReadingDay(uint32_t workers, uint32_t slots, uint32_t tasks) {
    // `result` starts empty because a plan's header has an empty first cell: with two workers it
    // becomes ",p0,p1".
    std::string aptitude = "name", timeline = "time", breaks = "time", result;
    for (uint32_t t = 0; t < tasks; ++t) {
        aptitude += ",t" + std::to_string(t);
        timeline += ",t" + std::to_string(t);
    }
    aptitude += "\r\n";
    timeline += "\r\n";
    for (uint32_t w = 0; w < workers; ++w) {
        // The break table and the plan have one column per worker, while the aptitude table has
        // one row per worker, so this loop fills all three.
        breaks += ",p" + std::to_string(w);
        result += ",p" + std::to_string(w);
        aptitude += "p" + std::to_string(w);
        for (uint32_t t = 0; t < tasks; ++t)
            aptitude += ",x1";
        aptitude += "\r\n";
    }
    breaks += "\r\n";
    result += "\r\n";
    for (uint32_t s = 0; s < slots; ++s) {
        // Slots are one hour apart from 9:00, so five of them end with 13:00.
        const std::string label = std::to_string(9 + s) + ":00";
        timeline += label;
        for (uint32_t t = 0; t < tasks; ++t)
            timeline += ",x1";
        timeline += "\r\n";
        // As many commas as workers after the label make that many empty cells: nobody is on a
        // break. With 6 workers the first row is "9:00,,,,,,".
        breaks += label + std::string(workers, ',') + "\r\n";
        // The plan's row looks the same, because a need of 0 assigns nobody and leaves no position
        // open.
        result += label + std::string(workers, ',') + "\r\n";
    }
    return {{{"tekisei.csv", aptitude}, {"timeline.csv", timeline}, {"break.csv", breaks}},
            result,
            ZeroReadingLines("./tekisei.csv", workers, tasks) + ZeroReadingLines("./timeline.csv", slots, tasks)};
}

// Returns the whole table by value, built anew on each call. The cases rely on the constants of
// example_day, so a change to that day changes many expected texts here, including those written
// out by hand.
inline std::vector<PlanCase> Cases() {
    const Files whole = WholeRun();
    // The start of the message for a name given to a skip option that no row has; the cases append
    // the name and the English part.
    const std::string notInTable = "表にない名前です: ";
    // The full breakdown of the unchanged day. It is an expected text, and in
    // ShortagesOfAFullyStaffedPlan also the old content of a file that the run must replace.
    const std::string shortages = std::string(kShortageHeader) + kShortageRows;
    // What is left of the plan when 10:00 is skipped: p1 does A, p2 does B and p3 is free.
    const std::string staffedResult = ",p1,p2,p3\r\n9:00,A,B,\r\n";
    // Expected whenever the breakdown and the CSV or the JSON both name "-". Without an explicit
    // "-o -" there is no clash: the breakdown then takes standard output and the CSV is not
    // printed.
    const std::string sharedOutput =
        "人数不足の内訳は、ほかの出力と一緒に標準出力には書けません。 (the shortage breakdown cannot share standard "
        "output with another output)\n";
    // 24 cells in the aptitude table, 20 in the timeline.
    const ZeroReadingDay zeros = MakeZeroReadingDay(6, 5, 4);
    // For one folder the CSV goes to standard output unless another output claims it; with several
    // sites, or with --json-lines, it goes to plan.csv in the site's folder. A site's line gives
    // folder, status and short slots, with "-" when there is no plan. Single-folder runs that end
    // in 2 or 3 must leave standard output empty. Expected JSON is UTF-8, so its Japanese text is
    // spelled out in bytes, as a plain literal would be in code page 932.
    return {
        {"FolderArgument", whole, {"{dir}"}, 1, kResult, ""},
        {"CurrentFolderByDefault", whole, {}, 1, kResult, ""},
        {"EverySlotStaffed", whole, {"--skip-slot", "10:00"}, 0, staffedResult, ""},
        {"SkipSlotByRow", whole, {"--skip-slot-row", "2"}, 0, ",p1,p2,p3\r\n9:00,A,B,\r\n", ""},
        {"SkipWorkerByRow", whole, {"--skip-worker-row", "3"}, 1, ",p1,p2\r\n9:00,A,B\r\n10:00,人数不足,休憩\r\n", ""},
        {"SkipWorkerByCp932Name",
         With(With(whole, "tekisei.csv", "name,A,B\r\n山田,3,0\r\np2,2,4\r\n表,1,2\r\n"), "break.csv",
              "time,a,b,c\r\n9:00,,,\r\n10:00,,x,\r\n"),
         {"--skip-worker", Typed("表")},
         1,
         ",山田,p2\r\n9:00,A,B\r\n10:00,人数不足,休憩\r\n",
         ""},
        {"ThreePathsOneByOne",
         {{"a.csv", kAptitude}, {"t.csv", kTimeline}, {"b.csv", kBreak}},
         {"--tekisei", "a.csv", "--timeline={dir}/t.csv", "--break", "b.csv"},
         1,
         kResult,
         ""},
        {"OutputFile", whole, {"-o", "out.csv"}, 1, "", "", {"out.csv", kResult}},
        {"OutputDash", whole, {"-o", "-"}, 1, kResult, ""},
        {"JsonToStandardOutput",
         whole,
         {"--json", "-"},
         1,
         "{\"columns\":[\"\",\"p1\",\"p2\",\"p3\"],\"rows\":[[\"9:00\",\"A\",\"B\",\"\"],\n"
         "[\"10:00\",\"\xE4\xBA\xBA\xE6\x95\xB0\xE4\xB8\x8D\xE8\xB6\xB3\",\"\xE4\xBC\x91\xE6\x86\xA9\",\"\xE4\xBA\xBA"
         "\xE6\x95\xB0\xE4\xB8\x8D\xE8\xB6\xB3\"]],\"short\":[{\"resultRow\":1,\"timelineRow\":2,\"slot\":\"10:00\","
         "\"breakdown\":{\"positions\":2,\"fillable\":1,\"unfilled\":1,\"groups\":[{\"tasks\":[\"A\"],\"positions\":2,"
         "\"freeAble\":[\"p1\"],\"missing\":1,\"onBreakAble\":[],\"unskilledFree\":[\"p3\"]}],"
         "\"staffing\":[{\"task\":\"A\",\"workers\":[\"p1\"],\"open\":1}]}}],\"warnings\":[],\"warningCount\":0}\n",
         ""},
        {"JsonFileBesideCsv",
         whole,
         {"--json", "plan.json", "--skip-slot-row", "2"},
         0,
         ",p1,p2,p3\r\n9:00,A,B,\r\n",
         "",
         {"plan.json",
          "{\"columns\":[\"\",\"p1\",\"p2\",\"p3\"],\"rows\":[[\"9:00\",\"A\",\"B\",\"\"]],\"short\":[],\"warnings\":[]"
          ","
          "\"warningCount\":0}\n"}},
        {"Help", whole, {"--help"}, 0, "Usage: kolvane-plan", "", {}, true},
        {"NameNotInTable", whole, {"--skip-worker", "p9"}, 2, "", notInTable + "p9 (not in the table)\n"},
        {"SlotNotInTable", whole, {"--skip-slot", "9:30"}, 2, "", notInTable + "9:30 (not in the table)\n"},
        {"RowOutOfRange",
         whole,
         {"--skip-slot-row", "3"},
         2,
         "",
         "行番号が表の行数を超えています: --skip-slot-row 3 > 2 (no such row)\n"},
        {"UnknownOption", whole, {"--fast"}, 2, "", "不明なオプションです: --fast (unknown option; see --help)\n"},
        {"MissingArgument",
         whole,
         {"--skip-worker"},
         2,
         "",
         "オプションに値がありません: --skip-worker (the option needs a value)\n"},
        // Two folders are two sites: each has its line and its messages, led by its folder.
        {"TwoFoldersWithoutTables",
         whole,
         {"a", "b"},
         3,
         "a\t3\t-\nb\t3\t-\n# 2 sites: 0 staffed, 0 short, 0 unusable, 2 failed; 0 short slots\n",
         "a: a/tekisei.csvが見つかりません。\na: tekisei.csvの読み込みに失敗しました。\n"
         "a: a/timeline.csvが見つかりません。\na: timeline.csvの読み込みに失敗しました。\n"
         "a: a/break.csvが見つかりません。\na: break.csvの読み込みに失敗しました。\n"
         "b: b/tekisei.csvが見つかりません。\nb: tekisei.csvの読み込みに失敗しました。\n"
         "b: b/timeline.csvが見つかりません。\nb: timeline.csvの読み込みに失敗しました。\n"
         "b: b/break.csvが見つかりません。\nb: break.csvの読み込みに失敗しました。\n"},
        {"SitesLeaveStandardOutputToTheirLines",
         whole,
         {".", ".", "--shortages", "-"},
         2,
         "",
         "複数のサイトでは、標準出力には各サイトの行だけが出ます: - (with several sites, standard output holds one "
         "line per site)\n"},
        // Sites run at once, so a clash between two sites' files refuses both before either is planned.
        {"OneSitesOutputOverAnotherSitesTable",
         {{"p/tekisei.csv", kAptitude},
          {"p/timeline.csv", kTimeline},
          {"p/break.csv", kBreak},
          {"p/a/tekisei.csv", kAptitude},
          {"p/a/timeline.csv", kTimeline},
          {"p/a/break.csv", kBreak},
          {"r/tekisei.csv", kAptitude},
          {"r/timeline.csv", kTimeline},
          {"r/break.csv", kBreak}},
         {"-j", "1", "-o", "a/tekisei.csv", "p", "p/a", "r"},
         3,
         "p\t2\t-\np/a\t2\t-\nr\t3\t-\n# 3 sites: 0 staffed, 0 short, 2 unusable, 1 failed; 0 short slots\n",
         "p: 出力先がほかのサイトの入力の表と同じファイルです: p/a/tekisei.csv = p/a/tekisei.csv (an output would "
         "replace another site's input table; neither site was planned)\n"
         "p/a: 出力先がほかのサイトの入力の表と同じファイルです: p/a/tekisei.csv = p/a/tekisei.csv (an output would "
         "replace another site's input table; neither site was planned)\n"
         "r: 保存に失敗しました: r/a/tekisei.csv: {no such folder} (could not save)\n",
         {"p/a/tekisei.csv", kAptitude}},
        {"OneSitesOutputOverAnotherSitesPins",
         {{"p/tekisei.csv", kAptitude},
          {"p/timeline.csv", kTimeline},
          {"p/break.csv", kBreak},
          {"p/a/tekisei.csv", kAptitude},
          {"p/a/timeline.csv", kTimeline},
          {"p/a/break.csv", kBreak},
          {"p/a/fixed.csv", "time,p1,p2,p3\r\n9:00,,,\r\n10:00,,,\r\n"}},
         {"-o", "a/fixed.csv", "p", "p/a"},
         2,
         "p\t2\t-\np/a\t2\t-\n# 2 sites: 0 staffed, 0 short, 2 unusable, 0 failed; 0 short slots\n",
         "p: 出力先がほかのサイトの入力の表と同じファイルです: p/a/fixed.csv = p/a/fixed.csv (an output would "
         "replace another site's input table; neither site was planned)\n"
         "p/a: 出力先がほかのサイトの入力の表と同じファイルです: p/a/fixed.csv = p/a/fixed.csv (an output would "
         "replace another site's input table; neither site was planned)\n",
         {"p/a/fixed.csv", "time,p1,p2,p3\r\n9:00,,,\r\n10:00,,,\r\n"}},
        {"TwoSitesOutputsInOneFile",
         {{"q/a/tekisei.csv", kAptitude},
          {"q/a/timeline.csv", kTimeline},
          {"q/a/break.csv", kBreak},
          {"q/b/tekisei.csv", kAptitude},
          {"q/b/timeline.csv", kTimeline},
          {"q/b/break.csv", kBreak}},
         {"-o", "../plan.csv", "q/a", "q/b"},
         2,
         "q/a\t2\t-\nq/b\t2\t-\n# 2 sites: 0 staffed, 0 short, 2 unusable, 0 failed; 0 short slots\n",
         "q/a: 2つのサイトの出力先が同じファイルです: q/a/../plan.csv = q/b/../plan.csv (two sites' outputs name the "
         "same file; neither site was planned)\n"
         "q/b: 2つのサイトの出力先が同じファイルです: q/a/../plan.csv = q/b/../plan.csv (two sites' outputs name the "
         "same file; neither site was planned)\n",
         {},
         false,
         "",
         {"q/plan.csv"}},
        // One folder twice is two sites writing one plan.
        {"OneFolderListedTwice",
         whole,
         {".", "{dir}"},
         2,
         ".\t2\t-\n{dir}\t2\t-\n# 2 sites: 0 staffed, 0 short, 2 unusable, 0 failed; 0 short slots\n",
         ".: 2つのサイトの出力先が同じファイルです: ./plan.csv = {dir}/plan.csv (two sites' outputs name the same "
         "file; neither site was planned)\n"
         "{dir}: 2つのサイトの出力先が同じファイルです: ./plan.csv = {dir}/plan.csv (two sites' outputs name the "
         "same file; neither site was planned)\n",
         {},
         false,
         "",
         {"plan.csv"}},
        {"OneSiteAsAJsonLine",
         whole,
         {"--json-lines", "-j", "1"},
         1,
         "{\"folder\":\".\",\"status\":1,\"shortSlots\":1,\"messages\":[]}\n{\"sites\":1,\"staffed\":0,"
         "\"short\":1,\"unusable\":0,\"failed\":0,\"shortSlots\":1,\"status\":1}\n",
         "",
         {"plan.csv", kResult}},
        {"BothOutputsOnStandardOutput",
         whole,
         {"-o", "-", "--json", "-"},
         2,
         "",
         "CSVとJSONを両方とも標準出力には書けません。 (CSV and JSON cannot both go to standard output)\n"},
        {"ShortagesFile", whole, {"--shortages", "s.csv"}, 1, kResult, "", {"s.csv", shortages}},
        {"ShortagesToStandardOutput", whole, {"--shortages", "-"}, 1, shortages, ""},
        {"ShortagesToStandardOutputResultToFile",
         whole,
         {"--shortages=-", "-o", "out.csv"},
         1,
         shortages,
         "",
         {"out.csv", kResult}},
        {"ShortagesBesideJsonFile",
         whole,
         {"--json", "plan.json", "--shortages", "-", "--skip-worker", "p3"},
         1,
         std::string(kShortageHeader) + "10:00,A,2,1人（p1）,1,,,A：p1・A：欠員\r\n",
         ""},
        // Column names only, over the breakdown of an earlier run.
        {"ShortagesOfAFullyStaffedPlan",
         With(whole, "s.csv", shortages),
         {"--shortages", "s.csv", "--skip-slot", "10:00"},
         0,
         staffedResult,
         "",
         {"s.csv", kShortageHeader}},
        {"ShortagesAndCsvOnStandardOutput", whole, {"--shortages", "-", "-o", "-"}, 2, "", sharedOutput},
        {"ShortagesAndJsonOnStandardOutput", whole, {"--json", "-", "--shortages", "-"}, 2, "", sharedOutput},
        {"WorkersMismatch",
         With(whole, "break.csv", "time,p1,p2\r\n9:00,,\r\n10:00,,x\r\n"),
         {},
         2,
         "",
         "技能表の名簿行数と、休憩表の名簿列数が一致しません。\n"},
        {"TasksMismatch",
         With(whole, "timeline.csv", "time,A,B,C\r\n9:00,1,1,0\r\n10:00,2,0,0\r\n"),
         {},
         2,
         "",
         "技能表の工程数と、タイムラインの工程数が一致しません。\n"},
        {"SlotsMismatch",
         With(whole, "break.csv", "time,p1,p2,p3\r\n9:00,,,\r\n"),
         {},
         2,
         "",
         "休憩表の行数と、タイムラインの行数が一致しません。\n"},
        {"NoWorkerLeft",
         whole,
         {"--skip-worker", "p1", "--skip-worker", "p2", "--skip-worker-row", "3"},
         2,
         "",
         "技能表にチェックが付いていません。\n"},
        {"NoSlotLeft",
         whole,
         {"--skip-slot", "9:00", "--skip-slot", "10:00"},
         2,
         "",
         "タイムラインにチェックが付いていません。\n"},
        // Pins: the folder's fixed.csv, or the file --fixed names, in break.csv's layout. p3 pinned to B at
        // 9:00 leaves A to p1; at 10:00, still short, p3 kept free shows its pin and p1 人数不足.
        {"PinsFromTheFolder",
         With(whole, "fixed.csv", "時間,p1,p2,p3\r\n9:00,,,B\r\n10:00,,,空き\r\n"),
         {},
         1,
         ",p1,p2,p3\r\n9:00,A,,B\r\n10:00,人数不足,休憩,\r\n",
         ""},
        {"PinsNamedByOption",
         With(whole, "mine.csv", "時間,p1,p2,p3\r\n9:00,,,B\r\n10:00,,,\r\n"),
         {"--fixed", "mine.csv"},
         1,
         ",p1,p2,p3\r\n9:00,A,,B\r\n10:00,人数不足,休憩,人数不足\r\n",
         ""},
        {"PinsFromStandardInput",
         whole,
         {"--fixed", "-"},
         1,
         ",p1,p2,p3\r\n9:00,A,,B\r\n10:00,人数不足,休憩,人数不足\r\n",
         "",
         {},
         false,
         "時間,p1,p2,p3\r\n9:00,,,B\r\n10:00,,,\r\n"},
        {"NoPinsFlagLeavesTheFolderPinsUnread",
         With(whole, "fixed.csv", "時間,p1,p2,p3\r\n9:00,,,B\r\n10:00,,,\r\n"),
         {"--no-fixed"},
         1,
         kResult,
         ""},
        // Each pin that cannot hold is one line, and the rest of the plan goes on without it.
        {"PinsThatCannotHoldAreReported",
         With(whole, "fixed.csv", "時間,p1,p2,p3\r\n9:00,C,,\r\n10:00,,A,\r\n"),
         {"--skip-worker", "p3"},
         1,
         ",p1,p2\r\n9:00,A,B\r\n10:00,人数不足,休憩\r\n",
         "./fixed.csv: 9:00（1行目）のp1（2列目）の「C」は固定できません: 技能表にない作業名です (pin not held: row 1, "
         "column 2, no task of the aptitude table has this name)\n"
         "./fixed.csv: 10:00（2行目）のp2（3列目）の「A」は固定できません: 休憩表でふさがっています (pin not held: "
         "row 2, column 3, the break table marks the worker unavailable)\n"},
        {"PinsOfAnUntickedWorkerAndSlot",
         With(whole, "fixed.csv", "時間,p1,p2,p3\r\n9:00,,,A\r\n10:00,A,,\r\n"),
         {"--skip-worker", "p3", "--skip-slot", "10:00"},
         0,
         ",p1,p2\r\n9:00,A,B\r\n",
         "./fixed.csv: 9:00（1行目）のp3（4列目）の「A」は固定できません: 作業者にチェックが付いていません (pin not "
         "held: row 1, column 4, the worker is left out)\n"
         "./fixed.csv: 10:00（2行目）のp1（2列目）の「A」は固定できません: 時間帯にチェックが付いていません (pin "
         "not held: row 2, column 2, the time slot is left out)\n"},
        {"PinsOfAnotherShapeAreNotRead",
         With(whole, "fixed.csv", "時間,p1,p2,p3\r\n9:00,,,B\r\n"),
         {},
         1,
         kResult,
         "./fixed.csvは./break.csvと行数か列数が違うため、固定を使いません（./fixed.csv 1行・4列、./break.csv "
         "2行・4列）。 (the pins table does not have the break table's rows and columns; no pin was used)\n"},
        {"PinsFileNamedButMissing",
         whole,
         {"--fixed", "none.csv"},
         3,
         "",
         "none.csvが見つかりません。\nfixed.csvの読み込みに失敗しました。\n"},
        {"OutputOverThePins",
         With(whole, "fixed.csv", "時間,p1,p2,p3\r\n9:00,,,\r\n10:00,,,\r\n"),
         {"-o", "fixed.csv"},
         2,
         "",
         "出力先が入力の表と同じファイルです: fixed.csv = ./fixed.csv (an output would replace an input table; "
         "nothing was written)\n",
         {"fixed.csv", "時間,p1,p2,p3\r\n9:00,,,\r\n10:00,,,\r\n"}},
        {"PinsInTheJson",
         With(whole, "fixed.csv", "時間,p1,p2,p3\r\n9:00,,,B\r\n10:00,,,X\r\n"),
         {"--json", "-"},
         1,
         ",\"pins\":{\"read\":true,\"applied\":[{\"resultRow\":0,\"timelineRow\":1,\"slot\":\"9:00\","
         "\"workerRow\":3,\"worker\":\"p3\",\"text\":\"B\",\"task\":1}],\"notHeld\":[{\"timelineRow\":2,"
         "\"slot\":\"10:00\",\"workerRow\":3,\"worker\":\"p3\",\"text\":\"X\",\"reason\":\"noSuchTask\"}]}}\n",
         "./fixed.csv: 10:00（2行目）のp3（4列目）の「X」は固定できません: 技能表にない作業名です (pin not held: "
         "row 2, column 4, no task of the aptitude table has this name)\n",
         {},
         true},
        {"MissingFile",
         Without(whole, "tekisei.csv"),
         {"{dir}"},
         3,
         "",
         "{dir}/tekisei.csvが見つかりません。\ntekisei.csvの読み込みに失敗しました。\n"},
        {"FolderInPlaceOfAFile",
         whole,
         {"--break", "{dir}"},
         3,
         "",
         "{dir}: {folder}\nbreak.csvの読み込みに失敗しました。\n"},
        {"FolderThatDoesNotExist",
         whole,
         {"{dir}/nowhere"},
         3,
         "",
         "{dir}/nowhere/tekisei.csvが見つかりません。\ntekisei.csvの読み込みに失敗しました。\n"
         "{dir}/nowhere/timeline.csvが見つかりません。\ntimeline.csvの読み込みに失敗しました。\n"
         "{dir}/nowhere/break.csvが見つかりません。\nbreak.csvの読み込みに失敗しました。\n"},
        {"OutputFolderThatDoesNotExist",
         whole,
         {"-o", "{dir}/nowhere/out.csv"},
         3,
         "",
         "保存に失敗しました: {dir}/nowhere/out.csv: {no such folder} (could not save)\n"},
        // Every file is staged before anything is written, so the result does not reach standard output.
        {"ShortagesFolderThatDoesNotExist",
         whole,
         {"--shortages", "{dir}/nowhere/s.csv"},
         3,
         "",
         "保存に失敗しました: {dir}/nowhere/s.csv: {no such folder} (could not save)\n"},
        {"TimeLabelTheFileFormatCannotHold",
         With(With(whole, "timeline.csv", "time,A,B\r\n9:00,1,1\r\n10:00,2,0\r\n\"11:00"), "break.csv",
              "time,p1,p2,p3\r\n9:00,,,\r\n10:00,,x,\r\n11:00,,,\r\n"),
         {},
         3,
         "",
         "3行目の1列目の値は保存できません。ダブルクォーテーション（\"）を取り除いてください。\n"},
        {"JsonFolderThatDoesNotExist",
         whole,
         {"--json", "nowhere/plan.json", "-o", "out.csv"},
         3,
         "",
         "保存に失敗しました: nowhere/plan.json: {no such folder} (could not save)\n",
         {},
         false,
         "",
         {"out.csv"}},
        {"Version", whole, {"--version"}, 0, std::string("kolvane-plan ") + KOLVANE_VERSION_TEXT + "\n", ""},
        {"FlagGivenAValue",
         whole,
         {"--help=x"},
         2,
         "",
         "このオプションは値を取りません: --help=x (the option takes no value)\n"},
        // Paths are compared by the files they name, not by their spelling.
        {"OutputOverAnInputTable",
         whole,
         {"-o", "./tekisei.csv", "{dir}"},
         2,
         "",
         "出力先が入力の表と同じファイルです: ./tekisei.csv = {dir}/tekisei.csv (an output would replace an input "
         "table; nothing was written)\n",
         {"tekisei.csv", kAptitude}},
        {"JsonOverTheTableOfAnotherName",
         With(whole, "staff.csv", kAptitude),
         {"--tekisei", "staff.csv", "--json", "{dir}/staff.csv"},
         2,
         "",
         "出力先が入力の表と同じファイルです: {dir}/staff.csv = staff.csv (an output would replace an input "
         "table; nothing was written)\n",
         {"staff.csv", kAptitude}},
        {"TwoOutputsInOneNewFile",
         whole,
         {"-o", "plan.csv", "--json", "./plan.csv"},
         2,
         "",
         "2つの出力先が同じファイルです: plan.csv = ./plan.csv (two outputs name the same file; nothing was "
         "written)\n",
         {},
         false,
         "",
         {"plan.csv"}},
        {"ShortagesOverTheResult",
         With(whole, "plan.csv", "old"),
         {"-o", "plan.csv", "--shortages", "{dir}/plan.csv"},
         2,
         "",
         "2つの出力先が同じファイルです: plan.csv = {dir}/plan.csv (two outputs name the same file; nothing was "
         "written)\n",
         {"plan.csv", "old"}},
        {"TableFromStandardInput",
         Without(whole, "timeline.csv"),
         {"--timeline", "-"},
         1,
         kResult,
         "",
         {},
         false,
         kTimeline},
        {"TwoTablesFromStandardInput",
         whole,
         {"--timeline", "-", "--break", "-"},
         2,
         "",
         "標準入力 (-) から読める表は1つだけです。 (only one table can come from standard input)\n"},
        {"EmptyStandardInputIsAnEmptyTable",
         Without(whole, "break.csv"),
         {"--break", "-"},
         2,
         "",
         "技能表の名簿行数と、休憩表の名簿列数が一致しません。\n"},
        // A digit the rules read as 0 is reported; the plan stays the one that the 0 gives.
        {"CellsThatReadAsZeroAreReported",
         With(With(whole, "tekisei.csv", "name,A,B\r\np1,3,0\r\np2,2,４\r\np3,1,2\r\n"), "timeline.csv",
              "time,A,B\r\n9:00,1,　1\r\n10:00,2,0\r\n"),
         {},
         1,
         ",p1,p2,p3\r\n9:00,A,,\r\n10:00,人数不足,休憩,人数不足\r\n",
         "警告: ./tekisei.csvの2行目の3列目の値「４」は0として読まれます。 (warning: row 2, column 3 reads as 0 but "
         "holds a digit)\n警告: ./timeline.csvの1行目の3列目の値「　1」は0として読まれます。 (warning: row 1, column "
         "3 reads as 0 but holds a digit)\n"},
        // A cell is quoted in a message with its control characters escaped: no escape sequence reaches
        // the terminal.
        {"ControlCharactersOfACellAreShownEscaped",
         With(whole, "tekisei.csv", "name,A,B\r\np1,3,0\r\np2,2,\x1B[2J\x1B]0;4\x07\r\np3,1,2\r\n"),
         {},
         1,
         ",p1,p2,p3\r\n9:00,A,,B\r\n10:00,人数不足,休憩,人数不足\r\n",
         "警告: ./tekisei.csvの2行目の3列目の値「\\x1B[2J\\x1B]0;4\\x07」は0として読まれます。 (warning: row 2, column "
         "3 "
         "reads as 0 but holds a digit)\n"},
        // The staffing as the window shows it, claiming standard output as the breakdown does.
        {"StaffingFile",
         whole,
         {"--staffing", "staffing.csv"},
         1,
         kResult,
         "",
         {"staffing.csv", std::string(kStaffingHeader) + kStaffingRows}},
        {"StaffingToStandardOutput", whole, {"--staffing", "-"}, 1, std::string(kStaffingHeader) + kStaffingRows, ""},
        {"StaffingWithoutShortSlots", whole, {"--staffing", "-", "--skip-slot", "10:00"}, 0, kStaffingHeader, ""},
        {"StaffingBesideTheResultOnStandardOutput",
         whole,
         {"--staffing", "-", "-o", "-"},
         2,
         "",
         "人数不足の配置案は、ほかの出力と一緒に標準出力には書けません。 (the suggested staffing cannot share standard "
         "output with another output)\n"},
        {"WarningLinesStopAtTwentyATableAndCountTheRest", zeros.files, {}, 0, zeros.result, zeros.errors},
        {"JsonCountsEveryWarning", zeros.files, {"--json", "-"}, 0, "],\"warningCount\":44}\n", zeros.errors, {}, true},
    };
}

// Changes `text` in place, from left to right. The token must not be empty, since an empty one is
// found at each position and the loop would not end.
inline void ReplaceAll(std::string& text, const std::string& token, const std::string& by) {
    // The search goes on behind the inserted text, so a replacement that contains the token is not
    // replaced again. Expand needs this where the separator is "/" itself: "/" is replaced by "/"
    // and the loop still moves on.
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + by.size()))
        text.replace(at, token.size(), by);
}

// Replaces every "{dir}" with the folder and every "/" with the platform's separator, as JoinPath joins.
inline std::string Expand(std::string text, const std::string& folder) {
    // Joining "x" with an empty name and dropping the "x" leaves the separator that JoinPath uses.
    // This is done for each "/" in the text, so expected messages may use "/" only in paths. It
    // cannot damage Japanese text: "/" is 0x2F, and the second byte of a code page 932 character
    // is 0x40 or higher.
    ReplaceAll(text, "/", JoinPath("x", "").substr(1));
    // Comes after the separators so that the folder's path goes in exactly as given. With "/tmp/x"
    // as the folder, "{dir}/t.csv" becomes "/tmp/x/t.csv".
    ReplaceAll(text, "{dir}", folder);
    return text;
}

// The expected standard error: each message in UTF-8, after the program's name, with the system's
// reasons filled in.
inline std::string ExpectedErrors(const std::string& cp932, const std::string& folder) {
    // The folder goes in before the conversion and is therefore read as code page 932 like the
    // rest; an ASCII path comes through unchanged.
    std::string messages = Cp932ToUtf8(Expand(cp932, folder));
    // Filled in only after the conversion, since the text is UTF-8 from here on; a reason put in
    // earlier would itself be decoded as code page 932.
    ReplaceAll(messages, "{no such folder}", SystemReason(kNoSuchFolder));
    ReplaceAll(messages, "{folder}", SystemReason(kFolderOpened));
    std::string prefixed;
    // Goes through the text line by line. An empty text gives no lines at all, so a case without
    // messages expects standard error to be completely empty, without even the program's name.
    for (size_t start = 0; start < messages.size();) {
        const size_t end = messages.find('\n', start);
        // The length includes the newline, so each message keeps its own line end behind the added
        // name.
        prefixed += "kolvane-plan: " + messages.substr(start, end - start + 1);
        start = end == std::string::npos ? messages.size() : end + 1;
    }
    return prefixed;
}

// What a Runner hands back. The defaults describe a run that failed, so a Runner that cannot start
// the program can return the object untouched.
struct Finished {
    bool exited = false;  // false when the run crashed or could not start
    // -1 is none of the statuses that the cases expect, which run from 0 to 3.
    int status = -1;
    // Raw bytes, with no line ends or encoding changed: the cases compare "\r\n" in CSV and "\n"
    // in JSON exactly.
    std::string output;
    // Raw bytes too, in whatever encoding the `terminal` function given to ExpectEveryCase
    // produces.
    std::string errors;
};

// Runs the program with the arguments in the folder, which is also the current folder, with
// `input` as standard input.
using Runner = std::function<
    Finished(const std::string& folder, const std::vector<std::string>& arguments, const std::string& input)>;

#ifdef _WIN32
// What WriteTerminal gives a file: the console's code page, or the ANSI one without a console.
inline std::string TerminalBytes(const std::string& utf8) {
    // GetConsoleOutputCP returns 0 when the process has no console, and that selects the ANSI code
    // page.
    const UINT page = ::GetConsoleOutputCP() != 0 ? ::GetConsoleOutputCP() : CP_ACP;
    // UTF-16 never needs more units than UTF-8 has bytes, so this size is enough: 警告 is 6 bytes in
    // UTF-8 and 2 units here.
    std::wstring wide(utf8.size(), L'\0');
    // The call returns the number of units written and the string is cut to it. For an empty text
    // the call returns 0, so the result is empty as well.
    wide.resize(static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                                          wide.data(), static_cast<int>(wide.size()))));
    // Four bytes per unit leave enough room: a unit takes at most 2 bytes in code page 932 and 3
    // in UTF-8. The 2 units of 警告 get 8 bytes here and are cut to 4 in code page 932.
    std::string bytes(wide.size() * 4, '\0');
    // A character that the code page lacks becomes the system's default character, so the expected
    // text loses the same characters as one converted this way by the program.
    bytes.resize(
        static_cast<size_t>(::WideCharToMultiByte(page, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(),
                                                  static_cast<int>(bytes.size()), nullptr, nullptr)));
    return bytes;
}
#else
inline std::string TerminalBytes(const std::string& utf8) {
    // Without console code pages, standard error gets the UTF-8 text as it is.
    return utf8;
}
#endif

// A save's new files end in ".tmp"; none may stay behind.
inline std::vector<std::string> TemporaryFiles(const TempFolder& folder) {
    // Returns the names and not a count, so that a failed comparison shows which files were left.
    std::vector<std::string> found;
    for (const std::string& name : FolderEntries(folder)) {
        // The length is tested first because size() - 4 is unsigned and would wrap for a shorter
        // name, and substr would then throw.
        if (name.size() > 4 && name.substr(name.size() - 4) == ".tmp")
            found.push_back(name);
    }
    return found;
}

// Every case in a fresh folder; `terminal` turns expected UTF-8 messages into the bytes of standard error.
inline void ExpectEveryCase(const Runner& run, const std::function<std::string(const std::string&)>& terminal) {
    // The temporary vector lives until the loop ends, so the references to its cases stay valid.
    for (const PlanCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A new folder for each case: a file that one run writes cannot pass for the output of the
        // next, and the checks for absent files start from a known state.
        const TempFolder folder;
        for (const auto& [name, bytes] : c.files)
            folder.Write(name, bytes);
        // The folder's path is known only now, so the arguments are expanded here and not in
        // Cases. Expected texts are expanded with the same path below, which makes both sides
        // spell it alike.
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments)
            arguments.push_back(Expand(argument, folder.Folder()));
        const Finished finished = run(folder.Folder(), arguments, c.input);
        // Ends the whole function on failure, so the cases after this one are not run: without a
        // finished run the other fields mean nothing. The checks below use EXPECT and go on, so
        // one case can report several differences.
        ASSERT_TRUE(finished.exited);
        EXPECT_EQ(finished.status, c.status);
        if (c.outputContainsOnly) {
            EXPECT_NE(finished.output.find(c.output), std::string::npos);
        } else {
            // An exact comparison, so an unexpected extra line on standard output fails the case
            // too.
            EXPECT_EQ(finished.output, Expand(c.output, folder.Folder()));
        }
        // The expected text passes through three encodings: code page 932 in the table, UTF-8 from
        // ExpectedErrors, then the bytes of standard error from `terminal`. A case with no
        // messages thus also checks that the run stayed silent.
        EXPECT_EQ(finished.errors, terminal(ExpectedErrors(c.errors, folder.Folder())));
        if (!c.savedFile.first.empty()) {
            // Checked whatever the status was, so it covers both a file that the run had to write
            // and one that a refused run had to leave alone.
            EXPECT_EQ(ReadBytes(folder.Path(c.savedFile.first)), c.savedFile.second);
        }
        for (const std::string& name : c.absent)
            EXPECT_FALSE(std::filesystem::exists(folder.Path(name))) << name;
        // Runs for failed and refused cases as well, where a staged file would most easily be left
        // over.
        EXPECT_EQ(TemporaryFiles(folder), std::vector<std::string>{});
    }
}

}  // namespace plan_cases
