#include "cli/plan_outputs.h"

#include <algorithm>

#include "chart/chart_page.h"
#include "chart/day_chart.h"
#include "chart/texts.h"
#include "chart/titles.h"
#include "chart/worker_sheets.h"
#include "cli/plan_output.h"
#include "cli/plan_run.h"
#include "cli/terminal.h"
#include "cli/text_encoding.h"
#include "core/coded_csv.h"
#include "core/local_date.h"
#include "core/memory_claim.h"
#include "core/table_check.h"
#include "core/table_save.h"
#include "engine/plan.h"
#include "engine/shortage_table.h"
#include "engine/staffing_table.h"

namespace {

bool MakeResult(const OutputSource& source, WriteContent& write, std::string& /*messages*/) {
    write = [&plan = source.plan, &buffer = source.buffer](std::FILE* stream) {
        return WriteCodedRows(stream, ResultRows(plan), buffer);
    };
    return true;
}

// A table as the window's CSV出力 saves it, once its texts are known to fit the file.
bool MakeTableOutput(Table table, WriteContent& write, std::string& messages) {
    if (!Storable(table, messages))
        return false;
    write = [table = std::move(table)](std::FILE* stream) { return WriteTable(stream, table); };
    return true;
}

// A run without a short slot still writes the breakdown's column names, so that the file never holds
// the breakdown of an earlier run; so does the staffing.
bool MakeShortages(const OutputSource& source, WriteContent& write, std::string& messages) {
    return MakeTableOutput(BuildShortageTable(source.plan), write, messages);
}

// One row per short slot and a cell per worker, each a pointer and a short stored text.
bool MakeStaffing(const OutputSource& source, WriteContent& write, std::string& messages) {
    const Plan& plan = source.plan;
    ClaimMemory(uint64_t{plan.shortRows.size()} * (uint64_t{plan.Workers()} + 2) * 3 * TextMatrix::kCellBytes);
    return MakeTableOutput(BuildStaffingTable(plan), write, messages);
}

WriteContent BytesOf(std::string bytes) {
    return [bytes = std::move(bytes)](std::FILE* stream) { return WriteBytes(stream, bytes); };
}

// Made as it is written, in blocks: a large day's document is never held whole.
bool MakeJson(const OutputSource& source, WriteContent& write, std::string& /*messages*/) {
    write = [&plan = source.plan, &warnings = source.warnings](std::FILE* stream) {
        return WritePlanJson(stream, plan, warnings);
    };
    return true;
}

// The folder's own name as typed: "store-12" of "/srv/sites/store-12/"; nothing for "." and "..".
std::string FolderName(const std::string& typed) {
    std::string name = typed;
    while (name.size() > 1 && (name.back() == '/' || name.back() == '\\'))
        name.pop_back();
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    return name == "." || name == ".." ? std::string() : name;
}

// A page's title: what it is with the plan's mode, the folder's name where it converts, and the date the
// page was made on, as a printed page carries the date of printing.
std::string PageTitle(const char* what, const OutputSource& source) {
    std::string folder;
    if (!Utf8ToCp932Strict(FolderName(source.options.folder), folder))
        folder.clear();
    return DatedTitle(ModeTitle(what, source.plan.mode), folder, std::string(chart_texts::kMadeOn) + LocalDateText());
}

// The day chart's page, built in the tables' code page and given as UTF-8, which it declares. The
// chart is made only when its page is written, and the page leaves a sheet at a time as it is made;
// the chart's two matrices of cells are claimed first.
bool MakeChartPage(const OutputSource& source, WriteContent& write, std::string& /*messages*/) {
    write = [&plan = source.plan, title = PageTitle(chart_texts::kChartTitle, source)](std::FILE* stream) {
        const ResultRows rows(plan);
        ClaimMemory(uint64_t{rows.Rows()} * rows.CodedColumns() * 2 * sizeof(int32_t));
        const DayChart chart = MakeDayChart(plan);
        const std::vector<std::string> totals = TotalsTexts(chart);
        return WriteChartPage(chart, totals, title,
                              [stream](std::string_view piece) { return WriteBytes(stream, Cp932ToUtf8(piece)); });
    };
    return true;
}

// Each worker's card of the day, titled as the chart's page is.
bool MakeSheetsPage(const OutputSource& source, WriteContent& write, std::string& /*messages*/) {
    const DayChart chart = MakeDayChart(source.plan);
    const std::string title = PageTitle(chart_texts::kSheetsTitle, source);
    write = BytesOf(Cp932ToUtf8(SheetsPageHtml(chart, TotalsTexts(chart), title, title)));
    return true;
}

constexpr PlanOutput kOutputs[] = {
    {
        .longName = "--output",
        .shortName = "-o",
        .path = &PlanOptions::outputPath,
        .usageJapanese = "出力結果CSVをこのファイルに保存する",
        .usageEnglish = "save the result CSV to FILE",
        .usageRank = 0,
        .standardOutput = StandardOutputUse::kByDefault,
        .refusal = {},
        .perSite = true,
        .siteFile = "plan.csv",
        .format = OutputFormat::kCsv,
        .make = MakeResult,
    },
    {
        .longName = "--shortages",
        .shortName = nullptr,
        .path = &PlanOptions::shortagesPath,
        .usageJapanese = "人数不足の内訳をCSVで保存する (不足がなければ列名の行だけ)。\n"
                         "- は標準出力 (そのとき出力結果CSVは -o のみ)",
        .usageEnglish = "save the shortage breakdown as CSV, as the window program exports it (the\n"
                        "column names only when no slot is short); - is standard output (the result\n"
                        "CSV then only with -o)",
        .usageRank = 2,
        .standardOutput = StandardOutputUse::kClaims,
        .refusal = plan_texts::kShortagesShareOutput,
        .perSite = true,
        .siteFile = nullptr,
        .format = OutputFormat::kCsv,
        .make = MakeShortages,
    },
    {
        .longName = "--json",
        .shortName = nullptr,
        .path = &PlanOptions::jsonPath,
        .usageJapanese = "結果と人数不足の内訳をJSON (UTF-8) で書く。- は標準出力 (そのときCSVは -o のみ)",
        .usageEnglish = "write the result and the shortage breakdown as JSON (UTF-8); - is standard\n"
                        "output (CSV then only with -o)",
        .usageRank = 1,
        .standardOutput = StandardOutputUse::kClaims,
        .refusal = plan_texts::kCsvAndJsonOnOutput,
        .perSite = true,
        .siteFile = nullptr,
        .format = OutputFormat::kJson,
        .make = MakeJson,
    },
    {
        .longName = "--chart",
        .shortName = nullptr,
        .path = &PlanOptions::chartPath,
        .usageJapanese = "配置図をHTMLページ (UTF-8) で保存する。ブラウザーで表示・印刷できます",
        .usageEnglish = "save the day chart as a self-contained HTML page (UTF-8) that any browser\n"
                        "shows and prints",
        .usageRank = 4,
        .standardOutput = StandardOutputUse::kShares,
        .refusal = {},
        .perSite = true,
        .siteFile = nullptr,
        .format = OutputFormat::kHtml,
        .make = MakeChartPage,
    },
    // A second CSV table on standard output would read as rows of the first, so the staffing claims it
    // as the breakdown does, rather than share it as the chart's page does.
    {
        .longName = "--staffing",
        .shortName = nullptr,
        .path = &PlanOptions::staffingPath,
        .usageJapanese = "人数不足の配置案をCSVで保存する (不足がなければ列名の行だけ)。\n"
                         "- は標準出力 (そのとき出力結果CSVは -o のみ)",
        .usageEnglish = "save the suggested staffing of the short slots as CSV, as the window\n"
                        "program exports it (the column names only when no slot is short); - is\n"
                        "standard output (the result CSV then only with -o)",
        .usageRank = 5,
        .standardOutput = StandardOutputUse::kClaims,
        .refusal = plan_texts::kStaffingShareOutput,
        .perSite = true,
        .siteFile = nullptr,
        .format = OutputFormat::kCsv,
        .make = MakeStaffing,
    },
    {
        .longName = "--sheets",
        .shortName = nullptr,
        .path = &PlanOptions::sheetsPath,
        .usageJapanese = "個人別の予定 (作業者ごとのカード) をHTMLページ (UTF-8) で保存する。\n"
                         "ブラウザーでA4に印刷できます",
        .usageEnglish = "save each worker's day as a card on a self-contained HTML page (UTF-8)\n"
                        "that prints several cards to an A4 sheet",
        .usageRank = 6,
        .standardOutput = StandardOutputUse::kShares,
        .refusal = {},
        .perSite = true,
        .siteFile = nullptr,
        .format = OutputFormat::kHtml,
        .make = MakeSheetsPage,
    },
};

bool NamesStandardOutput(const PlanOutput& output, const PlanOptions& options) {
    return options.*output.path == "-";
}

}  // namespace

