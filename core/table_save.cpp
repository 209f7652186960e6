#include "core/table_save.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/cp932.h"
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

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

// Writes each line in the file's form: code page 932 as it is, or converted to UTF-8.
class LineWriter {
  public:
    LineWriter(std::FILE* file, TextForm form) : m_file(file), m_form(form) {}
    bool Write(const std::string& line) {
        if (m_form == TextForm::kCp932 || IsAscii(line))
            return WriteLine(m_file, line);
        return Cp932ToUtf8Strict(line, m_converted) && WriteLine(m_file, m_converted);
    }

  private:
    std::FILE* m_file;
    TextForm m_form;
    std::string m_converted;
};

}  // namespace

// Every write and the flush are checked: a full disk or a lost network share must not look like a
// saved table. Each line goes to the stream with one write.
bool WriteTable(std::FILE* stream, TableView table, TextForm form) {
    LineWriter writer(stream, form);
    if (form == TextForm::kUtf8WithBom && !WriteLine(stream, std::string(kUtf8Bom)))
        return false;
    const std::vector<std::string>& header = table.Header();
    std::string line;
    for (size_t i = 0; i < header.size(); ++i) {
        line += header[i];
        AppendSeparator(line, i + 1 == header.size());
    }
    if (!writer.Write(line))
        return false;
    const uint32_t columns = static_cast<uint32_t>(header.size());
    for (uint32_t r = 0; r < table.Rows(); ++r) {
        line.clear();
        for (uint32_t j = 0; j < columns; ++j) {
            line += table.Cell(r, j);
            AppendSeparator(line, j + 1 == columns);
        }
        if (!writer.Write(line))
            return false;
    }
    return FileCalls().flushStream(stream);
}

// Through the shared safe save, as every output of both programs.
bool SaveTable(const char* path, TableView table, TextForm form) {
    if (FindUnstorableCell(table, form))
        return false;
    return !SaveFile(path, [&](std::FILE* stream) { return WriteTable(stream, table, form); });
}
