// Fuzz target for the reader and for table loading and saving. Each input is split from memory and
// from a file, compared with a plain byte-by-byte model of the scan rules, built into a table, saved
// and, where that must give the same table back, loaded again.

#include <unistd.h>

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

#include "core/csv_reader.h"
#include "core/table.h"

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

struct Table {
    std::vector<std::string> header;
    TextMatrix cells;
};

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

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("kolvane-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        std::atexit([] { std::filesystem::remove_all(Folder()); });
        return path;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const Rows expected = ModelSplit(input);

    CCsvReader reader;
    Check(reader.LoadBytes(input), "bytes load");
    Check(RowsOf(reader, input) == expected, "split matches the model");
    Table fromBytes;
    FillTable(reader, fromBytes.header, fromBytes.cells);
    CheckTable(fromBytes, expected);

    const std::string in = (Folder() / "in.csv").string();
    WriteBytes(in, input);
    Check(reader.Load(in.c_str()), "file loads");
    Check(RowsOf(reader, input) == expected, "file split matches the model");
    Table fromFile;
    Check(LoadTable(in.c_str(), fromFile.header, fromFile.cells) == LoadStatus::kLoaded, "table loads");
    Check(Same(fromFile, fromBytes), "file table equals bytes table");

    const std::string out = (Folder() / "out.csv").string();
    Check(SaveTable(out.c_str(), fromFile.header, fromFile.cells), "table saves");
    const std::string saved = ReadBytes(out);
    Check(saved == Serialized(fromFile), "saved bytes are the unquoted CRLF form");

    // Without quotes no cell can hold a comma or a line feed, so the saved file reads back unchanged.
    if (input.find('"') == std::string_view::npos) {
        Table again;
        Check(LoadTable(out.c_str(), again.header, again.cells) == LoadStatus::kLoaded, "saved table loads");
        Check(Same(again, fromFile), "saved table reads back unchanged");
    }
    return 0;
}
