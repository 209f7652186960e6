#include "cli/plan_run.h"

#include "cli/plan_options.h"
#include "cli/plan_output.h"
#include "cli/plan_selection.h"
#include "cli/plan_sites.h"
#include "cli/terminal.h"
#include "cli/text_encoding.h"
#include "core/path.h"
#include "core/table_check.h"
#include "core/table_load.h"
#include "core/table_save.h"
#include "engine/day.h"
#include "engine/day_grid.h"
#include "engine/output.h"
#include "engine/shortage_table.h"

namespace {

void Report(std::string& messages, const std::string& utf8) {
    messages += utf8;
    messages += '\n';
}

bool ReportedOutputFailure(std::string& messages) {
    Report(messages, TerminalMessage("標準出力への書き込みに失敗しました。", "", "could not write to standard output"));
    return false;
}

bool ReportedSaveFailure(std::string& messages, const std::string& typedPath) {
    Report(messages, TerminalMessage("保存に失敗しました: ", typedPath, "could not save"));
    return false;
}

// The window's two messages: the not-found text for a missing file, then the load failure.
bool LoadInput(const std::string& typedPath, const char* fileName, Table& table, std::string& messages, int& status) {
    std::string path;
    if (!Utf8ToPath(typedPath, path)) {
        Report(messages, TerminalMessage("このパスは使えません: ", typedPath, "the path cannot be used here"));
        status = kPlanUnusable;
        return false;
    }
    LoadDetails details;
    const LoadStatus loaded = LoadTable(path.c_str(), table, &details);
    if (loaded == LoadStatus::kLoaded)
        return true;
    if (loaded == LoadStatus::kMissing)
        Report(messages, PathToUtf8(path) + Cp932ToUtf8("が見つかりません。"));
    if (loaded == LoadStatus::kUnconvertible)
        Report(messages, PathToUtf8(path) + Cp932ToUtf8(DescribeUnconvertibleField("", details)));
    Report(messages, Cp932ToUtf8(std::string(fileName) + "の読み込みに失敗しました。"));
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
bool Storable(const OutputOutcome& outcome, std::string& messages) {
    const auto unstorable = FindUnstorableCell(outcome.result);
    if (unstorable)
        Report(messages, Cp932ToUtf8(DescribeUnstorableCell(*unstorable, outcome.result.header)));
    return !unstorable;
}

// A table to standard output ("-") or saved as the window program saves its tables.
bool SaveCsv(const std::string& typedPath, TableView table, std::FILE* output, std::string& messages) {
    if (typedPath == "-")
        return WriteTable(output, table) || ReportedOutputFailure(messages);
    std::string path;
    return (Utf8ToPath(typedPath, path) && SaveTable(path.c_str(), table)) || ReportedSaveFailure(messages, typedPath);
}

// The result goes to standard output by default, unless another output takes it.
bool SaveResult(const PlanOptions& options, const OutputOutcome& outcome, std::FILE* output, std::string& messages) {
    if (options.outputPath.empty() && (options.jsonPath == "-" || options.shortagesPath == "-"))
        return true;
    return SaveCsv(IsStandardOutput(options.outputPath) ? "-" : options.outputPath, outcome.result, output, messages);
}

bool SaveJson(const PlanOptions& options,
              const OutputOutcome& outcome,
              const std::vector<uint32_t>& slotRows,
              const std::vector<std::string>& taskNames,
              std::FILE* output,
              std::string& messages) {
    if (options.jsonPath.empty())
        return true;
    const std::string json = PlanJson(outcome, slotRows, taskNames);
    if (options.jsonPath == "-")
        return WriteBytes(output, json) || ReportedOutputFailure(messages);
    std::string path;
    return (Utf8ToPath(options.jsonPath, path) && WriteFileBytes(path.c_str(), json)) ||
           ReportedSaveFailure(messages, options.jsonPath);
}

// The breakdown is built only when asked for.
bool SaveShortages(const PlanOptions& options,
                   const OutputOutcome& outcome,
                   const Day& day,
                   std::FILE* output,
                   std::string& messages) {
    if (options.shortagesPath.empty())
        return true;
    return SaveCsv(options.shortagesPath, BuildShortageTable(outcome, day), output, messages);
}

// The result alone, with every text storable, is written from the grid straight into CSV bytes; any other
// output, or a text the file cannot hold (whose message names its cell), takes the result table.
bool SaveOutputs(const PlanOptions& options,
                 const Day& day,
                 PlanWorkspace& workspace,
                 std::FILE* output,
                 std::string& messages) {
    const DayGrid& plan = workspace.plan;
    if (options.jsonPath.empty() && options.shortagesPath.empty() && ResultReadsBack(day, plan)) {
        workspace.csv.clear();
        AppendResultCsv(day, plan, workspace.csv);
        if (IsStandardOutput(options.outputPath))
            return WriteBytes(output, workspace.csv) || ReportedOutputFailure(messages);
        std::string path;
        return (Utf8ToPath(options.outputPath, path) && SaveTableBytes(path.c_str(), workspace.csv)) ||
               ReportedSaveFailure(messages, options.outputPath);
    }
    const OutputOutcome outcome = OutcomeOfDay(day, plan);
    // Checked before anything is written. A run without a short slot still writes the breakdown's column
    // names, so that the file never holds the breakdown of an earlier run.
    return Storable(outcome, messages) && SaveResult(options, outcome, output, messages) &&
           SaveShortages(options, outcome, day, output, messages) &&
           SaveJson(options, outcome, TickedRowNumbers(day.timelineTicks), day.aptitude.header, output, messages);
}

// Only one output can go to standard output.
bool CheckStandardOutputs(const PlanOptions& options, std::string& messages) {
    if (options.jsonPath == "-" && options.outputPath == "-") {
        Report(messages, TerminalMessage("CSVとJSONを両方とも標準出力には書けません。", "",
                                         "CSV and JSON cannot both go to standard output"));
        return false;
    }
    if (options.shortagesPath == "-" && (options.outputPath == "-" || options.jsonPath == "-")) {
        Report(messages, TerminalMessage("人数不足の内訳は、ほかの出力と一緒に標準出力には書けません。", "",
                                         "the shortage breakdown cannot share standard output with another output"));
        return false;
    }
    return true;
}

}  // namespace

// Order: the three tables (every failure reported), the leave-out choices, the engine's checks, then the
// outputs. Nothing is written unless the plan exists.
int PlanSite(const PlanOptions& options,
             std::FILE* output,
             std::string& messages,
             SitePlan& site,
             PlanWorkspace& workspace) {
    int status = kPlanAllStaffed;
    Day day;
    bool loaded = LoadInput(InputPath(options.aptitudePath, options, kAptitudeFile), kAptitudeFile, day.aptitude,
                            messages, status);
    loaded &= LoadInput(InputPath(options.timelinePath, options, kTimelineFile), kTimelineFile, day.timeline, messages,
                        status);
    loaded &= LoadInput(InputPath(options.breakPath, options, kBreakFile), kBreakFile, day.breaks, messages, status);
    if (!loaded)
        return status;

    std::string error;
    if (!TickRows(day.aptitude.cells, options.skippedWorkers, "--skip-worker-row", day.aptitudeTicks, error) ||
        !TickRows(day.timeline.cells, options.skippedSlots, "--skip-slot-row", day.timelineTicks, error)) {
        Report(messages, error);
        return kPlanUnusable;
    }

    DayGrid& plan = workspace.plan;
    PlanDayGrid(day, plan, options.continuity ? PlanMode::kContinuity : PlanMode::kSlotBySlot);
    if (plan.message) {
        Report(messages, Cp932ToUtf8(plan.message));
        return kPlanUnusable;
    }
    if (!SaveOutputs(options, day, workspace, output, messages))
        return kPlanFileFailed;
    site.planned = true;
    site.shortSlots = plan.failedRows.size();
    return plan.failedRows.empty() ? kPlanAllStaffed : kPlanSomeShort;
}

// Options first: a run that cannot use them plans nothing.
int RunPlan(const std::vector<std::string>& arguments, std::FILE* output, std::FILE* errors) {
    PlanOptions options;
    std::string error;
    if (!ParsePlanOptions(arguments, options, error)) {
        WriteTerminal(errors, error + "\n");
        return kPlanUnusable;
    }
    if (options.help)
        return WriteTerminal(output, PlanUsage()) ? kPlanAllStaffed : kPlanFileFailed;
    if (IsSitesRun(options))
        return RunSites(options, output, errors);
    std::string messages;
    int status = kPlanUnusable;
    if (CheckStandardOutputs(options, messages)) {
        SitePlan site;
        PlanWorkspace workspace;
        status = PlanSite(options, output, messages, site, workspace);
    }
    WriteTerminal(errors, messages);
    return status;
}
