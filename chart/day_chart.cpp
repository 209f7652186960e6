/*
 * Copies a plan into a DayChart that owns its strings and matrices, then sums each worker's cells
 * into figures written as text. MakeDayChart fills the names first, because StaffShortSlots sizes
 * and bounds its work by them, and that helper then overwrites the plan's codes in short slots.
 * TotalWorkers reads those final codes together with the shifts. TotalsTexts words the counts in
 * the one unit that SlotMinutes finds in the slot labels: hours and minutes when they are evenly
 * spaced clock times, plain slots otherwise.
 */
#include "chart/day_chart.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "chart/texts.h"
#include "engine/cell_codes.h"
#include "engine/plan.h"
#include "engine/staffing_table.h"
#include "engine/texts.h"

namespace {

// Each distinct text of the unavailable cells once, so that a day of a few marks stays small.
void CopyBreakTexts(const Plan& plan, DayChart& chart) {
    const TextMatrix& breaks = plan.day->breaks.cells;
    chart.breakText.Resize(plan.Slots(), plan.Workers());
    std::unordered_map<std::string_view, int32_t> indexes;
    for (uint32_t j = 0; j < plan.Slots(); ++j) {
        // The break table has its own row and column order, so a plan's slot and worker are mapped
        // through slotRows and workerRows. Column 0 is passed over: worker row 0 reads column 1.
        const auto row = static_cast<uint32_t>(plan.slotRows[j]);
        for (uint32_t w = 0; w < plan.Workers(); ++w) {
            const uint32_t column = static_cast<uint32_t>(plan.workerRows[w]) + 1;
            if (plan.availability.At(j, w) != CELL_BREAK || column >= breaks.Columns())
                continue;
            const std::string_view text = breaks.At(row, column);
            // breakTexts already holds the empty text at index 0, so the first new text gets 1:
            // marks 休, 会, 休 are stored as 1, 2, 1. The size is read before the text is appended,
            // which makes it the new text's index.
            const auto [at, added] = indexes.try_emplace(text, static_cast<int32_t>(chart.breakTexts.size()));
            if (added)
                chart.breakTexts.emplace_back(text);
            chart.breakText.SetAt(j, w, at->second);
        }
    }
}

// A short slot's cells become its staffing, and its open positions are kept per task.
void StaffShortSlots(const Plan& plan, DayChart& chart) {
    // Slots that are not short keep an empty list here, which OpenPositions and HasOpenPositions
    // read as nothing open.
    chart.open.resize(chart.slots.size());
    for (const SlotShortage& shortage : plan.Shortages()) {
        if (shortage.row >= chart.Slots())
            continue;
        const std::vector<int32_t> codes = StaffingCodes(plan, shortage);
        for (uint32_t w = 0; w < codes.size() && w < chart.Workers(); ++w)
            chart.codes.SetAt(shortage.row, w, codes[w]);
        std::vector<int64_t>& open = chart.open[shortage.row];
        // One zero per task, so a task that the staffing does not mention has no open positions.
        // Entries with a task index outside the chart's tasks are dropped.
        open.assign(chart.tasks.size(), 0);
        for (const TaskStaffing& entry : shortage.staffing) {
            if (entry.task >= 0 && static_cast<size_t>(entry.task) < open.size())
                open[static_cast<size_t>(entry.task)] = entry.open;
        }
    }
}

}  // namespace

bool DayChart::HasOpenPositions(uint32_t slot) const {
    // False for a slot beyond the list too, as in a chart made without staffing.
    return slot < open.size() && std::any_of(open[slot].begin(), open[slot].end(), [](int64_t n) { return n > 0; });
}

// The chart keeps its own copies of the names and texts: its window outlives the run's day.
DayChart MakeDayChart(const Plan& plan) {
    DayChart chart;
    for (uint32_t w = 0; w < plan.Workers(); ++w)
        chart.workers.emplace_back(plan.WorkerName(w));
    for (uint32_t j = 0; j < plan.Slots(); ++j)
        chart.slots.emplace_back(plan.SlotLabel(j));
    const std::vector<std::string>& header = plan.day->aptitude.header;
    // The header's first field is not a task: four fields give three tasks, and task t comes from
    // field t + 1.
    if (!header.empty())
        chart.tasks.assign(header.begin() + 1, header.end());
    chart.codes = IntMatrix(plan.codes);
    chart.mode = plan.mode;
    chart.shortSlots.assign(chart.slots.size(), 0);
    for (const uint32_t j : plan.shortRows) {
        if (j < chart.shortSlots.size())
            chart.shortSlots[j] = 1;
    }
    // Shifts come from the plan's availability and not from chart.codes, so the staffing written
    // later has no effect on them.
    chart.shifts = WorkerShifts(plan.availability);
    CopyBreakTexts(plan, chart);
    // Must follow the copy of the codes, which would otherwise replace the staffing with the
    // plan's own cells.
    StaffShortSlots(plan, chart);
    if (!plan.pins.empty()) {
        chart.pinned.Resize(plan.Slots(), plan.Workers());
        for (const HeldPin& pin : plan.pins)
            chart.pinned.SetAt(pin.row, pin.worker, 1);
    }
    return chart;
}

