#pragma once

#include "core/table.h"
#include "engine/day.h"
#include "engine/output.h"

// The breakdown as the 人数不足の内訳 window and kolvane-plan --shortages show it: one row per
// bottleneck of `outcome.shortages`, in slot order, named from the tables of `day`, the run's input.
Table BuildShortageTable(const OutputOutcome& outcome, const Day& day);
