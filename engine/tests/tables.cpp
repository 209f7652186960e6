/*
 * Turns three tables and their ticks into a day, plans it and derives the result table from the
 * plan.
 */
#include "engine/tests/tables.h"

#include <utility>

Day DayOf(const Table& aptitude,
          const std::vector<char>& aptitudeTicks,
          const Table& timeline,
          const std::vector<char>& timelineTicks,
          const Table& breaks) {
    return Day{aptitude, aptitudeTicks, timeline, timelineTicks, breaks, Table(), false};
}

// The members are built in the header's order; the plan reads the member day because planned is
// already moved from.
TablesRun::TablesRun(Day planned, PlanMode mode)
    : day(std::move(planned)), plan(PlanDay(day, mode)), result(ResultTable(plan)) {}

TablesRun RunTables(const Table& aptitude,
                    const std::vector<char>& aptitudeTicks,
                    const Table& timeline,
                    const std::vector<char>& timelineTicks,
                    const Table& breaks) {
    return TablesRun(DayOf(aptitude, aptitudeTicks, timeline, timelineTicks, breaks));
}
