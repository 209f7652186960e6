#include "cli/plan_run.h"

#include <algorithm>
#include <list>
#include <new>
#include <optional>
#include <stdexcept>

#include "cli/plan_options.h"
#include "cli/plan_outputs.h"
#include "cli/plan_selection.h"
#include "cli/plan_sites.h"
#include "cli/plan_warnings.h"
#include "cli/terminal.h"
#include "cli/text_encoding.h"
#include "cli/texts.h"
#include "core/coded_csv.h"
#include "core/file_access.h"
#include "core/file_identity.h"
#include "core/memory_claim.h"
#include "core/path.h"
#include "core/safe_save.h"
#include "core/table_check.h"
#include "core/table_load.h"
#include "core/table_save.h"
#include "core/texts.h"
#include "engine/day.h"
#include "engine/plan.h"
#include "kolvane_version.h"

namespace {

// One of the day's input tables and the path as the user typed it (or as taken in the folder).
struct InputTable {
    const DayInput& input;
    std::string typed;
};

// One output file: the path as typed ("-" for standard output) and what goes into it.
struct OutputFile {
    std::string typed;
    WriteContent write;
};

// "subject: the system's reason", or the subject alone where the system gave no reason.
std::string WithReason(const std::string& subject, int code) {
    const std::string reason = SystemReason(code);
    return reason.empty() ? subject : subject + ": " + reason;
}

void ReportSaveFailure(std::string& messages, const std::string& typedPath, const SaveError& error) {
    if (error.step == SaveStep::kReadOnly) {
        AppendMessage(messages, TerminalMessage(plan_texts::kReadOnly, typedPath));
        return;
    }
    AppendMessage(messages, TerminalMessage(plan_texts::kSaveFailed, WithReason(typedPath, error.code)));
}

void ReportOutputFailure(std::string& messages) {
    AppendMessage(messages, TerminalMessage(plan_texts::kOutputFailed));
}

bool ReportedUnusablePath(std::string& messages, const std::string& typedPath) {
    AppendMessage(messages, TerminalMessage(plan_texts::kUnusablePath, typedPath));
    return false;
}

// The window's two messages: the not-found text for a missing file, then the load failure; an
// unreadable file is named as typed, with the system's reason, before the window's message. A path
// that the existence test could not examine (a folder on the way that may not be searched, a loop of
// links, a file named as a folder) is no missing file: the system's reason says what is wrong.
bool LoadInput(const InputTable& input, Day& day, std::FILE* stream, std::string& messages, int& status) {
    LoadStatus loaded = LoadStatus::kUnreadable;
    LoadDetails details;
    Table& table = day.*input.input.table;
    if (input.typed == "-") {
        loaded = LoadTableFrom(stream, table, &details);
    } else {
        std::string path;
        if (!Utf8ToPath(input.typed, path)) {
            ReportedUnusablePath(messages, input.typed);
            status = kPlanUnusable;
            return false;
        }
        loaded = LoadTable(path.c_str(), table, &details);
    }
    if (loaded == LoadStatus::kLoaded)
        return true;
    const int reason = FileCalls().lastError();
    if (loaded == LoadStatus::kMissing && (reason == 0 || NotFoundError(reason)))
        AppendMessage(messages, input.typed + Cp932ToUtf8(core_texts::kNotFound));
    else if (loaded == LoadStatus::kUnconvertible)
        AppendMessage(messages, input.typed + Cp932ToUtf8(DescribeUnconvertibleField("", details)));
    else
        AppendMessage(messages, WithReason(input.typed, reason));
    AppendMessage(messages, Cp932ToUtf8(LoadFailedMessage(input.input)));
    if (status == kPlanAllStaffed)
        status = kPlanFileFailed;
    return false;
}

std::vector<InputTable> InputTables(const PlanOptions& options) {
    std::vector<InputTable> inputs;
    const std::vector<std::string> paths = InputPaths(options);
    for (size_t i = 0; i < kDayInputCount; ++i)
        inputs.push_back({kDayInputs[i], paths[i]});
    return inputs;
}

// The pins table's path as --fixed gives it, else the folder's fixed.csv; none with --no-fixed.
std::optional<InputTable> PinsTable(const PlanOptions& options) {
    if (options.noPins)
        return std::nullopt;
    const bool given = !options.pinsPath.empty();
    return InputTable{kPinsInput, given ? options.pinsPath : JoinPath(options.folder, kPinsInput.fileName)};
}

// The pins table is optional: the folder's fixed.csv that is not there is no pins, and nothing is said.
// A file that --fixed names must be there, and one that cannot be read fails the run as a table does.
bool LoadPins(const PlanOptions& options,
              const InputTable& pins,
              Day& day,
              std::FILE* stream,
              std::string& messages,
              int& status) {
    if (options.pinsPath.empty()) {
        std::string path;
        if (Utf8ToPath(pins.typed, path) && !FileCalls().pathExists(path.c_str()))
            return true;
    }
    if (!LoadInput(pins, day, stream, messages, status))
        return false;
    day.pinsGiven = true;
    return true;
}

// One line per pin that could not hold, naming the table as typed, the slot and the worker; one line for
// a table of another shape than the break table's, which was not read.
void ReportPins(const Plan& plan, const std::string& pinsTyped, const std::string& breaksTyped, std::string& messages) {
    using namespace engine_texts;
    if (plan.pinsState == PinsState::kShapeMismatch) {
        const Day& day = *plan.day;
        const auto shape = [](const std::string& typed, const Table& table) {
            return typed + " " + std::to_string(table.cells.Rows()) + Cp932ToUtf8(kPinsRows) +
                   std::to_string(table.cells.Columns()) + Cp932ToUtf8(kPinsColumns);
        };
        AppendMessage(messages, pinsTyped + Cp932ToUtf8(kPinsShapeIs) + breaksTyped + Cp932ToUtf8(kPinsShapeDiffers) +
                                    shape(pinsTyped, day.pins) + Cp932ToUtf8(kPinsShapeSeparator) +
                                    shape(breaksTyped, day.breaks) + Cp932ToUtf8(kPinsShapeEnd) +
                                    plan_texts::kPinsShapeEnglish);
        return;
    }
    for (const UnheldPin& pin : plan.unheldPins) {
        AppendMessage(messages, pinsTyped + ": " + Cp932ToUtf8(DescribeUnheldPin(*plan.day, pin)) +
                                    plan_texts::kPinRowEnglish + std::to_string(pin.slotRow + 1) +
                                    plan_texts::kPinColumnEnglish + std::to_string(pin.workerRow + 2) + ", " +
                                    plan_texts::PinFaultEnglish(pin.fault) + ")");
    }
}

// A path and the file it names, for comparing paths however they are spelled.
struct NamedFile {
    std::string typed;
    std::optional<FileIdentity> identity;
};

bool SameFile(const NamedFile& a, const NamedFile& b) {
    return a.identity && b.identity && !a.identity->device && *a.identity == *b.identity;
}

// Checked before anything is read or written: an output over an input table would destroy the table,
// and two outputs in one file would leave only the last. Devices and pipes may be shared.
bool OutputsAreDistinct(const std::vector<InputTable>& inputs,
                        const std::vector<OutputFile>& outputs,
                        std::FILE* output,
                        std::string& messages) {
    std::vector<NamedFile> read, written;
    for (const InputTable& input : inputs) {
        if (input.typed != "-")
            read.push_back({input.typed, IdentifyTyped(input.typed, output)});
    }
    for (const OutputFile& file : outputs)
        written.push_back({file.typed, IdentifyTyped(file.typed, output)});
    for (size_t i = 0; i < written.size(); ++i) {
        for (const NamedFile& table : read) {
            if (SameFile(written[i], table)) {
                AppendMessage(messages,
                              TerminalMessage(plan_texts::kOutputOverInput, written[i].typed + " = " + table.typed));
                return false;
            }
        }
        for (size_t j = 0; j < i; ++j) {
            if (SameFile(written[i], written[j])) {
                AppendMessage(messages, TerminalMessage(plan_texts::kSameOutputTwice,
                                                        written[j].typed + " = " + written[i].typed));
                return false;
            }
        }
    }
    return true;
}

// What a site will hold, from its tables' sizes, reserved before anything is read so that a site waits
// for the others before it holds any memory: a table's text, its field lists and its cells come to
// about six times its file when its cells are one digit each, as an aptitude table's are, and the plan's
// matrices and the outputs to about one more. A table from a pipe has no size; its claims decide.
uint64_t ExpectedMemory(const std::vector<InputTable>& inputs) {
    constexpr uint64_t kBytesPerFileByte = 7;
    uint64_t bytes = 0;
    for (const InputTable& input : inputs) {
        std::string path;
        uint64_t size = 0;
        if (input.typed != "-" && Utf8ToPath(input.typed, path) && FileCalls().queryFileSize(path.c_str(), size) &&
            size != kUnknownSize)
            bytes += size;
    }
    return bytes > UINT64_MAX / kBytesPerFileByte ? UINT64_MAX : bytes * kBytesPerFileByte;
}

// Every file is written beside its target first; only when all of them are complete are they put in
// place, in order, so that a failure leaves every target as it was. Standard output, devices and pipes
// cannot be staged and are written in their turn.
bool WriteOutputs(const std::vector<OutputFile>& outputs, std::FILE* output, std::string& messages) {
    std::list<StagedSave> saves;
    std::vector<StagedSave*> staged;
    for (const OutputFile& file : outputs) {
        staged.push_back(nullptr);
        if (file.typed == "-")
            continue;
        std::string path;
        if (!Utf8ToPath(file.typed, path))
            return ReportedUnusablePath(messages, file.typed);
        StagedSave& save = saves.emplace_back(path, file.write);
        if (const SaveError error = save.Stage()) {
            ReportSaveFailure(messages, file.typed, error);
            return false;
        }
        staged.back() = &save;
    }
    // Putting a complete file in place fails only in rare cases (the target held open on Windows); the
    // outputs already written are then named, so that the status and the messages say what happened.
    std::string written;
    for (size_t i = 0; i < outputs.size(); ++i) {
        bool done = true;
        if (!staged[i]) {
            done = outputs[i].write(output);
            if (!done)
                ReportOutputFailure(messages);
        } else if (const SaveError error = staged[i]->Commit()) {
            ReportSaveFailure(messages, outputs[i].typed, error);
            done = false;
        }
        if (!done) {
            if (!written.empty())
                AppendMessage(messages, TerminalMessage(plan_texts::kOthersWritten, written));
            return false;
        }
        written += (written.empty() ? "" : ", ") + outputs[i].typed;
    }
    return true;
}

}  // namespace

