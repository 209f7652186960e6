#include "engine/output.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/cell_codes.h"
#include "engine/continuity.h"
#include "engine/first_equal_rows.h"
#include "engine/inputs.h"
#include "engine/search.h"
#include "engine/texts.h"

namespace {

using namespace engine_texts;

std::vector<int32_t> TickedRows(const std::vector<char>& ticks, uint32_t rowCount) {
    std::vector<int32_t> rows;
    for (uint32_t r = 0; r < rowCount; ++r) {
        if (r < ticks.size() && ticks[r] != 0)
            rows.push_back(static_cast<int32_t>(r));
    }
    return rows;
}

// The ticked workers' availability in the ticked time slots, read from the break table's cells: only
// an empty cell means free. The shape checks have made every row and column here exist.
IntMatrix TickedAvailability(const TextMatrix& breaks,
                             const std::vector<int32_t>& tickedSlots,
                             const std::vector<int32_t>& tickedWorkers) {
    constexpr int32_t kFree = 0;
    IntMatrix availability;
    availability.Resize(static_cast<uint32_t>(tickedSlots.size()), static_cast<uint32_t>(tickedWorkers.size()));
    for (uint32_t j = 0; j < tickedSlots.size(); ++j) {
        const auto slot = static_cast<uint32_t>(tickedSlots[j]);
        for (uint32_t w = 0; w < tickedWorkers.size(); ++w) {
            const auto column = static_cast<uint32_t>(tickedWorkers[w]) + 1;
            availability.SetAt(j, w, breaks.At(slot, column).empty() ? kFree : CELL_BREAK);
        }
    }
    return availability;
}

// Fills every cell of the grid's row from one time slot's outcome, break marks last.
void WriteOutcome(const SlotOutcome& outcome, const IntMatrix& availability, uint32_t row, IntMatrix& grid) {
    const uint32_t workers = grid.Columns();
    const int32_t fill = outcome.verdict == SlotVerdict::kShortOfStaff ? CELL_SHORT : CELL_FREE;
    for (uint32_t w = 0; w < workers; ++w)
        grid.SetAt(row, w, fill);
    if (outcome.verdict == SlotVerdict::kChosen) {
        for (size_t k = 0; k < outcome.slots.size(); ++k)
            grid.SetAt(row, static_cast<uint32_t>(outcome.assignment[k]), outcome.slots[k]);
    }
    for (uint32_t w = 0; w < workers; ++w) {
        if (availability.At(row, w) == CELL_BREAK)
            grid.SetAt(row, w, CELL_BREAK);
    }
}

// Each time slot on its own; a repeated one takes the earlier outcome.
void PlanSlotBySlot(const IntMatrix& aptitude,
                    const IntMatrix& required,
                    const IntMatrix& availability,
                    const std::vector<uint32_t>& firstEqual,
                    IntMatrix& grid,
                    std::vector<uint32_t>& failedRows) {
    SlotSolver solver;
    SlotOutcome outcome;
    for (uint32_t j = 0; j < grid.Rows(); ++j) {
        const uint32_t earlier = firstEqual[j];
        if (earlier != j) {
            for (uint32_t w = 0; w < grid.Columns(); ++w)
                grid.SetAt(j, w, grid.At(earlier, w));
            if (std::binary_search(failedRows.begin(), failedRows.end(), earlier))
                failedRows.push_back(j);
            continue;
        }
        solver.Solve(aptitude, required, availability, j, outcome);
        WriteOutcome(outcome, availability, j, grid);
        if (outcome.verdict == SlotVerdict::kShortOfStaff)
            failedRows.push_back(j);
    }
}

std::string CellText(int32_t code, const std::vector<std::string>& taskNames) {
    switch (code) {
        case CELL_FREE:
            return "";
        case CELL_SHORT:
            return kShortOfStaff;
        case CELL_BREAK:
            return kOnBreak;
        default:
            // Index 0 of the aptitude header is the name column.
            return static_cast<size_t>(code) + 1 < taskNames.size() ? taskNames[static_cast<size_t>(code) + 1] : "";
    }
}

std::string FirstColumn(const TextMatrix& rows, uint32_t row) {
    std::string text;
    rows.GetAt(row, 0, text);
    return text;
}

}  // namespace

