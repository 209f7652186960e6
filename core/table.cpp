#include "core/table.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <string_view>
#include <utility>

#include "core/csv_reader.h"
#include "core/csv_split.h"
#include "core/file_access.h"
#include "core/position_list.h"
#include "core/safe_save.h"

namespace {

// Only these bytes can make a text read back as something else; looked up in a table because the
// check visits every cell of a table.
constexpr std::string_view kSplittingBytes(",\"\r\n\0", 5);
constexpr auto kIsSplittingByte = [] {
    std::array<bool, 256> table{};
    for (const char byte : kSplittingBytes)
        table[static_cast<unsigned char>(byte)] = true;
    return table;
}();

bool HasSplittingByte(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char byte) { return kIsSplittingByte[static_cast<unsigned char>(byte)]; });
}

void AppendSeparator(std::string& line, bool last) {
    if (last)
        line.append("\r\n", 2);
    else
        line.push_back(',');
}

bool WriteLine(std::FILE* file, const std::string& line) {
    return FileCalls().writeStream(line.data(), line.size(), file) == line.size();
}

// Refuses, as the allocation itself would, a text matrix whose cells would not fit in the free physical
// memory, before the machine starts paging for it.
void RequireMemoryForCells(uint64_t rows, uint64_t columns) {
    const uint64_t affordable = FileCalls().availableMemory() / TextMatrix::kCellBytes;
    if (rows * columns > affordable)
        throw std::bad_alloc();
}

// Whether a name or a cell, written bare and followed by its separator, reads back as itself. The
// reader's own split decides: the writer's file is one such piece after another, and the scan starts
// each piece afresh, so a piece that splits right on its own splits right in the file.
class CReadBackCheck {
  public:
    bool ReadsBack(std::string_view text, bool lastInLine) {
        if (!HasSplittingByte(text))
            return true;
        m_buffer.assign(text);
        m_buffer.append(lastInLine ? "\r\n" : ",");
        m_fields.Clear();
        m_rows.Clear();
        SplitText(m_buffer.data(), static_cast<int32_t>(m_buffer.size()), m_fields, m_rows);
        const size_t fields = lastInLine ? 1 : 2;
        return m_rows.Size() == 1 && m_fields.Size() == fields && std::strlen(m_buffer.c_str()) == text.size();
    }

    // The characters to take out: one kind alone where that is enough, else every kind present.
    uint8_t CharactersToRemove(std::string_view text, bool lastInLine) {
        struct Kind {
            UnstorableCharacter character;
            std::string_view bytes;
        };
        static constexpr Kind kKinds[] = {
            {kComma, ","},
            {kDoubleQuote, "\""},
            {kLineBreak, "\r\n"},
            {kZeroByte, std::string_view("\0", 1)},
        };
        uint8_t present = 0;
        for (const Kind& kind : kKinds) {
            if (text.find(kind.bytes.back()) == std::string_view::npos)
                continue;
            present |= kind.character;
            std::string rest;
            std::copy_if(text.begin(), text.end(), std::back_inserter(rest),
                         [&](char byte) { return kind.bytes.find(byte) == std::string_view::npos; });
            if (ReadsBack(rest, lastInLine))
                return kind.character;
        }
        return present;
    }

  private:
    std::string m_buffer;
    CPositionList m_fields;
    CPositionList m_rows;
};

UnstorableCell ShapeFault(UnstorableReason reason) {
    UnstorableCell cell;
    cell.reason = reason;
    return cell;
}

const std::string kNoName;

// The one place that reads a cell's bytes; outside the shape a cell reads as empty.
std::string_view CellText(const TextMatrix& cells, uint32_t row, uint32_t column) {
    if (row >= cells.Rows() || column >= cells.Columns())
        return {};
    return std::string_view(cells.At(row, column));
}

std::string WhatToRemove(uint8_t remove) {
    static constexpr std::pair<UnstorableCharacter, const char*> kNames[] = {
        {kComma, "カンマ（,）"},
        {kDoubleQuote, "ダブルクォーテーション（\"）"},
        {kLineBreak, "改行"},
        {kZeroByte, "NUL文字"},
    };
    std::string text;
    for (const auto& [character, name] : kNames) {
        if ((remove & character) == 0)
            continue;
        if (!text.empty())
            text += "と";
        text += name;
    }
    return text;
}

}  // namespace

