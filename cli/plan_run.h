#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_identity.h"
#include "engine/plan.h"

struct PlanOptions;

// Exit statuses of kolvane-plan.
enum PlanExit : int {
    kPlanAllStaffed = 0,
    kPlanSomeShort = 1,
    kPlanUnusable = 2,    // the tables do not fit together, or an option or output path cannot be used
    kPlanFileFailed = 3,  // a table could not be read, an output could not be written, or memory ran out
};

// The program's name, which leads every message line as "kolvane-plan: ...".
inline constexpr char kProgramName[] = "kolvane-plan";
inline constexpr std::string_view kMessagePrefix = "kolvane-plan: ";

// Appends one message line (UTF-8) to `messages`, led by kMessagePrefix.
void AppendMessage(std::string& messages, const std::string& utf8);
// The out-of-memory message line, for a run or a site that ran out.
void AppendOutOfMemory(std::string& messages);

// The streams of one run: a table given as "-" comes from `input`; tables and CSV go out as bytes;
// messages go to `errors` in the terminal's encoding.
struct PlanStreams {
    std::FILE* input;
    std::FILE* output;
    std::FILE* errors;
};

// The whole program short of reading its command line: `arguments` are UTF-8 and exclude the program
// name.
int RunPlan(const std::vector<std::string>& arguments, const PlanStreams& streams);

// The paths of a run's input tables as typed, indexed as kDayInputs: each as given, else its file in the
// folder; "-" for standard input.
std::vector<std::string> InputPaths(const PlanOptions& options);

// Every table a run reads, as typed: InputPaths, then the pins table unless the options leave it out.
std::vector<std::string> ReadPaths(const PlanOptions& options);

// The file a typed path (UTF-8) names; "-" is the stream `output`, nothing when it is null.
std::optional<FileIdentity> IdentifyTyped(const std::string& typed, std::FILE* output);

// One folder's run with options that have been checked: loads, plans into `plan` and writes the
// outputs that `options` name, the result's CSV made in `csvBuffer`. Whoever plans many sites keeps
// both from one site to the next, so that their storage is reused; after status kPlanAllStaffed or
// kPlanSomeShort, `plan` is the plan that was written. Messages (UTF-8, one a line, each led by the
// program's name) are appended to `messages`.
int PlanSite(const PlanOptions& options,
             const PlanStreams& streams,
             std::string& messages,
             Plan& plan,
             std::string& csvBuffer);
