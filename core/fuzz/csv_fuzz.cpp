// Fuzz target for the reader and for table loading and saving. Each input is split from memory and
// from a file, compared with a plain byte-by-byte model of the scan rules, built into a table, saved
// and loaded again. The same input is also taken apart into a table of arbitrary texts, which must
// either come back from its file unchanged or be refused with the old file kept.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/cp932.h"
#include "core/csv_reader.h"
#include "core/fuzz/fuzz_folder.h"
#include "core/table_check.h"
#include "core/table_load.h"
#include "core/table_save.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// The scan rules one byte at a time, with no fast path.
Rows ModelSplit(std::string_view input) {
    std::string text(input);
    text.push_back('\0');
    const size_t n = input.size();
    std::vector<std::vector<size_t>> starts{{0}};
    size_t i = 0;
    while (i < n) {
        const char byte = text[i];
        if (byte == '"') {
            if (text[i + 1] == '"') {
                i += 2;
                continue;
            }
            size_t j = i + 1;
            while (j < n && text[j] != '"')
                ++j;
            if (j >= n)
                break;
            i = j + 1;
        } else if (byte == ',') {
            text[i] = '\0';
            starts.back().push_back(i + 1);
            ++i;
        } else if (byte == '\n') {
            text[i] = '\0';
            if (i > 0 && text[i - 1] == '\r')
                text[i - 1] = '\0';
            if (text[i + 1] == '\0')
                break;
            starts.push_back({i + 1});
            ++i;
        } else {
            ++i;
        }
    }
    Rows rows;
    for (const auto& row : starts) {
        rows.emplace_back();
        for (const size_t start : row)
            rows.back().emplace_back(text.c_str() + start);
    }
    return rows;
}

Rows RowsOf(const CCsvReader& reader, std::string_view input) {
    Check(reader.Rows() >= 1, "at least one row");
    const char* const base = reader.Field(0, 0);
    const char* previous = nullptr;
    Rows rows;
    for (int32_t r = 0; r < reader.Rows(); ++r) {
        Check(reader.FieldCount(r) >= 1, "every row has a field");
        rows.emplace_back();
        for (int32_t f = 0; f < reader.FieldCount(r); ++f) {
            const char* const field = reader.Field(r, f);
            Check(previous == nullptr || field > previous, "fields in file order");
            previous = field;
            const size_t offset = static_cast<size_t>(field - base);
            const size_t length = std::strlen(field);
            Check(offset + length <= input.size(), "field inside the input");
            Check(input.substr(offset, length) == std::string_view(field, length), "field text is input text");
            rows.back().emplace_back(field, length);
        }
    }
    return rows;
}

bool Same(const Table& a, const Table& b) {
    if (a.header != b.header || a.cells.Rows() != b.cells.Rows() || a.cells.Columns() != b.cells.Columns())
        return false;
    for (uint32_t r = 0; r < a.cells.Rows(); ++r)
        for (uint32_t c = 0; c < a.cells.Columns(); ++c)
            if (a.cells.At(r, c) != b.cells.At(r, c))
                return false;
    return true;
}

void CheckTable(const Table& table, const Rows& rows) {
    Check(table.header.size() == table.cells.Columns(), "one name per column");
    Check(table.cells.Rows() + 1 == rows.size(), "one matrix row per data row");
    size_t width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.size());
    Check(table.cells.Columns() == width, "widest row sets the columns");
    for (size_t j = 0; j < width; ++j)
        Check(table.header[j] == (j < rows[0].size() ? rows[0][j] : ""), "names from the first row");
    for (uint32_t r = 0; r < table.cells.Rows(); ++r)
        for (uint32_t c = 0; c < width; ++c)
            Check(table.cells.At(r, c) == (c < rows[r + 1].size() ? rows[r + 1][c] : ""), "cells from the rows");
}

std::string Serialized(const Table& table) {
    std::string bytes;
    for (size_t i = 0; i < table.header.size(); ++i)
        bytes += table.header[i] + (i + 1 == table.header.size() ? "\r\n" : ",");
    for (uint32_t r = 0; r < table.cells.Rows(); ++r)
        for (uint32_t c = 0; c < table.cells.Columns(); ++c)
            bytes += std::string(table.cells.At(r, c)) + (c + 1 == table.cells.Columns() ? "\r\n" : ",");
    return bytes;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, std::string_view bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    Check(file != nullptr, "temporary file opens");
    Check(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size(), "temporary file written");
    Check(std::fclose(file) == 0, "temporary file closed");
}

