#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/matrix.h"

// A number cell that reads as 0 although it holds a digit: a full-width digit typed with the input
// method on, a digit after a unit or a full-width space. The plan then treats the worker as unable or
// the slot as needing nobody, as the tables' rules say; the user is told, and nothing else changes.
struct CellWarning {
    std::string table;    // the table's file name: tekisei.csv or timeline.csv
    uint32_t row = 0;     // data row, counted from 1 as the options count
    uint32_t column = 0;  // counted from 1, the name or label column being 1
    std::string text;     // the cell, code page 932
};

// A table may hold millions of such cells: only the first are kept, as many as the JSON lists, and the
// rest are counted, so that a run takes time with the size of its tables and never with its warnings.
inline constexpr size_t kListedWarnings = 1000;  // the JSON's list, over all tables
inline constexpr size_t kWarningLines = 20;      // lines per table on standard error, then the rest's number

// One table's warnings: the first ones in row order, and the number of all of them.
struct TableWarnings {
    std::vector<CellWarning> first;
    uint64_t count = 0;
};

// The ticked rows' number cells (every column after the first) of one table, in row order; at most
// `keep` of them become entries.
void FindZeroReadings(const char* table,
                      const TextMatrix& cells,
                      const std::vector<char>& ticks,
                      size_t keep,
                      TableWarnings& found);

// The warning as a UTF-8 line for standard error, without the program's prefix; `typedPath` names the
// table as the user gave it.
std::string DescribeWarning(const CellWarning& warning, const std::string& typedPath);
// The line after a table's first warnings: how many more there are.
std::string DescribeMoreWarnings(uint64_t more, const std::string& typedPath);