// Each table's path as given, else its file in the folder.
std::vector<std::string> InputPaths(const PlanOptions& options) {
    std::vector<std::string> paths;
    for (size_t i = 0; i < kDayInputCount; ++i) {
        const std::string& given = options.inputPaths[i];
        paths.push_back(given.empty() ? JoinPath(options.folder, kDayInputs[i].fileName) : given);
    }
    return paths;
}

std::vector<std::string> ReadPaths(const PlanOptions& options) {
    std::vector<std::string> paths = InputPaths(options);
    if (const std::optional<InputTable> pins = PinsTable(options))
        paths.push_back(pins->typed);
    return paths;
}

std::optional<FileIdentity> IdentifyTyped(const std::string& typed, std::FILE* output) {
    if (typed == "-")
        return output ? IdentifyStream(output) : std::nullopt;
    std::string path;
    if (!Utf8ToPath(typed, path))
        return std::nullopt;
    return IdentifyFile(path.c_str());
}

// The plan of one site: its three tables, the leave-out choices, the engine's checks, then the outputs,
// each a view of the one plan. Every table failure is reported; nothing is written unless the plan
// exists, and no output is refused after another was written.
int PlanSite(const PlanOptions& options,
             const PlanStreams& streams,
             std::string& messages,
             Plan& plan,
             std::string& csvBuffer) {
    // Declared before the day, whose tables it covers, so that it is given back after they are freed.
    MemoryClaim claim;
    Day day;
    const std::vector<InputTable> inputs = InputTables(options);
    const std::optional<InputTable> pins = PinsTable(options);
    std::vector<InputTable> read = inputs;
    if (pins)
        read.push_back(*pins);
    int fromStandardInput = 0;
    for (const InputTable& input : read)
        fromStandardInput += input.typed == "-" ? 1 : 0;
    if (fromStandardInput > 1) {
        AppendMessage(messages, TerminalMessage(plan_texts::kOneTableFromInput));
        return kPlanUnusable;
    }

    // The paths are known now, the contents once the plan exists.
    const std::vector<NamedOutput> named = NamedOutputs(options);
    std::vector<OutputFile> outputs;
    outputs.reserve(named.size());
    for (const NamedOutput& output : named)
        outputs.push_back({output.typed, nullptr});
    if (!OutputsAreDistinct(read, outputs, streams.output, messages))
        return kPlanUnusable;

    claim.Reserve(ExpectedMemory(read));
    int status = kPlanAllStaffed;
    bool loaded = true;
    for (const InputTable& input : inputs)
        loaded &= LoadInput(input, day, streams.input, messages, status);
    if (pins)
        loaded &= LoadPins(options, *pins, day, streams.input, messages, status);
    if (!loaded)
        return status;

    std::string error;
    if (!TickRows(day.aptitude.cells, options.skippedWorkers, "--skip-worker-row", day.aptitudeTicks, error) ||
        !TickRows(day.timeline.cells, options.skippedSlots, "--skip-slot-row", day.timelineTicks, error)) {
        AppendMessage(messages, error);
        return kPlanUnusable;
    }
    // The two tables of numbers, each scanned into its own warnings; a warning names the table's file as
    // the user gave it. Each table tells its first cells one a line, then how many more there are.
    const InputTable* const numberTables[] = {&inputs[InputIndex(&Day::aptitude)], &inputs[InputIndex(&Day::timeline)]};
    std::vector<TableWarnings> warnings;
    for (const InputTable* const table : numberTables) {
        const DayInput& input = table->input;
        TableWarnings& found = warnings.emplace_back();
        FindZeroReadings(input.fileName, (day.*input.table).cells, day.*input.ticks, kListedWarnings, found);
        for (size_t i = 0; i < std::min(found.first.size(), kWarningLines); ++i)
            AppendMessage(messages, DescribeWarning(found.first[i], table->typed));
        if (found.count > kWarningLines)
            AppendMessage(messages, DescribeMoreWarnings(found.count - kWarningLines, table->typed));
    }

    // The plan's matrices: slots by workers (codes, availability and what pins leave), workers by tasks
    // and slots by tasks, as wide as the tables at most. The break table is already slots by workers
    // where the tables fit together; where they do not, the plan's check says so before it allocates.
    const uint64_t slots = day.breaks.cells.Rows();
    const uint64_t workers = day.breaks.cells.Columns() > 0 ? day.breaks.cells.Columns() - 1 : 0;
    const uint64_t tasks = day.aptitude.cells.Columns();
    const uint64_t cells = 3 * slots * workers + workers * tasks + 2 * slots * tasks;  // each below 2^62
    ClaimMemory(cells > UINT64_MAX / sizeof(int32_t) ? UINT64_MAX : cells * sizeof(int32_t));
    PlanDay(day, options.continuity ? PlanMode::kContinuity : PlanMode::kSlotBySlot, plan);
    if (plan.message) {
        AppendMessage(messages, Cp932ToUtf8(plan.message));
        return kPlanUnusable;
    }
    if (pins)
        ReportPins(plan, pins->typed, inputs[InputIndex(&Day::breaks)].typed, messages);
    // Only a text that the file cannot hold needs the result as a table, whose message names its cell.
    if (!CodedRowsReadBack(ResultRows(plan)) && !Storable(ResultTable(plan), messages))
        return kPlanFileFailed;
    const OutputSource source{options, plan, csvBuffer, warnings};
    for (size_t i = 0; i < named.size(); ++i) {
        if (!named[i].output->make(source, outputs[i].write, messages))
            return kPlanFileFailed;
    }
    if (!WriteOutputs(outputs, streams.output, messages))
        return kPlanFileFailed;
    return plan.shortRows.empty() ? kPlanAllStaffed : kPlanSomeShort;
}

