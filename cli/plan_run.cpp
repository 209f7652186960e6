#include "cli/plan_run.h"

#include "cli/plan_options.h"
#include "cli/plan_output.h"
#include "cli/plan_selection.h"
#include "cli/plan_sites.h"
#include "cli/text_encoding.h"
#include "core/table.h"
#include "engine/day_grid.h"
#include "engine/output.h"
#include "engine/shortage.h"

namespace {

struct LoadedTable {
    std::vector<std::string> header;
    TextMatrix cells;
};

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
bool LoadInput(const std::string& typedPath,
               const char* fileName,
               LoadedTable& table,
               std::string& messages,
               int& status) {
    std::string path;
    if (!Utf8ToPath(typedPath, path)) {
        Report(messages, TerminalMessage("このパスは使えません: ", typedPath, "the path cannot be used here"));
        status = kPlanUnusable;
        return false;
    }
    const LoadStatus loaded = LoadTable(path.c_str(), table.header, table.cells);
    if (loaded == LoadStatus::kLoaded)
        return true;
    if (loaded == LoadStatus::kMissing)
        Report(messages, PathToUtf8(path) + Cp932ToUtf8("が見つかりません。"));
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
    const auto unstorable = FindUnstorableCell(outcome.header, outcome.cells);
    if (unstorable)
        Report(messages, Cp932ToUtf8(DescribeUnstorableCell(*unstorable, outcome.header)));
    return !unstorable;
}

// A table to standard output ("-") or saved as the window program saves its tables.
bool SaveCsv(const std::string& typedPath,
             const std::vector<std::string>& header,
             const TextMatrix& cells,
             std::FILE* output,
             std::string& messages) {
    if (typedPath == "-")
        return WriteTable(output, header, cells) || ReportedOutputFailure(messages);
    std::string path;
    return (Utf8ToPath(typedPath, path) && SaveTable(path.c_str(), header, cells)) ||
           ReportedSaveFailure(messages, typedPath);
}

// The result goes to standard output by default, unless another output takes it.
bool SaveResult(const PlanOptions& options, const OutputOutcome& outcome, std::FILE* output, std::string& messages) {
    if (options.outputPath.empty() && (options.jsonPath == "-" || options.shortagesPath == "-"))
        return true;
    return SaveCsv(IsStandardOutput(options.outputPath) ? "-" : options.outputPath, outcome.header, outcome.cells,
                   output, messages);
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
                   const std::vector<std::string>& taskNames,
                   std::FILE* output,
                   std::string& messages) {
    if (options.shortagesPath.empty())
        return true;
    const ShortageTable shortages = BuildShortageTable(outcome, taskNames);
    return SaveCsv(options.shortagesPath, shortages.header, shortages.cells, output, messages);
}

// The result alone, with every text storable, is written from the grid straight into CSV bytes; any other
// output, or a text the file cannot hold (whose message names its cell), takes the result table.
bool SaveOutputs(const PlanOptions& options,
                 const OutputRequest& request,
                 const std::vector<char>& slotTicks,
                 PlanWorkspace& workspace,
                 std::FILE* output,
                 std::string& messages) {
    const DayGrid& day = workspace.day;
    if (options.jsonPath.empty() && options.shortagesPath.empty() && ResultReadsBack(request, day)) {
        workspace.csv.clear();
        AppendResultCsv(request, day, workspace.csv);
        if (IsStandardOutput(options.outputPath))
            return WriteBytes(output, workspace.csv) || ReportedOutputFailure(messages);
        std::string path;
        return (Utf8ToPath(options.outputPath, path) && SaveTableBytes(path.c_str(), workspace.csv)) ||
               ReportedSaveFailure(messages, options.outputPath);
    }
    const OutputOutcome outcome = OutcomeOfDay(request, day, workspace.aptitude, workspace.required);
    // Checked before anything is written. A run without a short slot still writes the breakdown's column
    // names, so that the file never holds the breakdown of an earlier run.
    return Storable(outcome, messages) && SaveResult(options, outcome, output, messages) &&
           SaveShortages(options, outcome, request.aptitude.header, output, messages) &&
           SaveJson(options, outcome, TickedRowNumbers(slotTicks), request.aptitude.header, output, messages);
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

int PlanOneSite(const PlanOptions& options, std::FILE* output, std::string& messages) {
    SitePlan plan;
    PlanWorkspace workspace;
    return PlanSite(options, output, messages, plan, workspace);
}

}  // namespace

// Order: the three tables (every failure reported), the leave-out choices, the engine's checks, then the
// outputs. Nothing is written unless the plan exists.
int PlanSite(const PlanOptions& options,
             std::FILE* output,
             std::string& messages,
             SitePlan& plan,
             PlanWorkspace& workspace) {
    int status = kPlanAllStaffed;
    LoadedTable aptitude, timeline, breaks;
    bool loaded =
        LoadInput(InputPath(options.aptitudePath, options, "tekisei.csv"), "tekisei.csv", aptitude, messages, status);
    loaded &=
        LoadInput(InputPath(options.timelinePath, options, "timeline.csv"), "timeline.csv", timeline, messages, status);
    loaded &= LoadInput(InputPath(options.breakPath, options, "break.csv"), "break.csv", breaks, messages, status);
    if (!loaded)
        return status;

    std::string error;
    std::vector<char> workerTicks, slotTicks;
    if (!TickRows(aptitude.cells, options.skippedWorkers, "--skip-worker-row", workerTicks, error) ||
        !TickRows(timeline.cells, options.skippedSlots, "--skip-slot-row", slotTicks, error)) {
        Report(messages, error);
        return kPlanUnusable;
    }

    const OutputRequest request{
        {aptitude.header, aptitude.cells}, workerTicks, {timeline.header, timeline.cells}, slotTicks,
        {breaks.header, breaks.cells},
    };
    DayGrid& day = workspace.day;
    PlanDayGrid(request, workspace.aptitude, workspace.required, day);
    if (day.message) {
        Report(messages, Cp932ToUtf8(day.message));
        return kPlanUnusable;
    }
    if (!SaveOutputs(options, request, slotTicks, workspace, output, messages))
        return kPlanFileFailed;
    plan.planned = true;
    plan.shortSlots = day.failedRows.size();
    return day.failedRows.empty() ? kPlanAllStaffed : kPlanSomeShort;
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
    const int status = CheckStandardOutputs(options, messages) ? PlanOneSite(options, output, messages) : kPlanUnusable;
    WriteTerminal(errors, messages);
    return status;
}