// Each slot adds to atWork or onBreak, or to neither when it lies outside the worker's hours. Of
// ten slots with two outside, one break, one idle and six on tasks, atWork is 8 - 1 = 7, worked 6,
// idle 1 and onBreak 1.
std::vector<WorkerTotals> TotalWorkers(const DayChart& chart) {
    std::vector<WorkerTotals> totals(chart.Workers());
    for (uint32_t w = 0; w < chart.Workers(); ++w) {
        WorkerTotals& t = totals[w];
        t.perTask.assign(chart.tasks.size(), 0);
        for (uint32_t j = 0; j < chart.Slots(); ++j) {
            const int32_t code = chart.Code(w, j);
            if (code == CELL_BREAK) {
                t.onBreak += chart.PresenceAt(w, j) == Presence::kOnBreak ? 1 : 0;
                continue;
            }
            ++t.atWork;
            if (code == CELL_FREE) {
                ++t.idle;
            } else if (code == CELL_SHORT) {
                ++t.unplanned;
            } else if (code >= 0) {
                ++t.worked;
                // A code past the task list still counts as worked but has no task to be listed
                // under.
                if (static_cast<size_t>(code) < t.perTask.size())
                    ++t.perTask[static_cast<size_t>(code)];
            }
        }
    }
    return totals;
}

namespace {

constexpr int64_t kDayMinutes = int64_t{24} * 60;
constexpr int64_t kNoClock = -1;
// Labels that step back by a little read as a step round the clock no longer.
constexpr int64_t kLongestStep = int64_t{12} * 60;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

int64_t ClockMinutes(std::string_view label) {
    const size_t colon = label.find(':');
    // A missing colon gives npos, which fails here as well.
    if (colon != 1 && colon != 2)
        return kNoClock;
    // The length is compared first, so the digit tests that follow stay inside the label.
    if (label.size() != colon + 3 || !IsDigit(label[0]) || !IsDigit(label[colon - 1]) || !IsDigit(label[colon + 1]) ||
        !IsDigit(label[colon + 2]))
        return kNoClock;
    const int64_t hours = colon == 1 ? label[0] - '0' : (label[0] - '0') * 10 + (label[1] - '0');
    const int64_t minutes = (label[colon + 1] - '0') * 10 + (label[colon + 2] - '0');
    if (hours > 47 || minutes > 59)
        return kNoClock;
    // "9:05" gives 545 and "25:30" gives 1530.
    return hours * 60 + minutes;
}

namespace {

std::string Amount(uint32_t slots, uint32_t slotMinutes) {
    if (slotMinutes == 0)
        return std::to_string(slots);
    // Widened before the product so that it cannot overflow 32 bits. Three slots of 30 minutes
    // read "1:30", thirteen of 5 read "1:05".
    const uint64_t minutes = uint64_t{slots} * slotMinutes;
    const uint64_t minute = minutes % 60;
    return std::to_string(minutes / 60) + (minute < 10 ? ":0" : ":") + std::to_string(minute);
}

}  // namespace

uint32_t SlotMinutes(const std::vector<std::string>& labels) {
    if (labels.size() < 2)
        return 0;
    // 0 means no step found yet; an accepted difference is positive, so the two cannot be
    // confused.
    int64_t step = 0;
    int64_t previous = ClockMinutes(labels[0]);
    if (previous == kNoClock)
        return 0;
    for (size_t j = 1; j < labels.size(); ++j) {
        const int64_t minutes = ClockMinutes(labels[j]);
        if (minutes == kNoClock)
            return 0;
        int64_t difference = minutes - previous;
        // 23:30 to 0:00 is -1410, and a day more makes it 30. Equal labels become 1440 and 10:00
        // to 9:45 becomes 1425, both over the longest step and refused below.
        if (difference <= 0)
            difference += kDayMinutes;
        // The sum can still be negative because hours run to 47: 47:00 to 0:00 leaves -1380.
        if (difference <= 0 || difference > kLongestStep || (step != 0 && difference != step))
            return 0;
        step = difference;
        previous = minutes;
    }
    return static_cast<uint32_t>(step);
}

std::string TotalsText(const WorkerTotals& totals, const std::vector<std::string>& tasks, uint32_t slotMinutes) {
    std::string text = chart_texts::kAtWork + Amount(totals.atWork, slotMinutes) + chart_texts::kWorked +
                       Amount(totals.worked, slotMinutes) + chart_texts::kIdle + Amount(totals.idle, slotMinutes) +
                       chart_texts::kFiguresApart + engine_texts::kOnBreak + " " + Amount(totals.onBreak, slotMinutes);
    // The first task listed follows the separator of the main figures, later ones the list
    // separator. FiguresParts in chart_page.cpp looks for these separators to wrap the text.
    const char* separator = chart_texts::kFiguresApart;
    for (size_t t = 0; t < totals.perTask.size() && t < tasks.size(); ++t) {
        if (totals.perTask[t] == 0)
            continue;
        text += separator + tasks[t] + " " + Amount(totals.perTask[t], slotMinutes);
        separator = engine_texts::kListSeparator;
    }
    return text;
}

std::vector<std::string> TotalsTexts(const DayChart& chart) {
    // One unit for the whole chart, so that workers' figures can be compared; the texts stay in
    // worker order, as the page looks them up by worker index.
    const uint32_t slotMinutes = SlotMinutes(chart.slots);
    std::vector<std::string> texts;
    for (const WorkerTotals& totals : TotalWorkers(chart))
        texts.push_back(TotalsText(totals, chart.tasks, slotMinutes));
    return texts;
}
