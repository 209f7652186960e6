/*
 * Converts between nested lists and the engine's matrices, so that tests can write input and
 * compare results as plain literals. Filled does the work for text and numbers alike; the
 * overloads without a column count take it from the first row.
 */
#include "test_support/text_tables.h"

#include <utility>

namespace {

// No row may be longer than `columns`, because each is copied to its own length.
template <typename T, typename Rows>
CMatrix<T> Filled(uint32_t columns, const Rows& rows) {
    CMatrix<T> cells;
    cells.Resize(static_cast<uint32_t>(rows.size()), columns);
    for (uint32_t r = 0; r < rows.size(); ++r)
        for (uint32_t c = 0; c < rows[r].size(); ++c)
            cells.SetAt(r, c, rows[r][c]);
    return cells;
}

template <typename Rows>
uint32_t FirstRowWidth(const Rows& rows) {
    return rows.empty() ? 0 : static_cast<uint32_t>(rows[0].size());
}

}  // namespace

// The explicit width matters for an empty grid: it gives no rows but keeps its columns, where the
// other overload gives 0 by 0.
TextMatrix MatrixOf(uint32_t columns, const Grid& grid) {
    return Filled<std::string>(columns, grid);
}

TextMatrix MatrixOf(const Grid& grid) {
    return MatrixOf(FirstRowWidth(grid), grid);
}

IntMatrix IntMatrixOf(uint32_t columns, const IntGrid& grid) {
    return Filled<int32_t>(columns, grid);
}

IntMatrix IntMatrixOf(const IntGrid& grid) {
    return IntMatrixOf(FirstRowWidth(grid), grid);
}

Grid GridOf(const TextMatrix& cells) {
    Grid grid(cells.Rows(), std::vector<std::string>(cells.Columns()));
    for (uint32_t r = 0; r < cells.Rows(); ++r)
        for (uint32_t c = 0; c < cells.Columns(); ++c)
            cells.GetAt(r, c, grid[r][c]);
    return grid;
}

Table MakeTable(Names header, const Grid& rows) {
    // Read before the header is moved from in the return below.
    const uint32_t columns = static_cast<uint32_t>(header.size());
    return {std::move(header), MatrixOf(columns, rows)};
}

IntGrid IntGridOf(const IntMatrix& cells) {
    IntGrid grid(cells.Rows());
    for (uint32_t r = 0; r < cells.Rows(); ++r) {
        for (uint32_t c = 0; c < cells.Columns(); ++c)
            grid[r].push_back(cells.At(r, c));
    }
    return grid;
}
