/*
 * Loads a day's three tables from one folder, keeping a separate status for each, and ticks whole
 * tables by their row counts.
 */
#include "engine/day.h"

#include "core/path.h"

DayLoad LoadDay(const std::string& folder, Day& day) {
    DayLoad load;
    load.aptitude = LoadTable(JoinPath(folder, kAptitudeFile).c_str(), day.aptitude);
    load.timeline = LoadTable(JoinPath(folder, kTimelineFile).c_str(), day.timeline);
    load.breaks = LoadTable(JoinPath(folder, kBreakFile).c_str(), day.breaks);
    // The tick lists take their length from the tables, so this must follow the loads.
    day.aptitudeTicks = EveryRowTicked(day.aptitude);
    day.timelineTicks = EveryRowTicked(day.timeline);
    return load;
}

std::vector<char> EveryRowTicked(const Table& table) {
    return std::vector<char>(table.cells.Rows(), 1);
}
