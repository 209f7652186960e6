/*
 * Builds new matrices from a text table, either by picking rows or by turning cells into numbers.
 */
#include "engine/inputs.h"

#include <string>

#include "engine/number.h"

void CopyRows(const TextMatrix& source, const std::vector<int32_t>& rows, TextMatrix& out) {
    const uint32_t columns = source.Columns();
    // Resizing comes before the reads, so `out` must not be `source`.
    out.Resize(static_cast<uint32_t>(rows.size()), columns);
    for (uint32_t k = 0; k < rows.size(); ++k) {
        for (uint32_t c = 0; c < columns; ++c) {
            std::string cell;
            // A negative index would wrap to a huge row here.
            source.GetAt(static_cast<uint32_t>(rows[k]), c, cell);
            out.SetAt(k, c, std::move(cell));
        }
    }
}

void ToIntMatrix(const TextMatrix& source, IntMatrix& out, uint32_t startColumn) {
    out.Clear();
    // A source narrower than startColumn gives no columns rather than a wrapped-around width.
    const uint32_t columns = source.Columns() > startColumn ? source.Columns() - startColumn : 0;
    out.Resize(source.Rows(), columns);
    for (uint32_t i = 0; i < source.Rows(); ++i) {
        // With startColumn 1, source column 1 lands in column 0.
        for (uint32_t c = 0; c < columns; ++c)
            out.SetAt(i, c, CellNumber(source.At(i, c + startColumn)));
    }
}
