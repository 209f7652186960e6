#include "engine/day_grid.h"

#include <algorithm>
#include <cstring>

#include "core/table_check.h"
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
void Availability(const TextMatrix& breaks, const DayGrid& day, IntMatrix& out) {
    const uint32_t workers = static_cast<uint32_t>(day.workerRows.size());
    out.ResizeForOverwrite(static_cast<uint32_t>(day.slotRows.size()), workers);
    for (uint32_t j = 0; j < day.slotRows.size(); ++j) {
        const uint32_t row = static_cast<uint32_t>(day.slotRows[j]);
        int32_t* const marks = out.Row(j);
        for (uint32_t w = 0; w < workers; ++w) {
            const uint32_t column = static_cast<uint32_t>(day.workerRows[w]) + 1;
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

// The index of a code's text in the list that ResultCellText fills from CELL_BREAK on; a task without a
// name reads as a free cell, empty.
size_t TextIndex(int32_t code, size_t texts) {
    const size_t index = static_cast<size_t>(int64_t{code} - CELL_BREAK);
    return index < texts ? index : static_cast<size_t>(CELL_FREE - CELL_BREAK);
}

// The result rows with each cell one fixed-size copy of its text and comma from a table of 16-byte
// pieces, the last cell's comma then turned into the line end. The string grows by the rows' bound at
// the longest text, and one piece more for the last copy. False, with nothing written, when a text is
// too long for a piece.
bool AppendRowsByPieces(const Day& day,
                        const DayGrid& plan,
                        const std::vector<std::string_view>& texts,
                        uint32_t first,
                        uint32_t end,
                        std::string& csv) {
    constexpr size_t kPiece = 16;
    const uint32_t workers = static_cast<uint32_t>(plan.workerRows.size());
    if (workers == 0)
        return false;
    std::vector<char> pieces(texts.size() * kPiece);
    std::vector<uint8_t> lengths(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].size() + 1 > kPiece)
            return false;
        std::copy(texts[i].begin(), texts[i].end(), pieces.begin() + static_cast<ptrdiff_t>(i * kPiece));
        pieces[i * kPiece + texts[i].size()] = ',';
        lengths[i] = static_cast<uint8_t>(texts[i].size() + 1);
    }
    const size_t used = csv.size();
    const size_t longest = *std::max_element(lengths.begin(), lengths.end());
    size_t bound = used + kPiece;
    for (uint32_t j = first; j < end; ++j)
        bound += FirstColumn(day.timeline.cells, plan.slotRows[j]).size() + 2 + size_t{workers} * longest;
    csv.resize(bound);
    char* out = csv.data() + used;
    for (uint32_t j = first; j < end; ++j) {
        const std::string_view label = FirstColumn(day.timeline.cells, plan.slotRows[j]);
        out = std::copy(label.begin(), label.end(), out);
        *out++ = ',';
        const int32_t* const codes = plan.grid.Row(j);
        for (uint32_t w = 0; w < workers; ++w) {
            const size_t index = TextIndex(codes[w], texts.size());
            std::memcpy(out, pieces.data() + index * kPiece, kPiece);
            out += lengths[index];
        }
        out[-1] = '\r';
        *out++ = '\n';
    }
    csv.resize(static_cast<size_t>(out - csv.data()));
    return true;
}

}  // namespace