// The first byte gives the column count (0 to 4); the texts, separated by 0xFF bytes (no code page
// 932 character holds one), fill the names and then the rows, the last row padded with empty cells.
Table TableOf(std::string_view input) {
    Table table;
    if (input.empty())
        return table;
    const uint32_t columns = static_cast<uint8_t>(input[0]) % 5;
    std::vector<std::string> texts;
    size_t start = 1;
    while (start <= input.size()) {
        const size_t end = std::min(input.find('\xFF', start), input.size());
        texts.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    for (uint32_t j = 0; j < columns; ++j)
        table.header.push_back(j < texts.size() ? texts[j] : "");
    const size_t cellTexts = texts.size() > columns ? texts.size() - columns : 0;
    const uint32_t rows = columns == 0 ? static_cast<uint32_t>(cellTexts % 3)
                                       : static_cast<uint32_t>((cellTexts + columns - 1) / columns);
    table.cells.Resize(rows, columns);
    for (size_t i = 0; i < cellTexts && columns != 0; ++i)
        table.cells.SetAt(static_cast<uint32_t>(i / columns), static_cast<uint32_t>(i % columns), texts[columns + i]);
    return table;
}

// Saved means it reads back the same; refused means the old file is kept and that the bytes the writer
// would have written really read back as another table.
void CheckArbitraryTable(std::string_view input, const std::string& out) {
    const Table table = TableOf(input);
    WriteBytes(out, "old");
    if (SaveTable(out.c_str(), table)) {
        Table again;
        Check(LoadTable(out.c_str(), again) == LoadStatus::kLoaded, "saved table loads");
        Check(Same(again, table), "saved arbitrary table reads back unchanged");
        return;
    }
    Check(ReadBytes(out) == "old", "refused save keeps the old file");
    Check(FindUnstorableCell(table).has_value(), "a refusal has a reason");
    WriteBytes(out, Serialized(table));
    Table unchecked;
    Check(LoadTable(out.c_str(), unchecked) != LoadStatus::kLoaded || !Same(unchecked, table),
          "a refused table would have read back changed");
}

// The table of a UTF-8 file, which is converted as a whole before it is split, is the model's split of
// the UTF-8 with each field converted on its own; a refusal names the first field in file order that
// does not convert exactly.
void CheckUtf8Model(std::string_view input, const Table& table, LoadStatus status, const LoadDetails& details) {
    Rows rows = ModelSplit(input);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t j = 0; j < rows[r].size(); ++j) {
            std::string_view field = rows[r][j];
            if (r == 0 && j == 0)
                field.remove_prefix(3);
            std::string cp932;
            if (!Utf8ToCp932Exact(field, cp932)) {
                Check(status == LoadStatus::kUnconvertible, "a field that does not convert refuses the file");
                Check(details.row == r && details.column == j, "the refusal names the first such field");
                return;
            }
            rows[r][j] = cp932;
        }
    }
    Check(status == LoadStatus::kLoaded, "a file whose every field converts loads");
    CheckTable(table, rows);
}

// A file with the UTF-8 mark loads as UTF-8 or is refused for a character; loaded, it saves in its form
// (unless a quote is left open) and reads back as itself.
void CheckUtf8File(std::string_view input, const std::string& in, const std::string& out) {
    Table table;
    LoadDetails details;
    const LoadStatus status = LoadTable(in.c_str(), table, &details);
    Check(status == LoadStatus::kLoaded || status == LoadStatus::kUnconvertible, "a UTF-8 file loads or is refused");
    CheckUtf8Model(input, table, status, details);
    if (status != LoadStatus::kLoaded)
        return;
    Check(details.form == TextForm::kUtf8WithBom, "a UTF-8 file is held in its form");
    WriteBytes(out, "old");
    if (!SaveTable(out.c_str(), table, details.form)) {
        const auto found = FindUnstorableCell(table, details.form);
        Check(found && (found->remove & kDoubleQuote) != 0, "only an open quote refuses a loaded UTF-8 table");
        return;
    }
    Table again;
    LoadDetails form;
    Check(LoadTable(out.c_str(), again, &form) == LoadStatus::kLoaded, "saved UTF-8 table loads");
    Check(form.form == TextForm::kUtf8WithBom && Same(again, table), "saved UTF-8 table reads back unchanged");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const Rows expected = ModelSplit(input);

    CCsvReader reader;
    Check(reader.LoadBytes(input), "bytes load");
    Check(RowsOf(reader, input) == expected, "split matches the model");
    Table fromBytes;
    FillTable(reader, fromBytes);
    CheckTable(fromBytes, expected);

    const std::string in = (FuzzFolder() / "in.csv").string();
    WriteBytes(in, input);
    Check(reader.Load(in.c_str()), "file loads");
    Check(RowsOf(reader, input) == expected, "file split matches the model");
    const std::string out = (FuzzFolder() / "out.csv").string();
    if (input.starts_with("\xEF\xBB\xBF")) {
        CheckUtf8File(input, in, out);
        CheckArbitraryTable(input, out);
        return 0;
    }
    Table fromFile;
    Check(LoadTable(in.c_str(), fromFile) == LoadStatus::kLoaded, "table loads");
    Check(Same(fromFile, fromBytes), "file table equals bytes table");

    // A loaded table is refused only for a quote left open to the end of the file, whose field would
    // run on past the final line break that the writer adds.
    WriteBytes(out, "old");
    if (!SaveTable(out.c_str(), fromFile)) {
        const auto found = FindUnstorableCell(fromFile);
        Check(found && (found->remove & kDoubleQuote) != 0, "only an open quote refuses a loaded table");
        Check(ReadBytes(out) == "old", "refused save keeps the old file");
    } else {
        Check(ReadBytes(out) == Serialized(fromFile), "saved bytes are the unquoted CRLF form");
        Table again;
        Check(LoadTable(out.c_str(), again) == LoadStatus::kLoaded, "saved table loads");
        Check(Same(again, fromFile), "saved table reads back unchanged");
    }

    CheckArbitraryTable(input, out);
    return 0;
}
