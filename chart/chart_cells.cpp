/*
 * Turns the codes of a DayChart into what a reader of the chart sees: the look of a cell, runs of
 * equal cells, tips, and texts for open positions. LookAt classifies one cell, and both StretchAt
 * and CellTip build on it. OpenTasks lists a slot's unfilled tasks, from which OpenLines takes its
 * count and OpenTip its text. The functions only read the chart and keep no state between calls.
 */
#include "chart/chart_cells.h"

#include <algorithm>

#include "chart/texts.h"
#include "core/code_page.h"
#include "engine/cell_codes.h"
#include "engine/texts.h"

namespace {

// A slot beyond the end of shortSlots counts as not short, so the list may be empty.
bool IsShort(const DayChart& chart, uint32_t slot) {
    return slot < chart.shortSlots.size() && chart.shortSlots[slot] != 0;
}

// Gives an empty name for a negative code or one past the last task. The result is a view, so the
// names must outlive it.
std::string_view TaskName(const DayChart& chart, int32_t code) {
    return code >= 0 && static_cast<size_t>(code) < chart.tasks.size() ? chart.tasks[static_cast<size_t>(code)]
                                                                       : std::string_view();
}

}  // namespace

// Codes from 0 up are task indexes; negative ones are states.
CellLook LookAt(const DayChart& chart, uint32_t worker, uint32_t slot) {
    const int32_t code = chart.Code(worker, slot);
    if (code >= 0)
        return CellLook::kTask;
    if (code == CELL_SHORT)
        return CellLook::kShort;
    // One code covers both kinds of absence; only the presence tells them apart.
    if (code == CELL_BREAK)
        return chart.PresenceAt(worker, slot) == Presence::kOutsideHours ? CellLook::kOutsideHours : CellLook::kOnBreak;
    return CellLook::kIdle;
}

// Grows a run from `first` while cells match it, stopping before `end`; it is at least one cell
// long. With codes 3, 3, 3, 5 and all else equal, a call for 0 to 4 gives the run 0 to 3, end
// excluded.
ChartStretch StretchAt(const DayChart& chart, uint32_t worker, uint32_t first, uint32_t end) {
    ChartStretch stretch;
    stretch.first = first;
    stretch.end = first + 1;
    stretch.code = chart.Code(worker, first);
    stretch.look = LookAt(chart, worker, first);
    const std::string& text = chart.BreakText(worker, first);
    const bool inShortSlot = IsShort(chart, first);
    // The bound is tested first, so the cell at `end` is not read. Looks are compared as well as
    // codes because a break code has two looks. A task run also splits where shortness changes:
    // the same task in slots 4 to 7 with only 6 short gives 4-5, 6 and 7.
    while (stretch.end < end && chart.Code(worker, stretch.end) == stretch.code &&
           LookAt(chart, worker, stretch.end) == stretch.look && chart.BreakText(worker, stretch.end) == text &&
           (stretch.look != CellLook::kTask || IsShort(chart, stretch.end) == inShortSlot))
        ++stretch.end;
    if (stretch.look == CellLook::kTask)
        stretch.label = TaskName(chart, stretch.code);
    else if (stretch.look == CellLook::kOnBreak)
        stretch.label = text;
    return stretch;
}

// The worker, the slot and then the cell's state; empty when either index is out of range.
std::string CellTip(const DayChart& chart, uint32_t worker, uint32_t slot) {
    if (worker >= chart.Workers() || slot >= chart.Slots())
        return {};
    std::string tip = chart.workers[worker] + chart_texts::kTitleApart + chart.slots[slot] + chart_texts::kTitleApart;
    const std::string& text = chart.BreakText(worker, slot);
    const CellLook look = LookAt(chart, worker, slot);
    switch (look) {
        case CellLook::kTask:
            tip += TaskName(chart, chart.Code(worker, slot));
            break;
        case CellLook::kIdle:
            tip += chart_texts::kIdleLegend;
            break;
        case CellLook::kShort:
            tip += engine_texts::kShortOfStaff;
            break;
        case CellLook::kOnBreak:
        case CellLook::kOutsideHours:
            tip += look == CellLook::kOnBreak ? engine_texts::kOnBreak : chart_texts::kOutsideHours;
            if (!text.empty())
                tip += chart_texts::kCellTextOpen + text + chart_texts::kCellTextClose;
            break;
    }
    return tip;
}

// Tasks come in index order, and those with nothing open are left out.
std::vector<OpenTask> OpenTasks(const DayChart& chart, uint32_t slot) {
    std::vector<OpenTask> open;
    for (uint32_t t = 0; t < chart.tasks.size(); ++t) {
        if (const int64_t positions = chart.OpenPositions(slot, t); positions > 0)
            open.push_back({static_cast<int32_t>(t), positions});
    }
    return open;
}

// The largest number of open tasks in one slot, or 0 if no slot has any: slots with 0, 2 and 3
// open tasks give 3.
uint32_t OpenLines(const DayChart& chart) {
    size_t lines = 0;
    for (uint32_t j = 0; j < chart.Slots(); ++j) {
        if (chart.HasOpenPositions(j))
            lines = std::max(lines, OpenTasks(chart, j).size());
    }
    return static_cast<uint32_t>(lines);
}

std::string OpenTaskText(const DayChart& chart, const OpenTask& open) {
    return std::string(TaskName(chart, open.task)) + " " + std::to_string(open.positions);
}

std::string OpenTaskInitial(const DayChart& chart, const OpenTask& open) {
    const std::string_view name = TaskName(chart, open.task);
    // A two-byte character must be kept whole, or the text would start with half of it. The size
    // test comes first so that name[0] is not read from an empty name, which leaves just the
    // number.
    const size_t length = name.size() > 1 && IsLeadByte(static_cast<unsigned char>(name[0])) ? 2 : 1;
    return std::string(name.substr(0, length)) + std::to_string(open.positions);
}

std::string OpenTip(const DayChart& chart, uint32_t slot) {
    // The slot is checked before OpenTasks sees it, so one out of range gives an empty tip, as
    // does a slot with nothing open.
    const std::vector<OpenTask> open = slot < chart.Slots() ? OpenTasks(chart, slot) : std::vector<OpenTask>();
    if (open.empty())
        return {};
    std::string tip =
        std::string(engine_texts::kVacancy) + chart_texts::kTitleApart + chart.slots[slot] + chart_texts::kTitleApart;
    for (size_t i = 0; i < open.size(); ++i)
        tip += (i > 0 ? engine_texts::kListSeparator : "") + OpenTaskText(chart, open[i]);
    return tip;
}
