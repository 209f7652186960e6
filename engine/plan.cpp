#include "engine/plan.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/cell_codes.h"
#include "engine/continuity.h"
#include "engine/first_equal_rows.h"
#include "engine/number.h"
#include "engine/texts.h"

namespace {

using namespace engine_texts;

void TickedRows(const std::vector<char>& ticks, uint32_t rowCount, std::vector<int32_t>& rows) {
    rows.clear();
    for (uint32_t r = 0; r < rowCount; ++r) {
        if (r < ticks.size() && ticks[r] != 0)
            rows.push_back(static_cast<int32_t>(r));
    }
}

// The listed rows' numbers from column 1 on, as atoi reads each cell.
void RowNumbers(const TextMatrix& cells, const std::vector<int32_t>& rows, IntMatrix& out) {
    const uint32_t columns = cells.Columns() > 1 ? cells.Columns() - 1 : 0;
    out.ResizeForOverwrite(static_cast<uint32_t>(rows.size()), columns);
    for (uint32_t k = 0; k < rows.size(); ++k) {
        int32_t* const numbers = out.Row(k);
        for (uint32_t c = 0; c < columns; ++c)
            numbers[c] = CellNumber(cells.At(static_cast<uint32_t>(rows[k]), c + 1));
    }
}

// A ticked worker is free in a ticked slot exactly when the break cell is empty.
void Availability(const TextMatrix& breaks, const Plan& plan, IntMatrix& out) {
    const uint32_t workers = plan.Workers();
    out.ResizeForOverwrite(plan.Slots(), workers);
    for (uint32_t j = 0; j < plan.Slots(); ++j) {
        const uint32_t row = static_cast<uint32_t>(plan.slotRows[j]);
        int32_t* const marks = out.Row(j);
        for (uint32_t w = 0; w < workers; ++w) {
            const uint32_t column = static_cast<uint32_t>(plan.workerRows[w]) + 1;
            const bool free = column >= breaks.Columns() || breaks.IsEmpty(row, column);
            marks[w] = free ? 0 : CELL_BREAK;
        }
    }
}

// Fills every cell of the grid's row from one time slot's outcome, break marks last.
void WriteOutcome(const SlotOutcome& outcome, const IntMatrix& availability, uint32_t row, IntMatrix& grid) {
    const uint32_t workers = grid.Columns();
    const int32_t fill = outcome.verdict == SlotVerdict::kShortOfStaff ? CELL_SHORT : CELL_FREE;
    int32_t* const cells = grid.Row(row);
    const int32_t* const marks = availability.Row(row);
    for (uint32_t w = 0; w < workers; ++w)
        cells[w] = marks[w] == CELL_BREAK ? CELL_BREAK : fill;
    // A chosen worker is always a free one.
    if (outcome.verdict == SlotVerdict::kChosen) {
        for (size_t k = 0; k < outcome.slots.size(); ++k)
            cells[outcome.assignment[k]] = outcome.slots[k];
    }
}

// The pins of the day's pins table that hold, and those that cannot, with why. The table is read only in
// break.csv's shape, as it shares its axes.
void CollectPins(const Day& day, Plan& plan) {
    plan.pins.clear();
    plan.unheldPins.clear();
    plan.pinsState = PinsState::kNone;
    if (!day.pinsGiven)
        return;
    const TextMatrix& cells = day.pins.cells;
    const TextMatrix& breaks = day.breaks.cells;
    if (cells.Rows() != breaks.Rows() || cells.Columns() != breaks.Columns()) {
        plan.pinsState = PinsState::kShapeMismatch;
        return;
    }
    plan.pinsState = PinsState::kRead;
    std::vector<int32_t> positionOf(day.aptitude.cells.Rows(), -1);
    for (size_t w = 0; w < plan.workerRows.size(); ++w)
        positionOf[static_cast<size_t>(plan.workerRows[w])] = static_cast<int32_t>(w);
    std::vector<int32_t> resultRowOf(cells.Rows(), -1);
    for (size_t j = 0; j < plan.slotRows.size(); ++j)
        resultRowOf[static_cast<size_t>(plan.slotRows[j])] = static_cast<int32_t>(j);
    for (uint32_t r = 0; r < cells.Rows(); ++r) {
        for (uint32_t c = 1; c < cells.Columns(); ++c) {
            if (cells.IsEmpty(r, c))
                continue;
            const uint32_t workerRow = c - 1;
            const int32_t code = PinCode(day.aptitude.header, cells.At(r, c));
            const int32_t worker = positionOf[workerRow];
            const int32_t row = resultRowOf[r];
            // The first reason that applies is the one told.
            std::optional<PinFault> fault;
            if (code == kNoTask)
                fault = PinFault::kNoSuchTask;
            else if (worker < 0)
                fault = PinFault::kWorkerUnticked;
            else if (row < 0)
                fault = PinFault::kSlotUnticked;
            else if (!breaks.IsEmpty(r, c))
                fault = PinFault::kOnBreak;
            if (fault)
                plan.unheldPins.push_back({r, workerRow, *fault});
            else
                plan.pins.push_back({static_cast<uint32_t>(row), static_cast<uint32_t>(worker), code});
        }
    }
}

// A pinned cell shows its pin, in a short slot too.
void WritePins(Plan& plan) {
    for (const HeldPin& pin : plan.pins)
        plan.codes.SetAt(pin.row, pin.worker, pin.code);
}

std::string_view FirstColumn(const TextMatrix& cells, int32_t row) {
    return cells.Columns() > 0 ? std::string_view(cells.At(static_cast<uint32_t>(row), 0)) : std::string_view();
}

}  // namespace

