#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/matrix.h"
#include "engine/cell_codes.h"
#include "engine/plan_mode.h"
#include "engine/shift.h"

struct Plan;

// One day as the chart shows it: workers as rows, time slots as columns, each cell a result cell code.
// In a short slot the cells hold the breakdown's best partial staffing: the task given, CELL_BREAK where
// the worker is unavailable, CELL_FREE where the staffing leaves the worker free.
struct DayChart {
    std::vector<std::string> workers;  // the result's worker names, left to right in the result
    std::vector<std::string> slots;    // the time labels, top to bottom in the result
    std::vector<std::string> tasks;    // task t's name at index t
    IntMatrix codes;                   // slots x workers
    std::vector<char> shortSlots;      // per slot: short of staff
    std::vector<WorkerShift> shifts;   // per worker, from the cells that are CELL_BREAK
    // The break table's texts, each once, the first empty; per cell (slots x workers) its index there.
    std::vector<std::string> breakTexts{std::string()};
    IntMatrix breakText;
    std::vector<std::vector<int64_t>> open;  // per slot, the positions per task that the staffing leaves open
    IntMatrix pinned;                        // slots x workers: 1 where a pin holds the cell; empty without pins
    PlanMode mode = PlanMode::kSlotBySlot;   // the plan's, which the chart's titles name

    uint32_t Workers() const { return static_cast<uint32_t>(workers.size()); }
    uint32_t Slots() const { return static_cast<uint32_t>(slots.size()); }
    int32_t Code(uint32_t worker, uint32_t slot) const { return codes.At(slot, worker); }
    // kAtWork where the worker is available. A chart made without shifts reads every unavailable cell
    // as a break.
    Presence PresenceAt(uint32_t worker, uint32_t slot) const {
        const bool available = Code(worker, slot) != CELL_BREAK;
        return worker < shifts.size() ? shifts[worker].At(slot, available)
               : available            ? Presence::kAtWork
                                      : Presence::kOnBreak;
    }
    // The break table's own text of a cell where the worker is unavailable; empty elsewhere.
    const std::string& BreakText(uint32_t worker, uint32_t slot) const {
        int32_t index = 0;
        breakText.GetAt(slot, worker, index);
        return breakTexts[static_cast<size_t>(index)];
    }
    // Positions of task `task` left open in `slot` (欠員); 0 in a slot that is not short.
    int64_t OpenPositions(uint32_t slot, uint32_t task) const {
        return slot < open.size() && task < open[slot].size() ? open[slot][task] : 0;
    }
    bool HasOpenPositions(uint32_t slot) const;
    bool Pinned(uint32_t worker, uint32_t slot) const {
        int32_t mark = 0;
        return pinned.GetAt(slot, worker, mark) && mark != 0;
    }
};

// A plan that passed its checks, as the chart shows it.
DayChart MakeDayChart(const Plan& plan);

// One worker's day in figures, in slots. At work: every slot in which the worker is available, whether
// working, idle or in a short slot of a chart made without its staffing (unplanned). A break is one
// inside the worker's hours; the slots outside them count nowhere.
struct WorkerTotals {
    uint32_t atWork = 0;
    uint32_t worked = 0;
    uint32_t idle = 0;
    uint32_t onBreak = 0;
    uint32_t unplanned = 0;
    std::vector<uint32_t> perTask;  // slots per task index
};

std::vector<WorkerTotals> TotalWorkers(const DayChart& chart);

// H:MM or HH:MM (hours up to 47) as minutes from the day's midnight; -1 for any other text.
int64_t ClockMinutes(std::string_view label);

// The minutes from one slot to the next when every label reads as a clock time, H:MM or HH:MM (hours
// up to 47, for a day that runs past midnight), one fixed step of up to 12 hours apart, which may pass
// midnight; 0 otherwise, as for fewer than two labels.
uint32_t SlotMinutes(const std::vector<std::string>& labels);

// "勤務 8:00 / 稼働 7:30 / 空き 0:30 / 休憩 1:00 / レジ 4:00・接客 3:30": hours and minutes when
// `slotMinutes` is positive, else slots ("勤務 16 / …"); tasks in task order, those with no slot left out.
std::string TotalsText(const WorkerTotals& totals, const std::vector<std::string>& tasks, uint32_t slotMinutes);

// Every worker's TotalsText, in the chart's unit.
std::vector<std::string> TotalsTexts(const DayChart& chart);
