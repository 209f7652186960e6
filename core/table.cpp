#include "core/table.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>

#include "core/csv_reader.h"
#include "core/file_access.h"

namespace {

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, CloseFile>;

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
    cells.Resize(static_cast<uint32_t>(rows - 1), static_cast<uint32_t>(width));
    const int32_t named = reader.FieldCount(0);
    for (int32_t j = 0; j < width; ++j)
        header.emplace_back(j < named ? reader.Field(0, j) : "");
    for (int32_t k = 1; k < rows; ++k) {
        const int32_t count = reader.FieldCount(k);
        for (int32_t j = 0; j < count; ++j)
            cells.SetAt(static_cast<uint32_t>(k - 1), static_cast<uint32_t>(j), std::string_view(reader.Field(k, j)));
    }
}

// Every write, the flush and the close are checked: a full disk or a lost network share must not look
// like a saved table.
bool SaveTable(const char* path, const std::vector<std::string>& header, const TextMatrix& cells) {
    FilePtr file(std::fopen(path, "wb"));
    if (!file)
        return false;
    std::string line;
    for (size_t i = 0; i < header.size(); ++i) {
        line += header[i];
        line += i + 1 == header.size() ? "\r\n" : ",";
    }
    if (!WriteLine(file.get(), line))
        return false;
    const uint32_t columns = static_cast<uint32_t>(header.size());
    std::string cell;
    for (uint32_t r = 0; r < cells.Rows(); ++r) {
        line.clear();
        for (uint32_t j = 0; j < columns; ++j) {
            cells.GetAt(r, j, cell);
            line += cell;
            line += j + 1 == columns ? "\r\n" : ",";
        }
        if (!WriteLine(file.get(), line))
            return false;
    }
    if (std::fflush(file.get()) != 0)
        return false;
    return std::fclose(file.release()) == 0;
}
