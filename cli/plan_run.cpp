#include "cli/plan_run.h"

#include "chart/chart_page.h"
#include "chart/day_chart.h"
#include "chart/texts.h"
#include "cli/plan_options.h"
#include "cli/plan_output.h"
#include "cli/plan_selection.h"
#include "cli/terminal.h"
#include "cli/text_encoding.h"
#include "core/path.h"
#include "core/table_check.h"
#include "core/table_load.h"
#include "core/table_save.h"
#include "engine/day.h"
#include "engine/output.h"
#include "engine/shortage_table.h"

namespace {

void Report(std::FILE* errors, const std::string& utf8) {
    WriteTerminal(errors, utf8 + "\n");
}

bool ReportedOutputFailure(std::FILE* errors) {
    Report(errors, TerminalMessage("標準出力への書き込みに失敗しました。", "", "could not write to standard output"));
    return false;
}

bool ReportedSaveFailure(std::FILE* errors, const std::string& typedPath) {
    Report(errors, TerminalMessage("保存に失敗しました: ", typedPath, "could not save"));
    return false;
}

// The window's two messages: the not-found text for a missing file, then the load failure.
bool LoadInput(const std::string& typedPath, const char* fileName, Table& table, std::FILE* errors, int& status) {
    std::string path;
    if (!Utf8ToPath(typedPath, path)) {
        Report(errors, TerminalMessage("このパスは使えません: ", typedPath, "the path cannot be used here"));
        status = kPlanUnusable;
        return false;
    }
    LoadDetails details;
    const LoadStatus loaded = LoadTable(path.c_str(), table, &details);
    if (loaded == LoadStatus::kLoaded)
        return true;
    if (loaded == LoadStatus::kMissing)
        Report(errors, PathToUtf8(path) + Cp932ToUtf8("が見つかりません。"));
    if (loaded == LoadStatus::kUnconvertible)
        Report(errors, PathToUtf8(path) + Cp932ToUtf8(DescribeUnconvertibleField("", details)));
    Report(errors, Cp932ToUtf8(std::string(fileName) + "の読み込みに失敗しました。"));
    if (status == kPlanAllStaffed)
        status = kPlanFileFailed;
    return false;
}

std::string InputPath(const std::string& given, const PlanOptions& options, const char* fileName) {
    return given.empty() ? JoinPath(options.folder, fileName) : given;
}

bool IsStandardOutput(const std::string& path) {
    return path.empty() || path == "-";
}

// A name or time label that the file format cannot hold is reported as the window reports it.
bool Storable(const OutputOutcome& outcome, std::FILE* errors) {
    const auto unstorable = FindUnstorableCell(outcome.result);
    if (unstorable)
        Report(errors, Cp932ToUtf8(DescribeUnstorableCell(*unstorable, outcome.result.header)));
    return !unstorable;
}

// A table to standard output ("-") or saved as the window program saves its tables.
bool SaveCsv(const std::string& typedPath, TableView table, std::FILE* output, std::FILE* errors) {
    if (typedPath == "-")
        return WriteTable(output, table) || ReportedOutputFailure(errors);
    std::string path;
    return (Utf8ToPath(typedPath, path) && SaveTable(path.c_str(), table)) || ReportedSaveFailure(errors, typedPath);
}

// The result goes to standard output by default, unless another output takes it.
bool SaveResult(const PlanOptions& options, const OutputOutcome& outcome, std::FILE* output, std::FILE* errors) {
    if (options.outputPath.empty() && (options.jsonPath == "-" || options.shortagesPath == "-"))
        return true;
    return SaveCsv(IsStandardOutput(options.outputPath) ? "-" : options.outputPath, outcome.result, output, errors);
}

bool SaveJson(const PlanOptions& options,
              const OutputOutcome& outcome,
              const std::vector<uint32_t>& slotRows,
              const std::vector<std::string>& taskNames,
              std::FILE* output,
              std::FILE* errors) {
    if (options.jsonPath.empty())
        return true;
    const std::string json = PlanJson(outcome, slotRows, taskNames);
    if (options.jsonPath == "-")
        return WriteBytes(output, json) || ReportedOutputFailure(errors);
    std::string path;
    return (Utf8ToPath(options.jsonPath, path) && WriteFileBytes(path.c_str(), json)) ||
           ReportedSaveFailure(errors, options.jsonPath);
}

// The breakdown is built only when asked for.
bool SaveShortages(const PlanOptions& options,
                   const OutputOutcome& outcome,
                   const Day& day,
                   std::FILE* output,
                   std::FILE* errors) {
    if (options.shortagesPath.empty())
        return true;
    return SaveCsv(options.shortagesPath, BuildShortageTable(outcome, day), output, errors);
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

// The page is built in the tables' code page and written as UTF-8, which it declares.
bool SaveChart(const PlanOptions& options,
               const OutputOutcome& outcome,
               const std::vector<std::string>& taskNames,
               std::FILE* errors) {
    if (options.chartPath.empty())
        return true;
    const DayChart chart = MakeDayChart(outcome, taskNames);
    std::vector<std::string> totals;
    for (const WorkerTotals& worker : TotalWorkers(chart))
        totals.push_back(TotalsText(worker, chart.tasks));
    std::string title = chart_texts::kChartTitle;
    std::string folder;
    if (Utf8ToCp932Strict(FolderName(options.folder), folder) && !folder.empty())
        title += chart_texts::kTitleApart + folder;
    const std::string page = Cp932ToUtf8(ChartPageHtml(chart, totals, title));
    std::string path;
    return (Utf8ToPath(options.chartPath, path) && WriteFileBytes(path.c_str(), page)) ||
           ReportedSaveFailure(errors, options.chartPath);
}

}  // namespace

// Order: options, the three tables (every failure reported), the leave-out choices, the engine's checks,
// then the outputs. Nothing is written unless the plan exists.
int RunPlan(const std::vector<std::string>& arguments, std::FILE* output, std::FILE* errors) {
    PlanOptions options;
    std::string error;
    if (!ParsePlanOptions(arguments, options, error)) {
        Report(errors, error);
        return kPlanUnusable;
    }
    if (options.help) {
        return WriteTerminal(output, PlanUsage()) ? kPlanAllStaffed : kPlanFileFailed;
    }
    if (options.jsonPath == "-" && options.outputPath == "-") {
        Report(errors, TerminalMessage("CSVとJSONを両方とも標準出力には書けません。", "",
                                       "CSV and JSON cannot both go to standard output"));
        return kPlanUnusable;
    }
    if (options.shortagesPath == "-" && (options.outputPath == "-" || options.jsonPath == "-")) {
        Report(errors, TerminalMessage("人数不足の内訳は、ほかの出力と一緒に標準出力には書けません。", "",
                                       "the shortage breakdown cannot share standard output with another output"));
        return kPlanUnusable;
    }

    int status = kPlanAllStaffed;
    Day day;
    bool loaded =
        LoadInput(InputPath(options.aptitudePath, options, kAptitudeFile), kAptitudeFile, day.aptitude, errors, status);
    loaded &=
        LoadInput(InputPath(options.timelinePath, options, kTimelineFile), kTimelineFile, day.timeline, errors, status);
    loaded &= LoadInput(InputPath(options.breakPath, options, kBreakFile), kBreakFile, day.breaks, errors, status);
    if (!loaded)
        return status;

    if (!TickRows(day.aptitude.cells, options.skippedWorkers, "--skip-worker-row", day.aptitudeTicks, error) ||
        !TickRows(day.timeline.cells, options.skippedSlots, "--skip-slot-row", day.timelineTicks, error)) {
        Report(errors, error);
        return kPlanUnusable;
    }

    const OutputOutcome outcome = RunOutput(day, options.continuity ? PlanMode::kContinuity : PlanMode::kSlotBySlot);
    if (outcome.message) {
        Report(errors, Cp932ToUtf8(outcome.message));
        return kPlanUnusable;
    }
    // Checked before anything is written. A run without a short slot still writes the breakdown's column
    // names, so that the file never holds the breakdown of an earlier run.
    if (!Storable(outcome, errors))
        return kPlanFileFailed;
    if (!SaveResult(options, outcome, output, errors) || !SaveShortages(options, outcome, day, output, errors) ||
        !SaveJson(options, outcome, TickedRowNumbers(day.timelineTicks), day.aptitude.header, output, errors) ||
        !SaveChart(options, outcome, day.aptitude.header, errors))
        return kPlanFileFailed;
    return outcome.failedRows.empty() ? kPlanAllStaffed : kPlanSomeShort;
}
