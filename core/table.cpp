#include "core/table.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "core/cp932.h"
#include "core/csv_reader.h"
#include "core/csv_split.h"
#include "core/file_access.h"
#include "core/position_list.h"
#include "core/stdio_file.h"

namespace {

constexpr size_t kStreamBuffer = 1 << 16;
// Names tried for the new file beside the target before the save gives up.
constexpr int kTemporaryNames = 16;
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

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

// Writes each line in the file's form: code page 932 as it is, or converted to UTF-8.
class CLineWriter {
  public:
    CLineWriter(std::FILE* file, TextForm form) : m_file(file), m_form(form) {}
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

// The widest row sets the column count; row 0 names the columns, short rows leave empty cells.
template <typename Fields>
void FillFrom(const Fields& reader, std::vector<std::string>& header, TextMatrix& cells) {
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

bool StartsWithUtf8Bom(const CCsvReader& reader) {
    return reader.Rows() > 0 && reader.FieldCount(0) > 0 && std::string_view(reader.Field(0, 0)).starts_with(kUtf8Bom);
}

// The fields of a reader that holds UTF-8, each converted to code page 932 and kept zero-terminated in
// one text, in the reader's shape; FillFrom takes it as it takes the reader.
class CConvertedFields {
  public:
    // False, with the field named in `details`, at the first field that does not convert exactly.
    bool Convert(const CCsvReader& reader, LoadDetails& details) {
        std::string text;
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
        return m_text.get() + m_fields[static_cast<size_t>(m_rowStarts[static_cast<size_t>(row)] + field)];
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

}  // namespace

// A folder passes the existence test and then fails to open, so it counts as unreadable, not missing.
LoadStatus LoadTable(const char* path, std::vector<std::string>& header, TextMatrix& cells, LoadDetails* details) {
    if (!FileCalls().pathExists(path))
        return LoadStatus::kMissing;
    CCsvReader reader;
    if (!reader.Load(path))
        return LoadStatus::kUnreadable;
    LoadDetails found;
    if (!StartsWithUtf8Bom(reader)) {
        FillTable(reader, header, cells);
    } else {
        found.form = TextForm::kUtf8WithBom;
        CConvertedFields converted;
        if (!converted.Convert(reader, found)) {
            if (details)
                *details = found;
            return LoadStatus::kUnconvertible;
        }
        FillFrom(converted, header, cells);
    }
    if (details)
        *details = found;
    return LoadStatus::kLoaded;
}

std::string DescribeUnconvertibleField(const char* path, const LoadDetails& details) {
    const std::string column = std::to_string(details.column + 1) + "列目";
    const std::string where =
        details.row == 0 ? "列名の行の" + column : std::to_string(details.row) + "行目の" + column;
    return std::string(path) + "の" + where + "に、シフトJIS（コードページ932）にない文字があるため読み込めません。";
}

void FillTable(const CCsvReader& reader, std::vector<std::string>& header, TextMatrix& cells) {
    FillFrom(reader, header, cells);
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
bool WriteTable(std::FILE* stream, const std::vector<std::string>& header, const TextMatrix& cells, TextForm form) {
    CLineWriter writer(stream, form);
    if (form == TextForm::kUtf8WithBom && !WriteLine(stream, std::string(kUtf8Bom)))
        return false;
    std::string line;
    for (size_t i = 0; i < header.size(); ++i) {
        line += header[i];
        AppendSeparator(line, i + 1 == header.size());
    }
    if (!writer.Write(line))
        return false;
    const uint32_t columns = static_cast<uint32_t>(header.size());
    for (uint32_t r = 0; r < cells.Rows(); ++r) {
        line.clear();
        for (uint32_t j = 0; j < columns; ++j) {
            line += CellText(cells, r, j);
            AppendSeparator(line, j + 1 == columns);
        }
        if (!writer.Write(line))
            return false;
    }
    return FileCalls().flushStream(stream);
}

// The target is replaced only by a complete, flushed and closed file, so a failure at any step leaves
// it as it was; the new file is removed again. The larger stream buffer only means fewer system calls.
bool SaveTable(const char* path, const std::vector<std::string>& header, const TextMatrix& cells, TextForm form) {
    if (FindUnstorableCell(header, cells))
        return false;
    std::string temporary;
    StdioFile file = CreateTemporaryBeside(path, temporary);
    if (!file)
        return false;
    std::setvbuf(file.get(), nullptr, _IOFBF, kStreamBuffer);
    const bool written = WriteTable(file.get(), header, cells, form) && FileCalls().commitStream(file.get());
    const bool closed = FileCalls().closeStream(file.release());
    if (written && closed && FileCalls().replaceFile(temporary.c_str(), path))
        return true;
    FileCalls().removeFile(temporary.c_str());
    return false;
}
