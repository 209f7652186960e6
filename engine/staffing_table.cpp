#include "engine/staffing_table.h"

#include "engine/cell_codes.h"
#include "engine/texts.h"

namespace {

std::string NameAt(const std::vector<std::string>& names, size_t index) {
    return index < names.size() ? names[index] : "";
}

// Each worker's code in the short slot's staffing: the task given, CELL_BREAK or CELL_FREE.
std::vector<int32_t> WorkerCodes(const OutputOutcome& outcome, const SlotShortage& shortage) {
    const uint32_t workers = outcome.codes.Columns();
    std::vector<int32_t> codes(workers, CELL_FREE);
    for (uint32_t w = 0; w < workers; ++w) {
        if (shortage.row < outcome.codes.Rows() && outcome.codes.At(shortage.row, w) == CELL_BREAK)
            codes[w] = CELL_BREAK;
    }
    for (const TaskStaffing& entry : shortage.staffing) {
        for (const int32_t w : entry.workers) {
            if (w >= 0 && static_cast<uint32_t>(w) < workers)
                codes[static_cast<size_t>(w)] = entry.task;
        }
    }
    return codes;
}

std::string OpenText(const SlotShortage& shortage, const std::vector<std::string>& taskNames) {
    std::string text;
    bool first = true;
    for (const TaskStaffing& entry : shortage.staffing) {
        if (entry.open <= 0)
            continue;
        if (!first)
            text += engine_texts::kListSeparator;
        first = false;
        text += NameAt(taskNames, static_cast<size_t>(entry.task) + 1) + " " + std::to_string(entry.open);
    }
    return text;
}

}  // namespace

Table BuildStaffingTable(const OutputOutcome& outcome, const std::vector<std::string>& taskNames) {
    Table table;
    table.header.push_back(engine_texts::kSlotHeading);
    for (size_t w = 1; w < outcome.result.header.size(); ++w)
        table.header.push_back(outcome.result.header[w]);
    table.header.push_back(engine_texts::kVacancy);
    const auto columns = static_cast<uint32_t>(table.header.size());
    table.cells.Resize(static_cast<uint32_t>(outcome.shortages.size()), columns);
    for (uint32_t r = 0; r < outcome.shortages.size(); ++r) {
        const SlotShortage& shortage = outcome.shortages[r];
        std::string time;
        outcome.result.cells.GetAt(shortage.row, 0, time);
        table.cells.SetAt(r, 0, time);
        const std::vector<int32_t> codes = WorkerCodes(outcome, shortage);
        for (uint32_t w = 0; w < codes.size(); ++w) {
            const int32_t code = codes[w];
            table.cells.SetAt(r, w + 1,
                              code == CELL_BREAK ? std::string(engine_texts::kOnBreak)
                              : code >= 0        ? NameAt(taskNames, static_cast<size_t>(code) + 1)
                                                 : std::string());
        }
        table.cells.SetAt(r, columns - 1, OpenText(shortage, taskNames));
    }
    return table;
}

IntMatrix StaffingColourCodes(const OutputOutcome& outcome) {
    const uint32_t columns = outcome.codes.Columns() + 2;
    IntMatrix codes;
    codes.Resize(static_cast<uint32_t>(outcome.shortages.size()), columns);
    for (uint32_t r = 0; r < outcome.shortages.size(); ++r) {
        const SlotShortage& shortage = outcome.shortages[r];
        codes.SetAt(r, 0, CELL_SHORT);
        const std::vector<int32_t> workers = WorkerCodes(outcome, shortage);
        for (uint32_t w = 0; w < workers.size(); ++w)
            codes.SetAt(r, w + 1, workers[w]);
        bool open = false;
        for (const TaskStaffing& entry : shortage.staffing)
            open = open || entry.open > 0;
        codes.SetAt(r, columns - 1, open ? CELL_SHORT : CELL_FREE);
    }
    return codes;
}
