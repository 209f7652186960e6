#include "engine/tests/tables.h"

OutputOutcome RunTables(const TestTable& aptitude,
                        const std::vector<char>& aptitudeTicks,
                        const TestTable& timeline,
                        const std::vector<char>& timelineTicks,
                        const TestTable& breaks) {
    const OutputRequest request{
        {aptitude.header, aptitude.cells}, aptitudeTicks, {timeline.header, timeline.cells}, timelineTicks,
        {breaks.header, breaks.cells},
    };
    IntMatrix aptitudeLevels;
    IntMatrix required;
    return RunOutput(request, aptitudeLevels, required);
}
