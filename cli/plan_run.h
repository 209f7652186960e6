#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Exit statuses of kolvane-plan.
enum PlanExit : int {
    kPlanAllStaffed = 0,
    kPlanSomeShort = 1,
    kPlanUnusable = 2,    // the tables do not fit together, or an option or output path cannot be used
    kPlanFileFailed = 3,  // a table could not be read, an output could not be written, or memory ran out
};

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
