/*
 * Turns a planned day into the outcome: message, matrix copies, result table, and an explanation
 * for each short row. RunOutput plans into a local DayGrid and hands it on. OutcomeOfDay only
 * reads the grid it is given, so it also serves a plan made elsewhere, provided it comes from the
 * same day.
 */
#include "engine/output.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/day_grid.h"

namespace {

std::string FirstColumn(const TextMatrix& cells, int32_t row) {
    std::string text;
    cells.GetAt(static_cast<uint32_t>(row), 0, text);
    return text;
}

}  // namespace

OutputOutcome RunOutput(const Day& day, PlanMode mode) {
    DayGrid plan;
    PlanDayGrid(day, plan, mode);
    return OutcomeOfDay(day, plan);
}

OutputOutcome OutcomeOfDay(const Day& day, const DayGrid& plan) {
    OutputOutcome out;
    out.message = plan.message;
    if (plan.levelsBuilt)
        out.levels = plan.levels;
    if (plan.requiredBuilt)
        out.required = plan.required;
    // The matrices are copied before this return, so a stopped run still hands over whichever were
    // built, while the table and row lists stay empty.
    if (out.message)
        return out;
    out.workerRows = plan.workerRows;
    out.slotRows = plan.slotRows;
    out.failedRows = plan.failedRows;
    const uint32_t workerCount = static_cast<uint32_t>(plan.workerRows.size());
    const uint32_t slotCount = static_cast<uint32_t>(plan.slotRows.size());
    std::vector<std::string>& header = out.result.header;
    TextMatrix& cells = out.result.cells;
    header.push_back("");
    for (const int32_t row : plan.workerRows)
        header.push_back(FirstColumn(day.aptitude.cells, row));
    cells.Resize(slotCount, workerCount + 1);
    for (uint32_t j = 0; j < slotCount; ++j) {
        // Column 0 holds the slot's label, so worker 2 is in column 3 here but in column 2 of
        // out.codes.
        cells.SetAt(j, 0, FirstColumn(day.timeline.cells, plan.slotRows[j]));
        for (uint32_t w = 0; w < workerCount; ++w)
            cells.SetAt(j, w + 1, ResultCellText(plan.grid.At(j, w), day.aptitude.header));
    }
    out.codes = IntMatrix(plan.grid);
    for (const uint32_t j : out.failedRows) {
        const uint32_t earlier = plan.firstEqual[j];
        if (earlier == j) {
            out.shortages.push_back(ExplainShortage({plan.levels, plan.required, plan.availability}, j));
            continue;
        }
        // The earlier row failed too, so its breakdown is already listed; only the row differs.
        const auto at =
            std::lower_bound(out.failedRows.begin(), out.failedRows.end(), earlier) - out.failedRows.begin();
        // Each pass adds one shortage, so positions in failedRows and shortages agree: with failed
        // rows 2, 5, 7 and row 7 equal to row 2, entry 0 is copied.
        SlotShortage repeated = out.shortages[static_cast<size_t>(at)];
        repeated.row = j;
        out.shortages.push_back(std::move(repeated));
    }
    return out;
}