Plan PlanDay(const Day& day, PlanMode mode) {
    Plan plan;
    PlanDay(day, mode, plan);
    return plan;
}

// The levels are built before the timeline's ticks are looked at, so a run that stops there has them.
void PlanDay(const Day& day, PlanMode mode, Plan& plan) {
    plan.day = &day;
    plan.message = nullptr;
    plan.mode = mode;
    plan.levelsBuilt = false;
    plan.requiredBuilt = false;
    plan.shortRows.clear();
    plan.shortages.clear();
    plan.shortagesExplained = false;
    plan.workerRows.clear();
    plan.slotRows.clear();
    const TextMatrix& aptitudeCells = day.aptitude.cells;
    const TextMatrix& timelineCells = day.timeline.cells;
    const TextMatrix& breakCells = day.breaks.cells;
    if (int64_t{aptitudeCells.Rows()} != int64_t{breakCells.Columns()} - 1) {
        plan.message = kWorkersMismatch;
        return;
    }
    if (aptitudeCells.Columns() != timelineCells.Columns()) {
        plan.message = kTasksMismatch;
        return;
    }
    if (breakCells.Rows() != timelineCells.Rows()) {
        plan.message = kSlotsMismatch;
        return;
    }
    TickedRows(day.aptitudeTicks, aptitudeCells.Rows(), plan.workerRows);
    if (plan.workerRows.empty()) {
        plan.message = kNoWorkerTicked;
        return;
    }
    RowNumbers(aptitudeCells, plan.workerRows, plan.levels);
    plan.levelsBuilt = true;
    TickedRows(day.timelineTicks, timelineCells.Rows(), plan.slotRows);
    if (plan.slotRows.empty()) {
        plan.message = kNoSlotTicked;
        return;
    }
    RowNumbers(timelineCells, plan.slotRows, plan.required);
    plan.requiredBuilt = true;
    Availability(breakCells, plan, plan.availability);
    CollectPins(day, plan);
    if (!plan.pins.empty())
        LeaveToSearch(plan.pins, plan.availability, plan.required, plan.leftAvailability, plan.leftRequired);
    const SlotInput input = plan.SearchInput();

    const uint32_t workerCount = plan.Workers();
    const uint32_t slotCount = plan.Slots();
    plan.codes.ResizeForOverwrite(slotCount, workerCount);
    // A time slot with the same free workers and head counts as an earlier one has its outcome.
    plan.firstEqual = FirstEqualRows(input);
    if (mode == PlanMode::kContinuity) {
        PlanWithContinuity(input, plan.firstEqual, plan.codes, plan.shortRows, plan.pins);
        WritePins(plan);
        return;
    }
    for (uint32_t j = 0; j < slotCount; ++j) {
        const uint32_t earlier = plan.firstEqual[j];
        if (earlier != j) {
            std::copy_n(plan.codes.Row(earlier), workerCount, plan.codes.Row(j));
            if (std::binary_search(plan.shortRows.begin(), plan.shortRows.end(), earlier))
                plan.shortRows.push_back(j);
            continue;
        }
        plan.solver.Solve(input, j, plan.outcome);
        WriteOutcome(plan.outcome, plan.availability, j, plan.codes);
        if (plan.outcome.verdict == SlotVerdict::kShortOfStaff)
            plan.shortRows.push_back(j);
    }
    WritePins(plan);
}