// Every message starts with the program's name, so that a log of several programs says whose it is. A
// message names files and quotes cells, which may hold control characters: shown escaped, they cannot
// reach the terminal as escape sequences or split the line.
void AppendMessage(std::string& messages, const std::string& utf8) {
    messages += kMessagePrefix;
    messages += DisplayText(utf8);
    messages += '\n';
}

void AppendOutOfMemory(std::string& messages) {
    AppendMessage(messages, TerminalMessage(plan_texts::kOutOfMemory));
}

namespace {

int PlanOneSite(const PlanOptions& options, const PlanStreams& streams, std::string& messages) {
    if (const plan_texts::Bilingual* refusal = StandardOutputRefusal(options)) {
        AppendMessage(messages, TerminalMessage(*refusal));
        return kPlanUnusable;
    }
    Plan plan;
    std::string csvBuffer;
    return PlanSite(options, streams, messages, plan, csvBuffer);
}

// A sites run writes its own lines and messages; a single run leaves its messages in `messages`.
int RunPlanOrThrow(const std::vector<std::string>& arguments, const PlanStreams& streams, std::string& messages) {
    PlanOptions options;
    std::string error;
    if (!ParsePlanOptions(arguments, options, error)) {
        AppendMessage(messages, error);
        return kPlanUnusable;
    }
    if (options.help)
        return WriteTerminal(streams.output, PlanUsage()) ? kPlanAllStaffed : kPlanFileFailed;
    if (options.version) {
        const std::string line = std::string(kProgramName) + " " + KOLVANE_VERSION_TEXT + "\n";
        return WriteTerminal(streams.output, line) ? kPlanAllStaffed : kPlanFileFailed;
    }
    if (IsSitesRun(options))
        return RunSites(options, streams.output, streams.errors);
    return PlanOneSite(options, streams, messages);
}

}  // namespace

// Out of memory anywhere, a table's cells or the engine's work, ends the run with a message rather than
// an abort; whatever was staged is removed on the way out. The message itself needs little memory.
int RunPlan(const std::vector<std::string>& arguments, const PlanStreams& streams) {
    std::string messages;
    int status = kPlanFileFailed;
    try {
        status = RunPlanOrThrow(arguments, streams, messages);
    } catch (const std::bad_alloc&) {
        AppendOutOfMemory(messages);
    } catch (const std::length_error&) {
        AppendOutOfMemory(messages);
    }
    WriteTerminal(streams.errors, messages);
    return status;
}
