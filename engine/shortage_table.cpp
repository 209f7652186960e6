/*
 * Turns a plan's shortages into a table of text and a matching matrix of colour codes, one row per
 * bottleneck. The column list drives both: each entry holds the functions that make a cell's text
 * and colour, and BreakdownColumns hands the same list out together with its JSON keys and values.
 * Both builders walk the shortages and their groups in the same order, so cell (r, c) of one
 * belongs to cell (r, c) of the other. Nothing is kept between calls; the plan is only read.
 */
#include "engine/shortage_table.h"

#include <iterator>
#include <string>

#include "engine/cell_codes.h"
#include "engine/texts.h"

namespace {

using namespace engine_texts;
using Kind = BreakdownValue::Kind;

// The count comes first, so an empty list still shows 0, without the brackets for names.
std::string CountWithNames(const Plan& plan, const std::vector<int32_t>& workers) {
    std::string text = std::to_string(workers.size()) + kPeople;
    if (!workers.empty())
        text += kNamesOpen + JoinNames(plan, workers, Kind::kWorkers) + kNamesClose;
    return text;
}

// Lists one entry per filled position, then the open ones of the same task. With two workers and
// open at 3, a task gives three entries: one for each worker and one vacancy entry carrying the
// number 3. With open at 0 it gives the workers alone.
std::string StaffingText(const Plan& plan, const std::vector<TaskStaffing>& staffing) {
    std::string text;
    const auto append = [&text](const std::string& position) {
        if (!text.empty())
            text += kListSeparator;
        text += position;
    };
    for (const TaskStaffing& entry : staffing) {
        const std::string task(plan.TaskName(entry.task));
        for (const int32_t w : entry.workers)
            append(task + kTaskOf + std::string(plan.WorkerName(static_cast<uint32_t>(w))));
        // A huge head count leaves as many positions open; one entry with the number stands for them.
        if (entry.open == 1)
            append(task + kTaskOf + kVacancy);
        else if (entry.open > 1)
            append(task + kTaskOf + kVacancy + kTimes + std::to_string(entry.open));
    }
    return text;
}

// For columns without a colour rule of their own; the unused parameter is there to fit the colour
// function pointer.
int32_t Plain(const BreakdownRow&) {
    return CELL_FREE;
}

// The order here is the order on screen, and the table's width follows from the list's length. The
// lambdas become plain function pointers, so they cannot capture and must take everything from
// their argument. Code that walks the columns for JSON has to test the key or value for null
// before using it.
constexpr BreakdownColumn kColumns[] = {
    {kTimeHeading, [](const BreakdownRow& row) { return std::string(row.plan.SlotLabel(row.shortage.row)); },
     [](const BreakdownRow&) { return CELL_SHORT; }, nullptr, nullptr},
    {"作業", [](const BreakdownRow& row) { return JoinNames(row.plan, row.group.tasks, Kind::kTasks); },
     // A bottleneck of one task takes that task's colour.
     [](const BreakdownRow& row) { return row.group.tasks.size() == 1 ? row.group.tasks[0] : CELL_FREE; }, "tasks",
     [](const ShortGroup& g) {
         // Points at the group's own list instead of copying it, so the value must not outlive the
         // group.
         return BreakdownValue{Kind::kTasks, 0, &g.tasks};
     }},
    {"必要人数", [](const BreakdownRow& row) { return std::to_string(row.group.positions); }, Plain, "positions",
     [](const ShortGroup& g) {
         return BreakdownValue{Kind::kNumber, g.positions, nullptr};
     }},
    {"対応可能な空き", [](const BreakdownRow& row) { return CountWithNames(row.plan, row.group.freeAble); }, Plain,
     "freeAble",
     [](const ShortGroup& g) {
         return BreakdownValue{Kind::kWorkers, 0, &g.freeAble};
     }},
    {"不足", [](const BreakdownRow& row) { return std::to_string(row.group.missing); }, Plain, "missing",
     [](const ShortGroup& g) {
         return BreakdownValue{Kind::kNumber, g.missing, nullptr};
     }},
    {"休憩中で対応可能",
     [](const BreakdownRow& row) { return JoinNames(row.plan, row.group.onBreakAble, Kind::kWorkers); }, Plain,
     "onBreakAble",
     [](const ShortGroup& g) {
         return BreakdownValue{Kind::kWorkers, 0, &g.onBreakAble};
     }},
    {"技能1で空き",
     [](const BreakdownRow& row) { return JoinNames(row.plan, row.group.unskilledFree, Kind::kWorkers); }, Plain,
     "unskilledFree",
     [](const ShortGroup& g) {
         return BreakdownValue{Kind::kWorkers, 0, &g.unskilledFree};
     }},
    {"配置案", [](const BreakdownRow& row) { return StaffingText(row.plan, row.shortage.staffing); }, Plain, nullptr,
     nullptr},
};

}  // namespace

std::span<const BreakdownColumn> BreakdownColumns() {
    return kColumns;
}

// The separator goes between items, not after a non-empty text.
std::string JoinNames(const Plan& plan, const std::vector<int32_t>& items, BreakdownValue::Kind kind) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += kListSeparator;
        // Any kind but kTasks is read as worker positions.
        text += kind == Kind::kTasks ? plan.TaskName(items[i]) : plan.WorkerName(static_cast<uint32_t>(items[i]));
    }
    return text;
}

Table BuildShortageTable(const Plan& plan) {
    Table table;
    for (const BreakdownColumn& column : kColumns)
        table.header.emplace_back(column.heading);
    // The rows are counted first so that the cells are sized once; a shortage without groups adds
    // none.
    uint32_t rows = 0;
    for (const SlotShortage& shortage : plan.Shortages())
        rows += static_cast<uint32_t>(shortage.groups.size());
    table.cells.Resize(rows, static_cast<uint32_t>(std::size(kColumns)));
    uint32_t r = 0;
    for (const SlotShortage& shortage : plan.Shortages()) {
        for (const ShortGroup& group : shortage.groups) {
            // Slot label and staffing belong to the shortage, so a slot with two bottlenecks
            // repeats them in both rows.
            const BreakdownRow row{plan, shortage, group};
            for (uint32_t c = 0; c < std::size(kColumns); ++c)
                table.cells.SetAt(r, c, kColumns[c].text(row));
            ++r;
        }
    }
    return table;
}

// Covers the cells only: row 0 here is the first bottleneck, not the header. A change to the row
// order or count in BuildShortageTable has to be made here too, or colours land on the wrong rows.
IntMatrix ShortageColourCodes(const Plan& plan) {
    uint32_t rows = 0;
    for (const SlotShortage& shortage : plan.Shortages())
        rows += static_cast<uint32_t>(shortage.groups.size());
    IntMatrix codes;
    codes.Resize(rows, static_cast<uint32_t>(std::size(kColumns)));
    uint32_t r = 0;
    for (const SlotShortage& shortage : plan.Shortages()) {
        for (const ShortGroup& group : shortage.groups) {
            const BreakdownRow row{plan, shortage, group};
            for (uint32_t c = 0; c < std::size(kColumns); ++c)
                codes.SetAt(r, c, kColumns[c].colour(row));
            ++r;
        }
    }
    return codes;
}
