/*
 * Turns the command line into a PlanOptions and builds the usage text in both languages.
 * ParsePlanOptions walks the arguments once, takes each as a folder, a flag or an option with a
 * value, and looks options up by exact name in the flag table, the input tables, the value options
 * and the outputs. Values of inputs and outputs go straight into their path fields, the others
 * through Store, which may refuse them. The first argument that cannot be used ends the walk with
 * a message, and what was set before it stays set. PlanUsage joins fixed texts with lines made
 * from the input and output tables, Japanese first, then English.
 */
#include "cli/plan_options.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>

#include "cli/plan_outputs.h"
#include "cli/terminal.h"
#include "cli/text_encoding.h"
#include "cli/texts.h"

namespace {

// A value option either sets a path or adds a row to leave out, by name or by row number. The outputs'
// options are the outputs table's (cli/plan_outputs.h).
struct OptionName {
    const char* longName;
    const char* shortName;
    // Exactly one of `path`, `skipped` and `count` is set in a row of the table. Store tests
    // `path`, then `count`, and otherwise uses `skipped` without a test, so a row with none of
    // them must not be added.
    std::string PlanOptions::*path;
    std::vector<RowChoice> PlanOptions::*skipped;
    // Read only with `skipped`: true parses the value as a row number, false keeps it as a name.
    bool byRow;
    // Has a default so that the rows for paths and lists can leave it off.
    uint32_t PlanOptions::*count = nullptr;
};

constexpr OptionName kValueOptions[] = {
    {"--skip-worker", nullptr, nullptr, &PlanOptions::skippedWorkers, false},
    {"--skip-worker-row", nullptr, nullptr, &PlanOptions::skippedWorkers, true},
    {"--skip-slot", nullptr, nullptr, &PlanOptions::skippedSlots, false},
    {"--skip-slot-row", nullptr, nullptr, &PlanOptions::skippedSlots, true},
    {"--sites", nullptr, &PlanOptions::sitesPath, nullptr, false},
    {kPinsInput.option, nullptr, &PlanOptions::pinsPath, nullptr, false},
    {"--jobs", "-j", nullptr, nullptr, false, &PlanOptions::jobs},
};

struct FlagName {
    const char* name;
    bool PlanOptions::*flag;
};

// Several names may share one member, as --help and -h do. A name listed here is matched before
// the options that take a value, and is refused if a value is attached with "=".
constexpr FlagName kFlags[] = {
    {"--help", &PlanOptions::help},
    {"-h", &PlanOptions::help},
#ifdef _WIN32
    {"/?", &PlanOptions::help},
#endif
    {"--version", &PlanOptions::version},
    {"--continuity", &PlanOptions::continuity},
    {"--json-lines", &PlanOptions::jsonLines},
    {"--no-fixed", &PlanOptions::noPins},
};

bool PlanOptions::*FindFlag(std::string_view name) {
    for (const FlagName& flag : kFlags) {
        if (name == flag.name)
            return flag.flag;
    }
    // A null member pointer tests false, which is how ParsePlanOptions tells that the name is no
    // flag.
    return nullptr;
}

// Windows programs answer "/?" with their usage; elsewhere it is a path like any other.
bool IsHelpRequest(std::string_view argument) {
#ifdef _WIN32
    return argument == "/?";
#else
    // The parameter has no use on this side; the cast keeps compilers from warning about it.
    static_cast<void>(argument);
    return false;
#endif
}

// The input table whose option this is; kDayInputCount for none.
size_t FindInputOption(std::string_view name) {
    // The index returned serves for both kDayInputs and PlanOptions::inputPaths, which share their
    // order.
    size_t i = 0;
    while (i < kDayInputCount && name != kDayInputs[i].option)
        ++i;
    return i;
}

// The short name is tested for null first, because comparing a string_view with a null pointer is
// undefined and most rows have no short name.
const OptionName* FindOption(std::string_view name) {
    for (const OptionName& option : kValueOptions) {
        if (name == option.longName || (option.shortName && name == option.shortName))
            return &option;
    }
    return nullptr;
}

// Digits only, at least 1, no sign or blank: "3" but not "+3", " 3" or "0".
bool ParseRowNumber(std::string_view text, uint32_t& row) {
    if (text.empty())
        return false;
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        // This cannot overflow: `value` is at most 4294967295 before each step, and ten times that
        // plus 9 fits easily in 64 bits. "4294967295" is therefore taken and "4294967296" refused
        // at its last digit. Leading zeros do no harm: "007" gives 7.
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > std::numeric_limits<uint32_t>::max())
            return false;
    }
    row = static_cast<uint32_t>(value);
    // For "0" the row is written as 0 and the call still fails, so callers must go by the result
    // and not by `row`.
    return row != 0;
}

