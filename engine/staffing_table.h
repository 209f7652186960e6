#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/matrix.h"
#include "core/table.h"
#include "engine/plan.h"

// One row of the staffing: a short slot, and each worker position's code in its suggested staffing (the
// task given, CELL_BREAK or CELL_FREE).
struct StaffingRow {
    const Plan& plan;
    const SlotShortage& shortage;
    const std::vector<int32_t>& workerCodes;
};

// Each worker position's code in the short slot's staffing: the task given, CELL_BREAK or CELL_FREE.
std::vector<int32_t> StaffingCodes(const Plan& plan, const SlotShortage& shortage);

// A column of the staffing: its heading, or none for a column per worker position headed by the
// worker's name; its cell's text and the result cell code whose colour the cell takes, given the row
// and the worker position (0 for a column that is not a worker's).
struct StaffingColumn {
    const char* heading;
    std::string (*text)(const StaffingRow&, uint32_t worker);
    int32_t (*colour)(const StaffingRow&, uint32_t worker);
};

// The staffing's columns, left to right.
std::span<const StaffingColumn> StaffingColumns();

// The suggested staffing of every short slot laid out as the result lays out a slot: the time label,
// then one column per worker (the task the staffing gives the worker, 休憩 for a worker on break, empty
// for one it leaves free), then 欠員, the positions left open per task ("発注 1・レジ 2"). One row per
// short slot, in slot order.
Table BuildStaffingTable(const Plan& plan);

// The result cell code that colours each of its cells: task, break or free for the workers, the label
// and a 欠員 cell that names an open position as short.
IntMatrix StaffingColourCodes(const Plan& plan);
