#include "core/table_load.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "core/csv_reader.h"
#include "core/file_access.h"

namespace {

// Below this the cells' allocation cannot start the machine paging, and asking the system what is free
// costs more than loading a small table.
constexpr uint64_t kCellsWorthAsking = uint64_t{1} << 20;

// Refuses, as the allocation itself would, a text matrix whose cells would not fit in the free physical
// memory, before the machine starts paging for it.
void RequireMemoryForCells(uint64_t rows, uint64_t columns) {
    if (rows * columns * TextMatrix::kCellBytes < kCellsWorthAsking)
        return;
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
    FillTableTaking(reader, table);
    return LoadStatus::kLoaded;
}

namespace {

int32_t TableWidth(const CCsvReader& reader) {
    int32_t width = 0;
    for (int32_t r = 0; r < reader.Rows(); ++r)
        width = std::max(width, reader.FieldCount(r));
    return width;
}

void AppendNames(const CCsvReader& reader, int32_t width, std::vector<std::string>& header) {
    const int32_t named = reader.FieldCount(0);
    for (int32_t j = 0; j < width; ++j)
        header.emplace_back(j < named ? reader.Field(0, j) : "");
}

}  // namespace

// The widest row sets the column count; row 0 names the columns, short rows leave empty cells.
void FillTable(const CCsvReader& reader, Table& table) {
    TextMatrix& cells = table.cells;
    const int32_t rows = reader.Rows();
    const int32_t width = TableWidth(reader);
    RequireMemoryForCells(static_cast<uint64_t>(rows - 1), static_cast<uint64_t>(width));
    // The cells refer to the fields inside the reader's text, which the matrix keeps alive.
    cells.ResizeSharing(static_cast<uint32_t>(rows - 1), static_cast<uint32_t>(width), reader.SharedText(),
                        static_cast<size_t>(reader.TextLength()) + 1);
    AppendNames(reader, width, table.header);
    for (int32_t k = 1; k < rows; ++k) {
        const uint32_t row = static_cast<uint32_t>(k - 1);
        const int32_t count = reader.FieldCount(k);
        if (cells.SetSharedRow(row, reader.FieldOffsets(k), static_cast<uint32_t>(count)))
            continue;
        for (int32_t j = 0; j < count; ++j)
            cells.SetShared(row, static_cast<uint32_t>(j), reader.Field(k, j));
    }
}

// The same table as FillTable, with the cells made in the block of the reader's field list, which a
// large table would otherwise have beside its cells: a third less memory to fault in.
void FillTableTaking(CCsvReader& reader, Table& table) {
    const int32_t rows = reader.Rows();
    const int32_t width = TableWidth(reader);
    RequireMemoryForCells(static_cast<uint64_t>(rows - 1), static_cast<uint64_t>(width));
    std::vector<std::string> names;
    AppendNames(reader, width, names);
    table.cells.ResizeSharingFields(static_cast<uint32_t>(rows - 1), static_cast<uint32_t>(width), reader.SharedText(),
                                    static_cast<size_t>(reader.TextLength()) + 1, reader.FieldList(),
                                    reader.RowStartList());
    reader.Clear();
    table.header.insert(table.header.end(), std::make_move_iterator(names.begin()),
                        std::make_move_iterator(names.end()));
}
