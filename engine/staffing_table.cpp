/*
 * Lays out the suggested staffing of a plan's short slots twice: as a table of texts and as a
 * matrix of colour codes. Both walk kColumns through ForEachCell, so a cell's text and its colour
 * land at the same row and column. The worker codes behind a row come from StaffingCodes, worked
 * out once per short slot and lent to the column functions through StaffingRow.
 */
#include "engine/staffing_table.h"

#include "engine/cell_codes.h"
#include "engine/texts.h"

namespace {

using namespace engine_texts;

std::string OpenText(const StaffingRow& row, uint32_t) {
    std::string text;
    bool first = true;
    // `first` turns false only once a task is written, so a skipped task leaves no stray
    // separator: open counts 0, 1, 2 give two entries with one separator between them.
    for (const TaskStaffing& entry : row.shortage.staffing) {
        if (entry.open <= 0)
            continue;
        if (!first)
            text += kListSeparator;
        first = false;
        text += std::string(row.plan.TaskName(entry.task)) + " " + std::to_string(entry.open);
    }
    return text;
}

// ColumnCount, ForEachCell and the header loop of BuildStaffingTable each widen the entry without
// a heading to one column per worker. They must agree, or cells fall under the wrong heading or
// outside the matrix.
constexpr StaffingColumn kColumns[] = {
    {kTimeHeading, [](const StaffingRow& row, uint32_t) { return std::string(row.plan.SlotLabel(row.shortage.row)); },
     [](const StaffingRow&, uint32_t) { return CELL_SHORT; }},
    {nullptr,
     [](const StaffingRow& row, uint32_t w) {
         const int32_t code = row.workerCodes[w];
         // Codes from 0 up are task indices; a negative code other than CELL_BREAK gives an empty
         // cell.
         return code == CELL_BREAK ? std::string(kOnBreak) : code >= 0 ? std::string(row.plan.TaskName(code)) : "";
     },
     [](const StaffingRow& row, uint32_t w) { return row.workerCodes[w]; }},
    {kVacancy, OpenText,
     [](const StaffingRow& row, uint32_t) {
         // The same test as in OpenText, so the cell is coloured short exactly when it has text.
         for (const TaskStaffing& entry : row.shortage.staffing) {
             if (entry.open > 0)
                 return CELL_SHORT;
         }
         return CELL_FREE;
     }},
};

uint32_t ColumnCount(const Plan& plan) {
    uint32_t columns = 0;
    for (const StaffingColumn& column : kColumns)
        columns += column.heading ? 1 : plan.codes.Columns();
    return columns;
}

// Calls `cell(row, column, column's entry, the row, worker position)` for every cell, left to right.
template <typename Cell>
void ForEachCell(const Plan& plan, Cell cell) {
    const uint32_t workers = plan.codes.Columns();
    for (uint32_t r = 0; r < plan.Shortages().size(); ++r) {
        const SlotShortage& shortage = plan.Shortages()[r];
        const std::vector<int32_t> codes = StaffingCodes(plan, shortage);
        // `row` only refers to `codes`, which ends with this pass, so `cell` must not keep it.
        const StaffingRow row{plan, shortage, codes};
        uint32_t c = 0;
        for (const StaffingColumn& column : kColumns) {
            // `c` runs on across entries while `w` restarts: with three workers the label is
            // column 0, the workers 1 to 3 and the vacancy 4.
            for (uint32_t w = 0; w < (column.heading ? 1 : workers); ++w)
                cell(r, c++, column, row, w);
        }
    }
}

}  // namespace

// Written in layers, the later one winning: breaks, then suggested tasks, then pins. A pin
// therefore replaces even a break.
std::vector<int32_t> StaffingCodes(const Plan& plan, const SlotShortage& shortage) {
    const uint32_t workers = plan.codes.Columns();
    std::vector<int32_t> codes(workers, CELL_FREE);
    for (uint32_t w = 0; w < workers; ++w) {
        if (shortage.row < plan.codes.Rows() && plan.codes.At(shortage.row, w) == CELL_BREAK)
            codes[w] = CELL_BREAK;
    }
    for (const TaskStaffing& entry : shortage.staffing) {
        for (const int32_t w : entry.workers) {
            // Skips a position outside the workers, negative ones included, which would write past
            // `codes`.
            if (w >= 0 && static_cast<uint32_t>(w) < workers)
                codes[static_cast<size_t>(w)] = entry.task;
        }
    }
    for (uint32_t w = 0; w < workers; ++w) {
        const int32_t pin = plan.PinAt(shortage.row, w);
        if (pin != kNoPin)
            codes[w] = pin;
    }
    return codes;
}

std::span<const StaffingColumn> StaffingColumns() {
    return kColumns;
}

Table BuildStaffingTable(const Plan& plan) {
    Table table;
    for (const StaffingColumn& column : kColumns) {
        if (column.heading) {
            table.header.emplace_back(column.heading);
            continue;
        }
        for (uint32_t w = 0; w < plan.codes.Columns(); ++w)
            table.header.emplace_back(plan.WorkerName(w));
    }
    table.cells.Resize(static_cast<uint32_t>(plan.Shortages().size()), ColumnCount(plan));
    ForEachCell(plan, [&](uint32_t r, uint32_t c, const StaffingColumn& column, const StaffingRow& row, uint32_t w) {
        table.cells.SetAt(r, c, column.text(row, w));
    });
    return table;
}

IntMatrix StaffingColourCodes(const Plan& plan) {
    IntMatrix codes;
    codes.Resize(static_cast<uint32_t>(plan.Shortages().size()), ColumnCount(plan));
    ForEachCell(plan, [&](uint32_t r, uint32_t c, const StaffingColumn& column, const StaffingRow& row, uint32_t w) {
        codes.SetAt(r, c, column.colour(row, w));
    });
    return codes;
}