// A folder passes the existence test and then fails to open, so it counts as unreadable, not missing.
LoadStatus LoadTable(const char* path, std::vector<std::string>& header, TextMatrix& cells) {
    if (!FileCalls().pathExists(path))
        return LoadStatus::kMissing;
    CCsvReader reader;
    if (!reader.Load(path))
        return LoadStatus::kUnreadable;
    FillTable(reader, header, cells);
    return LoadStatus::kLoaded;
}

LoadStatus LoadTableFrom(std::FILE* stream, std::vector<std::string>& header, TextMatrix& cells) {
    CCsvReader reader;
    if (!reader.LoadStream(stream))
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
    RequireMemoryForCells(static_cast<uint64_t>(rows - 1), static_cast<uint64_t>(width));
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

// Names first, then the rows in order, as the file would hold them.
std::optional<UnstorableCell> FindUnstorableCell(const std::vector<std::string>& header, const TextMatrix& cells) {
    if (header.empty())
        return ShapeFault(UnstorableReason::kNoColumns);
    if (header.size() != cells.Columns())
        return ShapeFault(UnstorableReason::kShapeMismatch);
    CReadBackCheck check;
    const uint32_t columns = cells.Columns();
    for (uint32_t r = 0; r <= cells.Rows(); ++r) {
        for (uint32_t j = 0; j < columns; ++j) {
            const std::string_view text = r == 0 ? std::string_view(header[j]) : CellText(cells, r - 1, j);
            const bool last = j + 1 == columns;
            if (check.ReadsBack(text, last))
                continue;
            UnstorableCell cell;
            cell.inHeader = r == 0;
            cell.row = r;
            cell.column = j;
            cell.remove = check.CharactersToRemove(text, last);
            return cell;
        }
    }
    return std::nullopt;
}

std::string DescribeUnstorableCell(const UnstorableCell& cell, const std::vector<std::string>& header) {
    switch (cell.reason) {
        case UnstorableReason::kNoColumns:
            return "列のない表は保存できません。";
        case UnstorableReason::kShapeMismatch:
            return "列名の数と列の数が合わないため保存できません。";
        case UnstorableReason::kText:
            break;
    }
    const std::string& name = cell.column < header.size() ? header[cell.column] : kNoName;
    const std::string column = name.empty() ? std::to_string(cell.column + 1) + "列目" : "「" + name + "」";
    const std::string where =
        cell.inHeader ? "列名の行の" + column + "は" : std::to_string(cell.row) + "行目の" + column + "の値は";
    return where + "保存できません。" + WhatToRemove(cell.remove) + "を取り除いてください。";
}

// Every write and the flush are checked: a full disk or a lost network share must not look like a
// saved table. Each line goes to the stream with one write.
bool WriteTable(std::FILE* stream, const std::vector<std::string>& header, const TextMatrix& cells) {
    std::string line;
    for (size_t i = 0; i < header.size(); ++i) {
        line += header[i];
        AppendSeparator(line, i + 1 == header.size());
    }
    if (!WriteLine(stream, line))
        return false;
    const uint32_t columns = static_cast<uint32_t>(header.size());
    for (uint32_t r = 0; r < cells.Rows(); ++r) {
        line.clear();
        for (uint32_t j = 0; j < columns; ++j) {
            line += CellText(cells, r, j);
            AppendSeparator(line, j + 1 == columns);
        }
        if (!WriteLine(stream, line))
            return false;
    }
    return FileCalls().flushStream(stream);
}

// Through the shared safe save, as every output of both programs.
bool SaveTable(const char* path, const std::vector<std::string>& header, const TextMatrix& cells) {
    if (FindUnstorableCell(header, cells))
        return false;
    return !SaveFile(path, [&](std::FILE* stream) { return WriteTable(stream, header, cells); });
}
