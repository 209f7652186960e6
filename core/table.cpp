#include "core/table.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>

#include "core/csv_reader.h"
#include "core/file_access.h"
#include "core/stdio_file.h"

namespace {

constexpr size_t kStreamBuffer = 1 << 16;

void AppendSeparator(std::string& line, bool last) {
    if (last)
        line.append("\r\n", 2);
    else
        line.push_back(',');
}

bool WriteLine(std::FILE* file, const std::string& line) {
    return std::fwrite(line.data(), 1, line.size(), file) == line.size();
}

}  // namespace

// A folder passes the existence test and then fails to open, so it counts as unreadable, not missing.
LoadStatus LoadTable(const char* path, std::vector<std::string>& header, TextMatrix& cells) {
    if (!PathExists(path))
        return LoadStatus::kMissing;
    CCsvReader reader;
    if (!reader.Load(path))
        return LoadStatus::kUnreadable;
    FillTable(reader, header, cells);
    return LoadStatus::kLoaded;
}

// The widest row sets the column count; row 0 names the columns, short rows leave empty cells.
void FillTable(const CCsvReader& reader, std::vector<std::string>& header, TextMatrix& cells) {
    const int32_t rows = reader.Rows();
    int32_t width = 0;
    for (int32_t r = 0; r < rows; ++r)
        width = std::max(width, reader.FieldCount(r));
    // The cells refer to the fields inside the reader's text, which the matrix keeps alive.
    cells.ResizeSharing(static_cast<uint32_t>(rows - 1), static_cast<uint32_t>(width), reader.SharedText(),
                        static_cast<size_t>(reader.TextLength()) + 1);
    const int32_t named = reader.FieldCount(0);
    for (int32_t j = 0; j < width; ++j)
        header.emplace_back(j < named ? reader.Field(0, j) : "");
    for (int32_t k = 1; k < rows; ++k) {
        const uint32_t row = static_cast<uint32_t>(k - 1);
        const int32_t count = reader.FieldCount(k);
        if (cells.SetSharedRow(row, reader.FieldOffsets(k), static_cast<uint32_t>(count)))
            continue;
        for (int32_t j = 0; j < count; ++j)
            cells.SetShared(row, static_cast<uint32_t>(j), reader.Field(k, j));
    }
}

// Every write, the flush and the close are checked: a full disk or a lost network share must not look
// like a saved table. Each line still goes to the stream with one write; the larger stream buffer only
// means fewer system calls.
bool SaveTable(const char* path, const std::vector<std::string>& header, const TextMatrix& cells) {
    StdioFile file(std::fopen(path, "wb"));
    if (!file)
        return false;
    std::setvbuf(file.get(), nullptr, _IOFBF, kStreamBuffer);
    std::string line;
    for (size_t i = 0; i < header.size(); ++i) {
        line += header[i];
        AppendSeparator(line, i + 1 == header.size());
    }
    if (!WriteLine(file.get(), line))
        return false;
    // A view in place of a copied cell, with GetAt's rule that a read outside the shape keeps the
    // value read before; the header and the matrix have the same width, so it never applies.
    std::string_view cell;
    const uint32_t columns = static_cast<uint32_t>(header.size());
    for (uint32_t r = 0; r < cells.Rows(); ++r) {
        line.clear();
        for (uint32_t j = 0; j < columns; ++j) {
            if (j < cells.Columns())
                cell = cells.At(r, j);
            line += cell;
            AppendSeparator(line, j + 1 == columns);
        }
        if (!WriteLine(file.get(), line))
            return false;
    }
    if (std::fflush(file.get()) != 0)
        return false;
    return std::fclose(file.release()) == 0;
}
