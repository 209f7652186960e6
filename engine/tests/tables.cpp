#include "engine/tests/tables.h"

OutputOutcome RunTables(const Table& aptitude,
                        const std::vector<char>& aptitudeTicks,
                        const Table& timeline,
                        const std::vector<char>& timelineTicks,
                        const Table& breaks) {
    return RunOutput(Day{aptitude, aptitudeTicks, timeline, timelineTicks, breaks});
}
