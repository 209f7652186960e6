#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/matrix.h"
#include "core/table.h"

// Tables written as nested lists in test cases, and back.
//   const TextMatrix cells = MatrixOf(2, {{"9:00", "A"}, {"10:00"}});
// A row shorter than the matrix leaves its last cells empty (zero for numbers).
using Names = std::vector<std::string>;
using Grid = std::vector<std::vector<std::string>>;
using IntGrid = std::vector<std::vector<int32_t>>;

TextMatrix MatrixOf(uint32_t columns, const Grid& grid);
// As wide as the first row.
TextMatrix MatrixOf(const Grid& grid);
IntMatrix IntMatrixOf(uint32_t columns, const IntGrid& grid);
IntMatrix IntMatrixOf(const IntGrid& grid);

// Every cell's text, row by row.
Grid GridOf(const TextMatrix& cells);
// Every cell's number, row by row.
IntGrid IntGridOf(const IntMatrix& cells);

// A table as test fixtures write it: column names and rows of cell texts, as wide as the names.
Table MakeTable(Names header, const Grid& rows);
