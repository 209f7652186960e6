#include "core/table_load.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "core/cp932.h"
#include "core/csv_reader.h"
#include "core/file_access.h"
#include "core/memory_claim.h"
#include "core/texts.h"

namespace {

// Refuses, as the allocation itself would, a text matrix whose cells would not fit in the memory the
// process can have (free physical memory, its address-space and cgroup limits), before the machine
// starts paging for it or the allocation takes the process down.
void RequireMemoryForCells(uint64_t rows, uint64_t columns) {
    const uint64_t most = UINT64_MAX / TextMatrix::kCellBytes;
    if (columns != 0 && rows > most / columns)
        throw std::bad_alloc();
    RequireMemory(rows * columns * TextMatrix::kCellBytes);
}

template <typename Fields>
int32_t TableWidth(const Fields& reader) {
    int32_t width = 0;
    for (int32_t r = 0; r < reader.Rows(); ++r)
        width = std::max(width, reader.FieldCount(r));
    return width;
}

// The widest row sets the column count; row 0 names the columns, short rows leave empty cells.
template <typename Fields>
void FillFrom(const Fields& reader, Table& table) {
    TextMatrix& cells = table.cells;
    const int32_t rows = reader.Rows();
    const int32_t width = TableWidth(reader);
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
        if constexpr (requires { reader.FieldOffsets(k); }) {
            if (cells.SetSharedRow(row, reader.FieldOffsets(k), static_cast<uint32_t>(count)))
                continue;
        }
        for (int32_t j = 0; j < count; ++j)
            cells.SetShared(row, static_cast<uint32_t>(j), reader.Field(k, j));
    }
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool StartsWithUtf8Bom(const CCsvReader& reader) {
    return reader.Rows() > 0 && reader.FieldCount(0) > 0 && std::string_view(reader.Field(0, 0)).starts_with(kUtf8Bom);
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

// The fields of a reader that holds UTF-8, each converted to code page 932 and kept zero-terminated in
// one text, in the reader's shape; FillFrom takes it as it takes the reader.
class ConvertedFields {
  public:
    // False, with the field named in `details`, at the first field that does not convert exactly.
    bool Convert(const CCsvReader& reader, LoadDetails& details) {
        // Code page 932 never takes more bytes than UTF-8, so the text and its copy are claimed, and
        // the lists reserved, at their largest at once.
        const size_t length = static_cast<size_t>(reader.TextLength());
        size_t fields = 0;
        for (int32_t r = 0; r < reader.Rows(); ++r)
            fields += static_cast<size_t>(reader.FieldCount(r));
        ClaimMemory(2 * (uint64_t{length} + 1) + (uint64_t{fields} + static_cast<uint64_t>(reader.Rows())) * 4);
        m_fields.reserve(fields);
        m_rowStarts.reserve(static_cast<size_t>(reader.Rows()));
        std::string text;
        text.reserve(length + 1);
        std::string piece;
        for (int32_t r = 0; r < reader.Rows(); ++r) {
            m_rowStarts.push_back(static_cast<int32_t>(m_fields.size()));
            for (int32_t j = 0; j < reader.FieldCount(r); ++j) {
                std::string_view field = reader.Field(r, j);
                if (r == 0 && j == 0)
                    field.remove_prefix(kUtf8Bom.size());
                m_fields.push_back(static_cast<int32_t>(text.size()));
                if (IsAscii(field)) {
                    text += field;
                } else if (Utf8ToCp932Exact(field, piece)) {
                    text += piece;
                } else {
                    details.row = static_cast<uint32_t>(r);
                    details.column = static_cast<uint32_t>(j);
                    return false;
                }
                text += '\0';
            }
        }
        m_length = static_cast<int32_t>(text.size());
        auto shared = std::make_unique_for_overwrite<char[]>(text.size() + 1);
        std::memcpy(shared.get(), text.data(), text.size());
        shared[text.size()] = 0;
        m_text = std::move(shared);
        return true;
    }

    int32_t Rows() const { return static_cast<int32_t>(m_rowStarts.size()); }
    int32_t FieldCount(int32_t row) const {
        const size_t next = static_cast<size_t>(row) + 1;
        const size_t end = next < m_rowStarts.size() ? static_cast<size_t>(m_rowStarts[next]) : m_fields.size();
        return static_cast<int32_t>(end - static_cast<size_t>(m_rowStarts[static_cast<size_t>(row)]));
    }
    const char* Field(int32_t row, int32_t field) const {
        const size_t at = static_cast<size_t>(m_rowStarts[static_cast<size_t>(row)]) + static_cast<size_t>(field);
        return m_text.get() + m_fields[at];
    }
    const int32_t* FieldOffsets(int32_t row) const { return m_fields.data() + m_rowStarts[static_cast<size_t>(row)]; }
    std::shared_ptr<const char[]> SharedText() const { return m_text; }
    int32_t TextLength() const { return m_length; }

  private:
    std::shared_ptr<char[]> m_text;
    std::vector<int32_t> m_fields;
    std::vector<int32_t> m_rowStarts;
    int32_t m_length = 0;
};

// The table of a reader that holds a whole file, in the file's form. A UTF-8 file is mostly converted as
// a whole before the split and then taken as any other; the fields are converted one by one only when
// that failed, to find the field to report, or for the mark alone.
LoadStatus FillLoaded(CCsvReader& reader, Table& table, LoadDetails* details) {
    LoadDetails found;
    if (reader.ConvertedFromUtf8()) {
        found.form = TextForm::kUtf8WithBom;
        FillTableTaking(reader, table);
    } else if (!StartsWithUtf8Bom(reader)) {
        FillTableTaking(reader, table);
    } else {
        found.form = TextForm::kUtf8WithBom;
        ConvertedFields converted;
        if (!converted.Convert(reader, found)) {
            if (details)
                *details = found;
            return LoadStatus::kUnconvertible;
        }
        FillFrom(converted, table);
    }
    if (details)
        *details = found;
    return LoadStatus::kLoaded;
}

}  // namespace

// A folder passes the existence test and then fails to open, so it counts as unreadable, not missing.
// The test comes only after a failed load, which most loads are not; it keeps the failure's reason.
LoadStatus LoadTable(const char* path, Table& table, LoadDetails* details) {
    CCsvReader reader;
    reader.TakeUtf8AsCp932(true);
    if (reader.Load(path))
        return FillLoaded(reader, table, details);
    return FileCalls().pathExists(path) ? LoadStatus::kUnreadable : LoadStatus::kMissing;
}

LoadStatus LoadTableFrom(std::FILE* stream, Table& table, LoadDetails* details) {
    CCsvReader reader;
    reader.TakeUtf8AsCp932(true);
    if (!reader.LoadStream(stream))
        return LoadStatus::kUnreadable;
    return FillLoaded(reader, table, details);
}

void FillTable(const CCsvReader& reader, Table& table) {
    FillFrom(reader, table);
}

// The same table as FillTable, with the cells made in the blocks of the reader's field lists, which a
// large table would otherwise have beside its cells.
void FillTableTaking(CCsvReader& reader, Table& table) {
    const int32_t rows = reader.Rows();
    const int32_t width = TableWidth(reader);
    RequireMemoryForCells(static_cast<uint64_t>(rows - 1), static_cast<uint64_t>(width));
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(width));
    const int32_t named = reader.FieldCount(0);
    for (int32_t j = 0; j < width; ++j)
        names.emplace_back(j < named ? reader.Field(0, j) : "");
    table.cells.ResizeSharingFields(static_cast<uint32_t>(rows - 1), static_cast<uint32_t>(width), reader.SharedText(),
                                    static_cast<size_t>(reader.TextLength()) + 1, reader.Fields());
    reader.Clear();
    table.header.insert(table.header.end(), std::make_move_iterator(names.begin()),
                        std::make_move_iterator(names.end()));
}

std::string DescribeUnconvertibleField(const char* path, const LoadDetails& details) {
    const std::string column = std::to_string(details.column + 1) + core_texts::kColumnOrdinal;
    const std::string where = details.row == 0
                                  ? core_texts::kHeaderRowOf + column
                                  : std::to_string(details.row) + core_texts::kRowOrdinal + core_texts::kOf + column;
    return std::string(path) + core_texts::kOf + where + core_texts::kIn + core_texts::kNoCp932Form +
           core_texts::kCannotLoad;
}
