#include "core/table_load.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "core/csv_reader.h"
#include "core/file_access.h"

namespace {

// Refuses, as the allocation itself would, a text matrix whose cells would not fit in the free physical
// memory, before the machine starts paging for it.
void RequireMemoryForCells(uint64_t rows, uint64_t columns) {
    const uint64_t affordable = FileCalls().availableMemory() / TextMatrix::kCellBytes;
    if (rows * columns > affordable)
        throw std::bad_alloc();
}

}  // namespace

// A folder passes the existence test and then fails to open, so it counts as unreadable, not missing.
LoadStatus LoadTable(const char* path, Table& table) {
    if (!FileCalls().pathExists(path))
        return LoadStatus::kMissing;
    CCsvReader reader;
    if (!reader.Load(path))
        return LoadStatus::kUnreadable;
    FillTable(reader, table);
    return LoadStatus::kLoaded;
}

// The widest row sets the column count; row 0 names the columns, short rows leave empty cells.
void FillTable(const CCsvReader& reader, Table& table) {
    TextMatrix& cells = table.cells;
    const int32_t rows = reader.Rows();
    int32_t width = 0;
    for (int32_t r = 0; r < rows; ++r)
        width = std::max(width, reader.FieldCount(r));
    RequireMemoryForCells(static_cast<uint64_t>(rows - 1), static_cast<uint64_t>(width));
    // The cells refer to the fields inside the reader's text, which the matrix keeps alive.
    cells.ResizeSharing(static_cast<uint32_t>(rows - 1), static_cast<uint32_t>(width), reader.SharedText(),
                        static_cast<size_t>(reader.TextLength()) + 1);
    const int32_t named = reader.FieldCount(0);
    for (int32_t j = 0; j < width; ++j)
        table.header.emplace_back(j < named ? reader.Field(0, j) : "");
    for (int32_t k = 1; k < rows; ++k) {
        const uint32_t row = static_cast<uint32_t>(k - 1);
        const int32_t count = reader.FieldCount(k);
        if (cells.SetSharedRow(row, reader.FieldOffsets(k), static_cast<uint32_t>(count)))
            continue;
        for (int32_t j = 0; j < count; ++j)
            cells.SetShared(row, static_cast<uint32_t>(j), reader.Field(k, j));
    }
}
