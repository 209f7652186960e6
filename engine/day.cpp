/*
 * Fills a day by walking kDayInputs, whose member pointers say which table and tick list each file
 * goes to.
 */
#include "engine/day.h"

#include <algorithm>

#include "core/path.h"

std::string LoadFailedMessage(const DayInput& input) {
    return std::string(input.fileName) + engine_texts::kLoadFailed;
}

bool DayLoad::Loaded() const {
    return std::all_of(statuses.begin(), statuses.end(), [](LoadStatus s) { return s == LoadStatus::kLoaded; });
}

DayLoad LoadDay(const std::string& folder, Day& day) {
    DayLoad load;
    for (size_t i = 0; i < kDayInputCount; ++i) {
        const DayInput& input = kDayInputs[i];
        // A failed load doesn't end the loop, so each file gets its own status.
        load.statuses[i] = LoadTable(JoinPath(folder, input.fileName).c_str(), day.*input.table);
        // Must follow LoadTable, whose row count sizes the ticks; the break table's null member
        // skips this.
        if (input.ticks)
            day.*input.ticks = EveryRowTicked(day.*input.table);
    }
    return load;
}

std::vector<char> EveryRowTicked(const Table& table) {
    return std::vector<char>(table.cells.Rows(), 1);
}
