#include "engine/shortage_table.h"

#include <iterator>
#include <string>

#include "engine/texts.h"

namespace {

using namespace engine_texts;

std::string NameAt(const std::vector<std::string>& names, size_t index) {
    return index < names.size() ? names[index] : "";
}

// Column 0 of `names` is not a task or a worker, so index i names task or worker position i - 1.
// The separator goes between items, not after a non-empty text: an empty name keeps its place.
std::string JoinNames(const std::vector<int32_t>& items, const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += kListSeparator;
        text += NameAt(names, static_cast<size_t>(items[i]) + 1);
    }
    return text;
}

std::string CountWithNames(const std::vector<int32_t>& workers, const std::vector<std::string>& workerNames) {
    std::string text = std::to_string(workers.size()) + kPeople;
    if (!workers.empty())
        text += kNamesOpen + JoinNames(workers, workerNames) + kNamesClose;
    return text;
}

std::string StaffingText(const std::vector<TaskStaffing>& staffing,
                         const std::vector<std::string>& taskNames,
                         const std::vector<std::string>& workerNames) {
    std::string text;
    const auto append = [&text](const std::string& position) {
        if (!text.empty())
            text += kListSeparator;
        text += position;
    };
    for (const TaskStaffing& entry : staffing) {
        const std::string task = NameAt(taskNames, static_cast<size_t>(entry.task) + 1);
        for (const int32_t w : entry.workers)
            append(task + kTaskOf + NameAt(workerNames, static_cast<size_t>(w) + 1));
        // A huge head count leaves as many positions open; one entry with the number stands for them.
        if (entry.open == 1)
            append(task + kTaskOf + kVacancy);
        else if (entry.open > 1)
            append(task + kTaskOf + kVacancy + kTimes + std::to_string(entry.open));
    }
    return text;
}

// Position 0 names no worker, as in the result's header; worker position w is at index w + 1.
std::vector<std::string> WorkerNames(const OutputOutcome& outcome, const Day& day) {
    std::vector<std::string> names{""};
    for (const int32_t row : outcome.workerRows)
        names.emplace_back(TableView(day.aptitude).Cell(static_cast<uint32_t>(row), 0));
    return names;
}

}  // namespace

// Names and time labels come from the day's tables, through the rows that the run took.
Table BuildShortageTable(const OutputOutcome& outcome, const Day& day) {
    const std::vector<std::string>& taskNames = day.aptitude.header;
    Table table;
    table.header.assign(std::begin(kBreakdownColumns), std::end(kBreakdownColumns));
    uint32_t rows = 0;
    for (const SlotShortage& shortage : outcome.shortages)
        rows += static_cast<uint32_t>(shortage.groups.size());
    table.cells.Resize(rows, static_cast<uint32_t>(table.header.size()));
    const std::vector<std::string> workerNames = WorkerNames(outcome, day);
    uint32_t r = 0;
    for (const SlotShortage& shortage : outcome.shortages) {
        const std::string time(TableView(day.timeline).Cell(static_cast<uint32_t>(outcome.slotRows[shortage.row]), 0));
        const std::string staffing = StaffingText(shortage.staffing, taskNames, workerNames);
        for (const ShortGroup& group : shortage.groups) {
            const std::string texts[] = {
                time,
                JoinNames(group.tasks, taskNames),
                std::to_string(group.positions),
                CountWithNames(group.freeAble, workerNames),
                std::to_string(group.missing),
                JoinNames(group.onBreakAble, workerNames),
                JoinNames(group.unskilledFree, workerNames),
                staffing,
            };
            for (uint32_t c = 0; c < table.cells.Columns(); ++c)
                table.cells.SetAt(r, c, texts[c]);
            ++r;
        }
    }
    return table;
}
