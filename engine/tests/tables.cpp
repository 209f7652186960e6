/*
 * Packs three tables and their ticks into the engine's Day and runs the output command on it.
 */
#include "engine/tests/tables.h"

Day DayOf(const Table& aptitude,
          const std::vector<char>& aptitudeTicks,
          const Table& timeline,
          const std::vector<char>& timelineTicks,
          const Table& breaks) {
    // The braces fill Day by position, and swapping the two ticked tables would still compile.
    return Day{aptitude, aptitudeTicks, timeline, timelineTicks, breaks};
}

OutputOutcome RunTables(const Table& aptitude,
                        const std::vector<char>& aptitudeTicks,
                        const Table& timeline,
                        const std::vector<char>& timelineTicks,
                        const Table& breaks) {
    return RunOutput(DayOf(aptitude, aptitudeTicks, timeline, timelineTicks, breaks));
}
