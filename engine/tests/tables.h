#pragma once

#include <string>
#include <vector>

#include "core/matrix.h"
#include "engine/output.h"

// A table as test fixtures write it: column names and rows of cell texts.
struct TestTable {
    std::vector<std::string> header;
    TextMatrix cells;
};

TestTable MakeTable(std::vector<std::string> header, const std::vector<std::vector<std::string>>& rows);

// Every row of the result as texts, the time label first.
std::vector<std::vector<std::string>> RowsOf(const TextMatrix& cells);

// Runs the output command on three tables with the given ticks and returns what it gives.
OutputOutcome RunTables(const TestTable& aptitude,
                        const std::vector<char>& aptitudeTicks,
                        const TestTable& timeline,
                        const std::vector<char>& timelineTicks,
                        const TestTable& breaks);
