#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/day_chart.h"

// How every rendering of the chart (the window, the paper, the page) reads a worker's row: stretches
// of cells that look alike, each drawn as one bar with at most one label.
enum class CellLook : uint8_t { kTask, kIdle, kOnBreak, kOutsideHours, kShort };

CellLook LookAt(const DayChart& chart, uint32_t worker, uint32_t slot);

struct ChartStretch {
    uint32_t first = 0;
    uint32_t end = 0;
    CellLook look = CellLook::kIdle;
    int32_t code = 0;        // the cells' result cell code
    std::string_view label;  // a task's name, a break's own text; empty for the other looks
};

// The stretch of `worker`'s row that starts at `first` and ends at `end` at the latest: one code, one
// look, one break text, and a task either all in short slots or in none, so that a short slot's
// staffing stands apart from the plan beside it.
ChartStretch StretchAt(const DayChart& chart, uint32_t worker, uint32_t first, uint32_t end);

// "佐藤太郎　11:00　休憩（休）": the worker, the slot, and the task, 空き, or the kind of absence with
// the break table's own text.
std::string CellTip(const DayChart& chart, uint32_t worker, uint32_t slot);

// The positions that a short slot's staffing leaves open, per task (欠員).
struct OpenTask {
    int32_t task = 0;
    int64_t positions = 0;
};

// The tasks with open positions in `slot`, in task order.
std::vector<OpenTask> OpenTasks(const DayChart& chart, uint32_t slot);
// The most tasks open in any one slot: the lines of the 欠員 row, 0 when nothing is open.
uint32_t OpenLines(const DayChart& chart);
// "レジ 1": one task's open positions as the 欠員 row writes them.
std::string OpenTaskText(const DayChart& chart, const OpenTask& open);
// "レ1": the task's first character and the positions, for a line too narrow for OpenTaskText.
std::string OpenTaskInitial(const DayChart& chart, const OpenTask& open);
// "欠員　11:30　レジ 1・接客 2"; empty for a slot with nothing open.
std::string OpenTip(const DayChart& chart, uint32_t slot);
