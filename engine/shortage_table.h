#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/matrix.h"
#include "core/table.h"
#include "engine/plan.h"

// One row of the breakdown: one bottleneck of a short slot.
struct BreakdownRow {
    const Plan& plan;
    const SlotShortage& shortage;
    const ShortGroup& group;
};

// A bottleneck's value as a document gives it: a number, or task or worker positions that it names.
struct BreakdownValue {
    enum class Kind { kNumber, kTasks, kWorkers };
    Kind kind = Kind::kNumber;
    int64_t number = 0;
    const std::vector<int32_t>* items = nullptr;
};

// A column of the breakdown: its heading, its cell's text, and the result cell code whose colour the
// cell takes. A value of the bottleneck itself also has its key and its value in kolvane-plan's JSON;
// the slot's label and its staffing, which the JSON gives once per slot, have none.
struct BreakdownColumn {
    const char* heading;
    std::string (*text)(const BreakdownRow&);
    int32_t (*colour)(const BreakdownRow&);
    const char* jsonKey;
    BreakdownValue (*value)(const ShortGroup&);
};

// The breakdown's columns, left to right.
std::span<const BreakdownColumn> BreakdownColumns();

// The breakdown as the 人数不足の内訳 window and kolvane-plan --shortages show it: one row per
// bottleneck of the plan's shortages, in slot order.
Table BuildShortageTable(const Plan& plan);

// The code that colours each cell of the breakdown, row for row.
IntMatrix ShortageColourCodes(const Plan& plan);

// The names of task or worker positions joined by the list separator; an empty name keeps its place.
std::string JoinNames(const Plan& plan, const std::vector<int32_t>& items, BreakdownValue::Kind kind);
