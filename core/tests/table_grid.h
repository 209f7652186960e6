/*
 * Converts between nested lists and a TextMatrix, so that tests can write cells as literals and
 * compare whole tables at once.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/matrix.h"

// Tables written as nested lists in test cases, and back.
using Names = std::vector<std::string>;
using Grid = std::vector<std::vector<std::string>>;

// No row of grid may be longer than columns; the cells that a shorter row lacks stay as Resize
// made them.
inline TextMatrix MatrixOf(uint32_t columns, const Grid& grid) {
    TextMatrix cells;
    cells.Resize(static_cast<uint32_t>(grid.size()), columns);
    for (uint32_t r = 0; r < grid.size(); ++r)
        for (uint32_t c = 0; c < grid[r].size(); ++c)
            cells.SetAt(r, c, grid[r][c]);
    return cells;
}

inline Grid GridOf(const TextMatrix& cells) {
    Grid grid(cells.Rows(), std::vector<std::string>(cells.Columns()));
    for (uint32_t r = 0; r < cells.Rows(); ++r)
        for (uint32_t c = 0; c < cells.Columns(); ++c)
            cells.GetAt(r, c, grid[r][c]);
    return grid;
}
