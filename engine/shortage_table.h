#pragma once

#include <string>
#include <vector>

#include "core/table.h"
#include "engine/output.h"

// The breakdown as the 人数不足の内訳 window and kolvane-plan --shortages show it: one row per
// bottleneck of `outcome.shortages`, in slot order, with the names of `outcome`'s result table;
// `taskNames` is the aptitude table's header (task t at index t + 1).
Table BuildShortageTable(const OutputOutcome& outcome, const std::vector<std::string>& taskNames);