std::span<const PlanOutput> PlanOutputs() {
    return kOutputs;
}

const PlanOutput* FindPlanOutput(std::string_view name) {
    for (const PlanOutput& output : kOutputs) {
        if (name == output.longName || (output.shortName && name == output.shortName))
            return &output;
    }
    return nullptr;
}

std::vector<NamedOutput> NamedOutputs(const PlanOptions& options) {
    const bool claimed = std::ranges::any_of(kOutputs, [&](const PlanOutput& output) {
        return output.standardOutput == StandardOutputUse::kClaims && NamesStandardOutput(output, options);
    });
    std::vector<NamedOutput> named;
    for (const PlanOutput& output : kOutputs) {
        const std::string& typed = options.*output.path;
        if (output.standardOutput == StandardOutputUse::kByDefault && typed.empty()) {
            if (!claimed)
                named.push_back({&output, "-"});
        } else if (!typed.empty()) {
            named.push_back({&output, typed});
        }
    }
    return named;
}

// Each output that claims standard output is refused beside an output before it in the usage that
// names standard output too; an output that shares it is no obstacle.
const plan_texts::Bilingual* StandardOutputRefusal(const PlanOptions& options) {
    std::vector<const PlanOutput*> byRank;
    for (const PlanOutput& output : kOutputs)
        byRank.push_back(&output);
    std::ranges::sort(byRank, {}, &PlanOutput::usageRank);
    bool taken = false;
    for (const PlanOutput* output : byRank) {
        if (output->standardOutput == StandardOutputUse::kShares || !NamesStandardOutput(*output, options))
            continue;
        if (taken && output->standardOutput == StandardOutputUse::kClaims)
            return &output->refusal;
        taken = true;
    }
    return nullptr;
}

// "  -o, --output FILE" then the text from the 30th column on, as the other options' lines stand.
std::string OutputUsage(const PlanOutput& output, bool english) {
    return OptionUsage(output.shortName, output.longName, english ? output.usageEnglish : output.usageJapanese,
                       english);
}

std::string OptionUsage(const char* shortName, const char* longName, const char* text, bool english) {
    constexpr size_t kTextColumn = 29;
    std::string line = "  ";
    if (shortName) {
        line += shortName;
        line += ", ";
    }
    line += longName;
    line += english ? " FILE " : " ファイル ";
    line.resize(std::max(line.size(), kTextColumn), ' ');
    for (const char* c = text; *c != 0; ++c) {
        line += *c;
        if (*c == '\n')
            line.append(kTextColumn, ' ');
    }
    line += '\n';
    return Cp932ToUtf8(line);
}

bool Storable(const Table& table, std::string& messages) {
    const auto unstorable = FindUnstorableCell(table);
    if (unstorable)
        AppendMessage(messages, Cp932ToUtf8(DescribeUnstorableCell(*unstorable, table.header)));
    return !unstorable;
}