// Checks come in a fixed order and the first that fails is the only message. The levels are built
// before the timeline's ticks are looked at, so a run that stops there has them.
void PlanDayGrid(const Day& day, DayGrid& plan, PlanMode mode) {
    plan.message = nullptr;
    plan.levelsBuilt = false;
    plan.requiredBuilt = false;
    plan.failedRows.clear();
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

    const uint32_t workerCount = static_cast<uint32_t>(plan.workerRows.size());
    const uint32_t slotCount = static_cast<uint32_t>(plan.slotRows.size());
    plan.grid.ResizeForOverwrite(slotCount, workerCount);
    // A time slot with the same free workers and head counts as an earlier one has its outcome.
    plan.firstEqual = FirstEqualRows({plan.levels, plan.required, plan.availability});
    if (mode == PlanMode::kContinuity) {
        PlanWithContinuity({plan.levels, plan.required, plan.availability}, plan.grid, plan.failedRows);
        return;
    }
    for (uint32_t j = 0; j < slotCount; ++j) {
        const uint32_t earlier = plan.firstEqual[j];
        if (earlier != j) {
            std::copy_n(plan.grid.Row(earlier), workerCount, plan.grid.Row(j));
            if (std::binary_search(plan.failedRows.begin(), plan.failedRows.end(), earlier))
                plan.failedRows.push_back(j);
            continue;
        }
        plan.solver.Solve({plan.levels, plan.required, plan.availability}, j, plan.outcome);
        WriteOutcome(plan.outcome, plan.availability, j, plan.grid);
        if (plan.outcome.verdict == SlotVerdict::kShortOfStaff)
            plan.failedRows.push_back(j);
    }
}

std::string_view ResultCellText(int32_t code, const std::vector<std::string>& taskNames) {
    switch (code) {
        case CELL_FREE:
            return {};
        case CELL_SHORT:
            return kShortOfStaff;
        case CELL_BREAK:
            return kOnBreak;
        default:
            // Index 0 of the aptitude header is the name column.
            return static_cast<size_t>(code) + 1 < taskNames.size() ? std::string_view(taskNames[size_t(code) + 1])
                                                                    : std::string_view();
    }
}

// The first column is never the last one (at least one worker is ticked). Task names and the two fixed
// texts are checked in either place of a line, so the grid itself need not be looked at.
bool ResultReadsBack(const Day& day, const DayGrid& plan) {
    const auto both = [](std::string_view text) {
        return ReadsBackAsItself(text, false) && ReadsBackAsItself(text, true);
    };
    const size_t workers = plan.workerRows.size();
    for (size_t w = 0; w < workers; ++w) {
        if (!ReadsBackAsItself(FirstColumn(day.aptitude.cells, plan.workerRows[w]), w + 1 == workers))
            return false;
    }
    for (const int32_t row : plan.slotRows) {
        if (!ReadsBackAsItself(FirstColumn(day.timeline.cells, row), false))
            return false;
    }
    const std::vector<std::string>& tasks = day.aptitude.header;
    return std::all_of(tasks.begin() + std::min<size_t>(1, tasks.size()), tasks.end(), both) && both(kShortOfStaff) &&
           both(kOnBreak);
}

void AppendResultHeader(const Day& day, const DayGrid& plan, std::string& csv) {
    const uint32_t workers = static_cast<uint32_t>(plan.workerRows.size());
    AppendCell(csv, {}, workers == 0);
    for (uint32_t w = 0; w < workers; ++w)
        AppendCell(csv, FirstColumn(day.aptitude.cells, plan.workerRows[w]), w + 1 == workers);
}

void AppendResultRows(const Day& day, const DayGrid& plan, uint32_t first, uint32_t end, std::string& csv) {
    const uint32_t workers = static_cast<uint32_t>(plan.workerRows.size());
    end = std::min<uint32_t>(end, static_cast<uint32_t>(plan.slotRows.size()));
    // Every cell code's text, looked up by code + 3: the fixed texts, then the tasks.
    const std::vector<std::string>& taskNames = day.aptitude.header;
    std::vector<std::string_view> texts;
    for (int32_t code = CELL_BREAK; code < static_cast<int32_t>(std::max<size_t>(taskNames.size(), 1)) - 1; ++code)
        texts.push_back(ResultCellText(code, taskNames));
    if (AppendRowsByPieces(day, plan, texts, first, end, csv))
        return;
    for (uint32_t j = first; j < end; ++j) {
        AppendCell(csv, FirstColumn(day.timeline.cells, plan.slotRows[j]), workers == 0);
        for (uint32_t w = 0; w < workers; ++w)
            AppendCell(csv, texts[TextIndex(plan.grid.At(j, w), texts.size())], w + 1 == workers);
    }
}