// The levels are built before the timeline's ticks are looked at, so a run that stops there has them.
OutputOutcome RunOutput(const Day& day, PlanMode mode) {
    OutputOutcome out;
    const TextMatrix& aptitudeCells = day.aptitude.cells;
    const TextMatrix& timelineCells = day.timeline.cells;
    const TextMatrix& breakCells = day.breaks.cells;
    if (int64_t{aptitudeCells.Rows()} != int64_t{breakCells.Columns()} - 1) {
        out.message = kWorkersMismatch;
        return out;
    }
    if (aptitudeCells.Columns() != timelineCells.Columns()) {
        out.message = kTasksMismatch;
        return out;
    }
    if (breakCells.Rows() != timelineCells.Rows()) {
        out.message = kSlotsMismatch;
        return out;
    }
    const std::vector<int32_t> tickedWorkers = TickedRows(day.aptitudeTicks, aptitudeCells.Rows());
    if (tickedWorkers.empty()) {
        out.message = kNoWorkerTicked;
        return out;
    }
    TextMatrix workerRows;
    CopyRows(aptitudeCells, tickedWorkers, workerRows);
    IntMatrix& aptitude = out.levels.emplace();
    ToIntMatrix(workerRows, aptitude, 1);
    const std::vector<int32_t> tickedSlots = TickedRows(day.timelineTicks, timelineCells.Rows());
    if (tickedSlots.empty()) {
        out.message = kNoSlotTicked;
        return out;
    }
    TextMatrix timeRows;
    CopyRows(timelineCells, tickedSlots, timeRows);
    IntMatrix& required = out.required.emplace();
    ToIntMatrix(timeRows, required, 1);
    const IntMatrix availability = TickedAvailability(breakCells, tickedSlots, tickedWorkers);
    out.workerRows = tickedWorkers;
    out.slotRows = tickedSlots;

    const uint32_t workerCount = static_cast<uint32_t>(tickedWorkers.size());
    const uint32_t slotCount = static_cast<uint32_t>(tickedSlots.size());
    IntMatrix grid;
    grid.Resize(slotCount, workerCount);
    // A time slot with the same free workers and head counts as an earlier one has its outcome.
    const std::vector<uint32_t> firstEqual = FirstEqualRows(required, availability);
    if (mode == PlanMode::kContinuity)
        PlanWithContinuity(aptitude, required, availability, grid, out.failedRows);
    else
        PlanSlotBySlot(aptitude, required, availability, firstEqual, grid, out.failedRows);

    std::vector<std::string>& header = out.result.header;
    TextMatrix& cells = out.result.cells;
    header.push_back("");
    for (uint32_t w = 0; w < workerCount; ++w)
        header.push_back(FirstColumn(workerRows, w));
    cells.Resize(slotCount, workerCount + 1);
    for (uint32_t j = 0; j < slotCount; ++j) {
        cells.SetAt(j, 0, FirstColumn(timeRows, j));
        for (uint32_t w = 0; w < workerCount; ++w)
            cells.SetAt(j, w + 1, CellText(grid.At(j, w), day.aptitude.header));
    }
    out.codes = std::move(grid);
    for (const uint32_t j : out.failedRows) {
        const uint32_t earlier = firstEqual[j];
        if (earlier == j) {
            out.shortages.push_back(ExplainShortage(aptitude, required, availability, j));
            continue;
        }
        // The earlier row failed too, so its breakdown is already listed; only the row differs.
        const auto at =
            std::lower_bound(out.failedRows.begin(), out.failedRows.end(), earlier) - out.failedRows.begin();
        SlotShortage repeated = out.shortages[static_cast<size_t>(at)];
        repeated.row = j;
        out.shortages.push_back(std::move(repeated));
    }
    return out;
}
