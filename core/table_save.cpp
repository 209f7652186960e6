#include "core/table_save.h"

#include <cstdio>
#include <string>

#include "core/file_access.h"
#include "core/stdio_file.h"
#include "core/table_check.h"

namespace {

constexpr size_t kStreamBuffer = 1 << 16;
// Names tried for the new file beside the target before the save gives up.
constexpr int kTemporaryNames = 16;

void AppendSeparator(std::string& line, bool last) {
    if (last)
        line.append("\r\n", 2);
    else
        line.push_back(',');
}

bool WriteLine(std::FILE* file, const std::string& line) {
    return FileCalls().writeStream(line.data(), line.size(), file) == line.size();
}

// Creates a new file beside `path` and names it in `temporary`; a name already taken is passed over.
StdioFile CreateTemporaryBeside(const char* path, std::string& temporary) {
    for (int n = 0; n < kTemporaryNames; ++n) {
        temporary = std::string(path) + "." + std::to_string(n) + ".tmp";
        StdioFile file(FileCalls().createNewStream(temporary.c_str()));
        if (file)
            return file;
    }
    return {};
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

// The target is replaced only by a complete, flushed and closed file, so a failure at any step leaves
// it as it was; the new file is removed again. The larger stream buffer only means fewer system calls.
bool SaveTable(const char* path, TableView table) {
    if (FindUnstorableCell(table))
        return false;
    std::string temporary;
    StdioFile file = CreateTemporaryBeside(path, temporary);
    if (!file)
        return false;
    std::setvbuf(file.get(), nullptr, _IOFBF, kStreamBuffer);
    const bool written = WriteTable(file.get(), table) && FileCalls().commitStream(file.get());
    const bool closed = FileCalls().closeStream(file.release());
    if (written && closed && FileCalls().replaceFile(temporary.c_str(), path))
        return true;
    FileCalls().removeFile(temporary.c_str());
    return false;
}
