#pragma once

#include <string>
#include <vector>

#include "core/matrix.h"
#include "core/table.h"
#include "engine/output.h"

// The suggested staffing of every short slot laid out as the result lays out a slot: the time label,
// then one column per worker (the task the staffing gives the worker, 休憩 for a worker on break, empty
// for one it leaves free), then 欠員, the positions left open per task ("発注 1・レジ 2"). One row per
// short slot, in slot order; `taskNames` is the aptitude table's header (task t at index t + 1).
Table BuildStaffingTable(const OutputOutcome& outcome, const std::vector<std::string>& taskNames);

// The result cell code that colours each of its cells: task, break or free for the workers, the label
// and a 欠員 cell that names an open position as short.
IntMatrix StaffingColourCodes(const OutputOutcome& outcome);
