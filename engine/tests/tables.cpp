#include "engine/tests/tables.h"

TestTable MakeTable(std::vector<std::string> header, const std::vector<std::vector<std::string>>& rows) {
    TestTable table;
    const uint32_t columns = static_cast<uint32_t>(header.size());
    table.header = std::move(header);
    table.cells.Resize(static_cast<uint32_t>(rows.size()), columns);
    for (uint32_t r = 0; r < rows.size(); ++r) {
        for (uint32_t c = 0; c < rows[r].size(); ++c)
            table.cells.SetAt(r, c, rows[r][c]);
    }
    return table;
}

std::vector<std::vector<std::string>> RowsOf(const TextMatrix& cells) {
    std::vector<std::vector<std::string>> rows(cells.Rows());
    for (uint32_t r = 0; r < cells.Rows(); ++r) {
        for (uint32_t c = 0; c < cells.Columns(); ++c)
            rows[r].emplace_back(cells.At(r, c));
    }
    return rows;
}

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
