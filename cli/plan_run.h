#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Exit statuses of kolvane-plan.
enum PlanExit : int {
    kPlanAllStaffed = 0,
    kPlanSomeShort = 1,
    kPlanUnusable = 2,    // the tables do not fit together, or an option cannot be used
    kPlanFileFailed = 3,  // a table could not be read, or an output could not be written
};

// The whole program short of reading its command line: `arguments` are UTF-8 and exclude the program
// name. Tables and CSV go out as bytes; messages go to `errors` in the terminal's encoding.
int RunPlan(const std::vector<std::string>& arguments, std::FILE* output, std::FILE* errors);
