#include "engine/day_grid.h"

#include <algorithm>

#include "core/table.h"
#include "engine/cell_codes.h"
#include "engine/number.h"

namespace {

const char kWorkersMismatch[] = "技能表の名簿行数と、休憩表の名簿列数が一致しません。";
const char kTasksMismatch[] = "技能表の工程数と、タイムラインの工程数が一致しません。";
const char kSlotsMismatch[] = "休憩表の行数と、タイムラインの行数が一致しません。";
const char kNoWorkerTicked[] = "技能表にチェックが付いていません。";
const char kNoSlotTicked[] = "タイムラインにチェックが付いていません。";
const char kShortText[] = "人数不足";
const char kBreakText[] = "休憩";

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
    out.Resize(static_cast<uint32_t>(rows.size()), columns);
    for (uint32_t k = 0; k < rows.size(); ++k) {
        for (uint32_t c = 0; c < columns; ++c)
            out.SetAt(k, c, CellNumber(cells.At(static_cast<uint32_t>(rows[k]), c + 1)));
    }
}

// A ticked worker is free in a ticked slot exactly when the break cell is empty.
void Availability(const TextMatrix& breaks, const DayGrid& day, IntMatrix& out) {
    const uint32_t workers = static_cast<uint32_t>(day.tickedWorkers.size());
    out.Resize(static_cast<uint32_t>(day.tickedSlots.size()), workers);
    for (uint32_t j = 0; j < day.tickedSlots.size(); ++j) {
        const uint32_t row = static_cast<uint32_t>(day.tickedSlots[j]);
        for (uint32_t w = 0; w < workers; ++w) {
            const uint32_t column = static_cast<uint32_t>(day.tickedWorkers[w]) + 1;
            const bool free = column >= breaks.Columns() || breaks.At(row, column).empty();
            out.SetAt(j, w, free ? 0 : CELL_BREAK);
        }
    }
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

std::string_view FirstColumn(const TextMatrix& cells, int32_t row) {
    return cells.Columns() > 0 ? std::string_view(cells.At(static_cast<uint32_t>(row), 0)) : std::string_view();
}

void AppendCell(std::string& csv, std::string_view text, bool last) {
    csv.append(text);
    if (last)
        csv.append("\r\n", 2);
    else
        csv.push_back(',');
}

}  // namespace

// Checks come in a fixed order and the first that fails is the only message. `aptitude` is rebuilt
// before the timeline's ticks are looked at, so a run that stops there has already replaced it.
void PlanDayGrid(const OutputRequest& request, IntMatrix& aptitude, IntMatrix& required, DayGrid& day) {
    day.message = nullptr;
    day.failedRows.clear();
    const TextMatrix& aptitudeCells = request.aptitude.cells;
    const TextMatrix& timelineCells = request.timeline.cells;
    const TextMatrix& breakCells = request.breaks.cells;
    if (int64_t{aptitudeCells.Rows()} != int64_t{breakCells.Columns()} - 1) {
        day.message = kWorkersMismatch;
        return;
    }
    if (aptitudeCells.Columns() != timelineCells.Columns()) {
        day.message = kTasksMismatch;
        return;
    }
    if (breakCells.Rows() != timelineCells.Rows()) {
        day.message = kSlotsMismatch;
        return;
    }
    TickedRows(request.aptitudeTicks, aptitudeCells.Rows(), day.tickedWorkers);
    if (day.tickedWorkers.empty()) {
        day.message = kNoWorkerTicked;
        return;
    }
    RowNumbers(aptitudeCells, day.tickedWorkers, aptitude);
    TickedRows(request.timelineTicks, timelineCells.Rows(), day.tickedSlots);
    if (day.tickedSlots.empty()) {
        day.message = kNoSlotTicked;
        return;
    }
    RowNumbers(timelineCells, day.tickedSlots, required);
    Availability(breakCells, day, day.availability);

    const uint32_t workerCount = static_cast<uint32_t>(day.tickedWorkers.size());
    const uint32_t slotCount = static_cast<uint32_t>(day.tickedSlots.size());
    day.grid.Resize(slotCount, workerCount);
    // A time slot with the same free workers and head counts as an earlier one has its outcome.
    day.firstEqual = FirstEqualRows(required, day.availability);
    for (uint32_t j = 0; j < slotCount; ++j) {
        const uint32_t earlier = day.firstEqual[j];
        if (earlier != j) {
            for (uint32_t w = 0; w < workerCount; ++w)
                day.grid.SetAt(j, w, day.grid.At(earlier, w));
            if (std::binary_search(day.failedRows.begin(), day.failedRows.end(), earlier))
                day.failedRows.push_back(j);
            continue;
        }
        day.solver.Solve(aptitude, required, day.availability, j, day.outcome);
        WriteOutcome(day.outcome, day.availability, j, day.grid);
        if (day.outcome.verdict == SlotVerdict::kShortOfStaff)
            day.failedRows.push_back(j);
    }
}

std::string_view ResultCellText(int32_t code, const std::vector<std::string>& taskNames) {
    switch (code) {
        case CELL_FREE:
            return {};
        case CELL_SHORT:
            return kShortText;
        case CELL_BREAK:
            return kBreakText;
        default:
            // Index 0 of the aptitude header is the name column.
            return static_cast<size_t>(code) + 1 < taskNames.size() ? std::string_view(taskNames[size_t(code) + 1])
                                                                    : std::string_view();
    }
}

// The first column is never the last one (at least one worker is ticked). Task names and the two fixed
// texts are checked in either place of a line, so the grid itself need not be looked at.
bool ResultReadsBack(const OutputRequest& request, const DayGrid& day) {
    const auto both = [](std::string_view text) {
        return ReadsBackAsItself(text, false) && ReadsBackAsItself(text, true);
    };
    const size_t workers = day.tickedWorkers.size();
    for (size_t w = 0; w < workers; ++w) {
        if (!ReadsBackAsItself(FirstColumn(request.aptitude.cells, day.tickedWorkers[w]), w + 1 == workers))
            return false;
    }
    for (const int32_t row : day.tickedSlots) {
        if (!ReadsBackAsItself(FirstColumn(request.timeline.cells, row), false))
            return false;
    }
    const std::vector<std::string>& tasks = request.aptitude.header;
    return std::all_of(tasks.begin() + std::min<size_t>(1, tasks.size()), tasks.end(), both) && both(kShortText) &&
           both(kBreakText);
}

void AppendResultCsv(const OutputRequest& request, const DayGrid& day, std::string& csv) {
    const uint32_t workers = static_cast<uint32_t>(day.tickedWorkers.size());
    AppendCell(csv, {}, workers == 0);
    for (uint32_t w = 0; w < workers; ++w)
        AppendCell(csv, FirstColumn(request.aptitude.cells, day.tickedWorkers[w]), w + 1 == workers);
    for (uint32_t j = 0; j < day.tickedSlots.size(); ++j) {
        AppendCell(csv, FirstColumn(request.timeline.cells, day.tickedSlots[j]), workers == 0);
        for (uint32_t w = 0; w < workers; ++w)
            AppendCell(csv, ResultCellText(day.grid.At(j, w), request.aptitude.header), w + 1 == workers);
    }
}
