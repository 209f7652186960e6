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

OutputOutcome RunOutput(const OutputRequest& request, IntMatrix& aptitude, IntMatrix& required) {
    DayGrid day;
    PlanDayGrid(request, aptitude, required, day);
    return OutcomeOfDay(request, day, aptitude, required);
}

OutputOutcome OutcomeOfDay(const OutputRequest& request,
                           const DayGrid& day,
                           const IntMatrix& aptitude,
                           const IntMatrix& required) {
    OutputOutcome out;
    out.message = day.message;
    if (out.message)
        return out;
    const uint32_t workerCount = static_cast<uint32_t>(day.tickedWorkers.size());
    const uint32_t slotCount = static_cast<uint32_t>(day.tickedSlots.size());
    out.failedRows = day.failedRows;
    out.header.push_back("");
    for (const int32_t row : day.tickedWorkers)
        out.header.push_back(FirstColumn(request.aptitude.cells, row));
    out.cells.Resize(slotCount, workerCount + 1);
    for (uint32_t j = 0; j < slotCount; ++j) {
        out.cells.SetAt(j, 0, FirstColumn(request.timeline.cells, day.tickedSlots[j]));
        for (uint32_t w = 0; w < workerCount; ++w)
            out.cells.SetAt(j, w + 1, ResultCellText(day.grid.At(j, w), request.aptitude.header));
    }
    for (const uint32_t j : out.failedRows) {
        const uint32_t earlier = day.firstEqual[j];
        if (earlier == j) {
            out.shortages.push_back(ExplainShortage(aptitude, required, day.availability, j));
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