// Puts one value where its table row points: a path replaces the one before, a count is parsed,
// and a row to leave out is added to its list, so that the --skip options can be repeated. On
// false, `error` holds the message and nothing has been added to a list.
bool Store(const OptionName& option, const std::string& value, PlanOptions& options, std::string& error) {
    // A second list would silently replace the first, and its sites would go unplanned.
    if (option.path == &PlanOptions::sitesPath && !options.sitesPath.empty()) {
        error = TerminalMessage(plan_texts::kSitesListTwice, value);
        return false;
    }
    if (option.path) {
        options.*option.path = value;
        return true;
    }
    // Zero is refused here as for row numbers, which keeps 0 in `jobs` free to mean that no number
    // was given.
    if (option.count) {
        if (ParseRowNumber(value, options.*option.count))
            return true;
        error = TerminalMessage(plan_texts::kBadJobs, value);
        return false;
    }
    // `row` starts at 0 and stays so for a choice by name; a parsed row is at least 1, so the two
    // kinds can be told apart even when the name is empty.
    RowChoice choice;
    if (!option.byRow) {
        choice.name = value;
    } else if (!ParseRowNumber(value, choice.row)) {
        error = TerminalMessage(plan_texts::kBadRowNumber, value);
        return false;
    }
    (options.*option.skipped).push_back(choice);
    return true;
}

}  // namespace

// Options take their value as the next argument or after "=" (--json=out.json); "--" ends the options.
bool ParsePlanOptions(const std::vector<std::string>& arguments, PlanOptions& options, std::string& error) {
    // Set by the first "--". From then on every argument is a folder, "--json" or a second "--"
    // included.
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        // A lone "-" and an empty argument count as folders here. "-" as an option's value never
        // reaches this test, since the option takes it below.
        if (optionsEnded || argument.empty() || (argument[0] != '-' && !IsHelpRequest(argument)) || argument == "-") {
            // `folder` keeps the first one given, or its default "." when there is none, while
            // `folders` stays empty in that case.
            if (options.folders.empty())
                options.folder = argument;
            options.folders.push_back(argument);
            continue;
        }
        // A long option's value may follow "="; -j's may follow it directly ("-j4", as make takes it).
        size_t equals = argument.rfind("--", 0) == 0 ? argument.find('=') : std::string::npos;
        // For "--json=out.json", `equals` is 6 and the value starts at 7. Only the first "=" parts
        // name and value, so a value may hold others.
        size_t valueStart = equals == std::string::npos ? equals : equals + 1;
        // For "-j4" the name ends and the value starts at the same place, 2, as no sign stands
        // between them. "-j" alone is too short for this and takes the next argument; "-j=4" gives
        // the value "=4", which is refused as no number.
        if (argument.size() > 2 && argument.rfind("-j", 0) == 0)
            equals = valueStart = 2;
        const std::string name = argument.substr(0, equals);
        if (bool PlanOptions::*flag = FindFlag(name)) {
            if (equals != std::string::npos) {
                error = TerminalMessage(plan_texts::kTakesNoValue, argument);
                return false;
            }
            options.*flag = true;
            continue;
        }
        const size_t input = FindInputOption(name);
        const OptionName* option = FindOption(name);
        // Past the next test at least one of `input`, `option` and `output` is a match, so
        // `option` is not null when the code below falls through to Store.
        const PlanOutput* output = option ? nullptr : FindPlanOutput(name);
        if (!option && input == kDayInputCount && !output) {
            error = TerminalMessage(plan_texts::kUnknownOption, name);
            return false;
        }
        std::string value;
        if (valueStart != std::string::npos) {
            value = argument.substr(valueStart);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken whatever it looks like, even "-" or "--", and the
            // increment keeps the loop from reading it again as an argument of its own.
            value = arguments[++i];
        } else {
            error = TerminalMessage(plan_texts::kNeedsValue, name);
            return false;
        }
        if (input != kDayInputCount)
            options.inputPaths[input] = value;
        else if (output)
            options.*output->path = value;
        else if (!Store(*option, value, options, error))
            return false;
    }
    return true;
}