SlotInput Plan::SearchInput() const {
    if (pins.empty())
        return {levels, required, availability};
    return {levels, leftRequired, leftAvailability};
}

const std::vector<SlotShortage>& Plan::Shortages() const {
    if (shortagesExplained)
        return shortages;
    shortages.clear();
    for (const uint32_t j : shortRows) {
        const uint32_t earlier = firstEqual[j];
        if (earlier == j) {
            shortages.push_back(ExplainShortage(SearchInput(), j));
            continue;
        }
        // The earlier row was short too, so its breakdown is already listed; only the row differs.
        const auto at = std::lower_bound(shortRows.begin(), shortRows.end(), earlier) - shortRows.begin();
        SlotShortage repeated = shortages[static_cast<size_t>(at)];
        repeated.row = j;
        shortages.push_back(std::move(repeated));
    }
    // Equal rows can differ in whose unavailability is a break, so the breaks are told last.
    if (!shortages.empty()) {
        const std::vector<WorkerShift> shifts = WorkerShifts(availability);
        for (SlotShortage& shortage : shortages)
            KeepWorkersOnBreak(shortage, shifts);
    }
    shortagesExplained = true;
    return shortages;
}

std::string_view Plan::WorkerName(uint32_t w) const {
    return w < workerRows.size() ? FirstColumn(day->aptitude.cells, workerRows[w]) : std::string_view();
}

std::string_view Plan::SlotLabel(uint32_t j) const {
    return j < slotRows.size() ? FirstColumn(day->timeline.cells, slotRows[j]) : std::string_view();
}

std::string_view Plan::TaskName(int32_t task) const {
    const std::vector<std::string>& header = day->aptitude.header;
    const auto index = static_cast<size_t>(int64_t{task} + 1);
    return task >= 0 && index < header.size() ? std::string_view(header[index]) : std::string_view();
}

std::string_view Plan::CellText(int32_t code) const {
    switch (code) {
        case CELL_FREE:
            return {};
        case CELL_SHORT:
            return kShortOfStaff;
        case CELL_BREAK:
            return kOnBreak;
        default:
            return TaskName(code);
    }
}

// Every code's text from CELL_BREAK on: the fixed texts, then the tasks; a task without a name reads as
// a free cell, empty.
ResultRows::ResultRows(const Plan& plan) : m_plan(&plan) {
    if (plan.day && plan.day->timeline.cells.Columns() > 0)
        m_labels = &plan.day->timeline.cells;
    m_texts.first = CELL_BREAK;
    m_texts.outside = static_cast<size_t>(CELL_FREE - CELL_BREAK);
    const auto tasks = static_cast<int32_t>(plan.day ? std::max<size_t>(plan.day->aptitude.header.size(), 1) - 1 : 0);
    for (int32_t code = CELL_BREAK; code < tasks; ++code)
        m_texts.texts.push_back(plan.CellText(code));
}

std::string_view ResultRows::ColumnName(uint32_t column) const {
    return column == 0 ? std::string_view() : m_plan->WorkerName(column - 1);
}

// A plan stopped at a check has no result table.
Table ResultTable(const Plan& plan) {
    return plan.message ? Table() : CodedRowsTable(ResultRows(plan));
}
