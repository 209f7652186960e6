#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/matrix.h"

// A table is its column names (the first CSV line) and a text matrix of the remaining lines. A loaded
// table always has as many names as the matrix has columns; one built by hand may not, and the check
// before a save says so.
struct Table {
    std::vector<std::string> header;
    TextMatrix cells;
};

// How a file's bytes stand for a table's texts, which are always held as code page 932: as they are,
// or as UTF-8 after a byte order mark (the "CSV UTF-8" of spreadsheets).
enum class TextForm { kCp932, kUtf8WithBom };

// Read-only access to a table that someone else owns; valid while the table is. A holder that keeps
// the names and the cells apart lends them as one table with the two-argument constructor.
class TableView {
  public:
    TableView(const Table& table) : TableView(table.header, table.cells) {}  // NOLINT: a table is its own view
    TableView(const std::vector<std::string>& header, const TextMatrix& cells) : m_header(&header), m_cells(&cells) {}

    const std::vector<std::string>& Header() const { return *m_header; }
    const TextMatrix& Cells() const { return *m_cells; }
    uint32_t Rows() const { return m_cells->Rows(); }
    uint32_t Columns() const { return m_cells->Columns(); }

    // A cell's bytes; outside the shape a cell reads as empty.
    std::string_view Cell(uint32_t row, uint32_t column) const {
        if (row >= Rows() || column >= Columns())
            return {};
        return std::string_view(m_cells->At(row, column));
    }

  private:
    const std::vector<std::string>* m_header;
    const TextMatrix* m_cells;
};