namespace {

// The usage text around the lines of the input files' options and of the options that plan the day and
// write it, in code page 932.
constexpr char kUsageStart[] =
    "使い方: kolvane-plan [オプション] [フォルダー...]\n"
    "フォルダー (既定は現在のフォルダー) の ";
constexpr char kUsageInputsRead[] =
    " から配置表を作り、\n"
    "出力結果と同じCSVを標準出力に書きます。技能表とタイムラインの行はすべてチェック付きとして扱います。\n"
    "\n";
constexpr char kUsageSkips[] =
    "  --skip-worker 名前         この作業者を外す (技能表の1列目の名前)\n"
    "  --skip-worker-row 番号     技能表のこの行の作業者を外す\n"
    "  --skip-slot 時刻           この時間帯を外す (タイムラインの1列目)\n"
    "  --skip-slot-row 番号       タイムラインのこの行の時間帯を外す\n";

// Closes the Japanese half; its empty last line parts it from the English one.
constexpr char kUsageBetween[] =
    "  --sites ファイル           このファイルの各行のフォルダーも計画する (- は標準入力)\n"
    "  -j, --jobs 数              同時に計画するサイトの数 (既定・最大はコア数)\n"
    "  --json-lines               サイトごとの行をJSONで書く\n"
    "  -h, --help                 この説明\n"
    "  --version                  名前と版を表示する\n"
    "ファイルに - を指定すると、その表を標準入力から読みます (1つだけ)。\n"
    "フォルダーを2つ以上 (または --sites) 指定すると、各フォルダーを1回の呼び出しと同じに計画し、出力は\n"
    "各フォルダーの中に保存します (-o の既定は plan.csv、--shortages と --json "
    "はフォルダー内のファイル名)。\n"
    "標準出力にはサイトごとに「フォルダー タブ 終了コード タブ 人数不足の時間帯数」の行、最後に合計の行が\n"
    "出ます。終了コードは各サイトのうち最も大きいものです。\n"
    "行番号は1から数えます。1は列名の行の次の行 (ファイルの2行目) です。外すオプションは繰り返せます。\n"
    "出力ファイルはすべて書き終えてから元のファイルと入れ替えます。失敗したときは元のファイルがそのまま残り"
    "ます。\n"
    "終了コード: 0 すべての時間帯に配置済み / 1 人数不足の時間帯あり / 2 表の不一致・使えないオプション・\n"
    "入力の表やほかの出力と同じ出力先 / 3 ファイルの読み書きの失敗・メモリ不足\n"
    "\n";

constexpr char kUsageEnglishStart[] =
    "Usage: kolvane-plan [options] [folder...]\n"
    "Plans from ";
constexpr char kUsageEnglishInputsRead[] =
    " in the folder (default: the current one) and\n"
    "writes the result table as CSV to standard output, byte for byte as the window program exports it.\n"
    "Every aptitude and timeline row counts unless left out.\n"
    "\n";

// The English leave-out lines, which name the tables that their rows come from.
std::string EnglishSkipsUsage() {
    // The file names come from the input table, so these lines follow a change of name there.
    const std::string workers = InputOf(&Day::aptitude).fileName;
    const std::string slots = InputOf(&Day::timeline).fileName;
    return "  --skip-worker NAME         leave out this worker (name in column 1 of " + workers +
           ")\n"
           "  --skip-worker-row N        leave out the worker in row N of " +
           workers +
           "\n"
           "  --skip-slot LABEL          leave out this time slot (column 1 of " +
           slots +
           ")\n"
           "  --skip-slot-row N          leave out the time slot in row N of " +
           slots + "\n";
}

constexpr char kUsageTail[] =
    "  --sites FILE               also plan the folder on each line of FILE (- is standard input)\n"
    "  -j, --jobs N               plan N sites at once (default and most: the number of cores)\n"
    "  --json-lines               write each site's line as a JSON object\n"
    "  -h, --help                 this text\n"
    "  --version                  print the name and version\n"
    "A table given as - is read from standard input (one table at most).\n"
    "With two or more folders (or --sites), each folder is planned as a call for that folder alone would\n"
    "plan it, with its outputs inside the folder (-o is plan.csv unless named; --shortages and --json name\n"
    "files inside each folder). Standard output gets one line per site, \"folder TAB status TAB short\n"
    "slots\", then a summary line; the exit status is the worst of the sites'.\n"
    "Rows count from 1: row 1 is the first row under the column names (line 2 of the file).\n"
    "The leave-out options may be repeated. Names are matched exactly as they stand in the table.\n"
    "Every output file is written in full before it replaces the old one; a failure leaves the old files.\n"
    "Exit status: 0 every slot staffed, 1 some slot short of staff, 2 tables do not fit, an option cannot\n"
    "be used or an output names an input table or another output's file, 3 a file could not be read or\n"
    "written, or memory ran out.\n";

constexpr char kContinuityJapanese[] =
    "  --continuity               作業の継続を優先する: どの時間帯も合計レベルは最大のまま、\n"
    "                             作業者の作業が変わる回数をできるだけ少なくする\n";
constexpr char kContinuityEnglish[] =
    "  --continuity               keep workers on their tasks: every slot keeps its greatest total level,\n"
    "                             and workers change tasks as seldom as they can over the day\n";
// Where --continuity's lines stand among the outputs' (PlanOutput::usageRank).
constexpr int kContinuityUsageRank = 3;

// The input files as the usage lists them: "a, b, c" or "a, b and c".
std::string InputFileList(bool english) {
    std::string list;
    for (size_t i = 0; i < kDayInputCount; ++i) {
        // With three files the English list has ", " before the second and " and " before the
        // third; the Japanese list has ", " before both.
        if (i > 0)
            list += english && i + 1 == kDayInputCount ? " and " : ", ";
        list += kDayInputs[i].fileName;
    }
    return list;
}

constexpr char kNoPinsJapanese[] = "  --no-fixed                 固定のファイルを読まない\n";
constexpr char kNoPinsEnglish[] = "  --no-fixed                 read no pins table\n";

std::string InputOptionsUsage(bool english) {
    std::string usage;
    for (const DayInput& input : kDayInputs)
        usage += OptionUsage(nullptr, input.option, english ? input.usageEnglish : input.usage, english);
    usage += OptionUsage(nullptr, kPinsInput.option, english ? kPinsInput.usageEnglish : kPinsInput.usage, english);
    // The Japanese line is converted here because PlanUsage adds this function's result as it is;
    // the English one is plain ASCII, the same in UTF-8.
    usage += english ? kNoPinsEnglish : Cp932ToUtf8(kNoPinsJapanese);
    return usage;
}

// The lines of the options that plan the day and write it, in the order of their ranks.
std::string RunOptionsUsage(bool english) {
    std::vector<std::pair<int, std::string>> lines = {
        {kContinuityUsageRank, Cp932ToUtf8(english ? kContinuityEnglish : kContinuityJapanese)}};
    for (const PlanOutput& output : PlanOutputs())
        lines.emplace_back(output.usageRank, OutputUsage(output, english));
    // The sort must be stable: outputs of equal rank keep their table's order, and --continuity,
    // first in the list, comes before an output that shares its rank.
    std::ranges::stable_sort(lines, {}, &std::pair<int, std::string>::first);
    std::string usage;
    for (const auto& [rank, text] : lines)
        usage += text;
    return usage;
}

}  // namespace

std::string PlanUsage() {
    const std::string japanese = kUsageStart + InputFileList(false) + kUsageInputsRead;
    const std::string english = kUsageEnglishStart + InputFileList(true) + kUsageEnglishInputsRead;
    // Only the fixed texts, the file lists and the leave-out lines are converted here.
    // InputOptionsUsage and RunOptionsUsage convert their own Japanese texts, and a second
    // conversion would garble them.
    return Cp932ToUtf8(japanese) + InputOptionsUsage(false) + Cp932ToUtf8(kUsageSkips) + RunOptionsUsage(false) +
           Cp932ToUtf8(kUsageBetween) + Cp932ToUtf8(english) + InputOptionsUsage(true) +
           Cp932ToUtf8(EnglishSkipsUsage()) + RunOptionsUsage(true) + Cp932ToUtf8(kUsageTail);
}
