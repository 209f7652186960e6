#include "core/table_save.h"

#include <cstdio>
#include <string>

#include "core/file_access.h"
#include "core/safe_save.h"
#include "core/table_check.h"

namespace {

void AppendSeparator(std::string& line, bool last) {
    if (last)
        line.append("\r\n", 2);
    else
        line.push_back(',');
}

bool WriteLine(std::FILE* file, const std::string& line) {
    return FileCalls().writeStream(line.data(), line.size(), file) == line.size();
}

}  // namespace

// Every write and the flush are checked: a full disk or a lost network share must not look like a
// saved table. Each line goes to the stream with one write.
bool WriteTable(std::FILE* stream, TableView table) {
    const std::vector<std::string>& header = table.Header();
    std::string line;
    for (size_t i = 0; i < header.size(); ++i) {
        line += header[i];
        AppendSeparator(line, i + 1 == header.size());
    }
    if (!WriteLine(stream, line))
        return false;
    const uint32_t columns = static_cast<uint32_t>(header.size());
    for (uint32_t r = 0; r < table.Rows(); ++r) {
        line.clear();
        for (uint32_t j = 0; j < columns; ++j) {
            line += table.Cell(r, j);
            AppendSeparator(line, j + 1 == columns);
        }
        if (!WriteLine(stream, line))
            return false;
    }
    return FileCalls().flushStream(stream);
}

// Through the shared safe save, as every output of both programs.
bool SaveTable(const char* path, TableView table) {
    if (FindUnstorableCell(table))
        return false;
    return !SaveFile(path, [&](std::FILE* stream) { return WriteTable(stream, table); });
}
