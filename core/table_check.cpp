#include "core/table_check.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

#include "core/csv_split.h"
#include "core/position_list.h"
#include "core/texts.h"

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

// Whether a name or a cell, written bare and followed by its separator, reads back as itself. The
// reader's own split decides: the writer's file is one such piece after another, and the scan starts
// each piece afresh, so a piece that splits right on its own splits right in the file.
class ReadBackCheck {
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
    PositionList m_fields;
    PositionList m_rows;
};

UnstorableCell ShapeFault(UnstorableReason reason) {
    UnstorableCell cell;
    cell.reason = reason;
    return cell;
}

const std::string kNoName;

std::string WhatToRemove(uint8_t remove) {
    static constexpr std::pair<UnstorableCharacter, const char*> kNames[] = {
        {kComma, core_texts::kCommaName},
        {kDoubleQuote, core_texts::kDoubleQuoteName},
        {kLineBreak, core_texts::kLineBreakName},
        {kZeroByte, core_texts::kZeroByteName},
        {kByteOrderMark, core_texts::kByteOrderMarkName},
    };
    std::string text;
    for (const auto& [character, name] : kNames) {
        if ((remove & character) == 0)
            continue;
        if (!text.empty())
            text += core_texts::kAnd;
        text += name;
    }
    return text;
}

}  // namespace

bool ReadsBackAsItself(std::string_view text, bool lastInLine) {
    if (!HasSplittingByte(text))
        return true;
    ReadBackCheck check;
    return check.ReadsBack(text, lastInLine);
}

// Names first, then the rows in order, as the file would hold them.
// A code page 932 file that starts with the UTF-8 byte order mark would read back as UTF-8.
std::optional<UnstorableCell> FindUnstorableCell(TableView table, TextForm form) {
    const std::vector<std::string>& header = table.Header();
    if (header.empty())
        return ShapeFault(UnstorableReason::kNoColumns);
    if (header.size() != table.Columns())
        return ShapeFault(UnstorableReason::kShapeMismatch);
    if (form == TextForm::kCp932 && std::string_view(header[0]).starts_with("\xEF\xBB\xBF")) {
        UnstorableCell cell;
        cell.inHeader = true;
        cell.remove = kByteOrderMark;
        return cell;
    }
    ReadBackCheck check;
    const uint32_t columns = table.Columns();
    for (uint32_t r = 0; r <= table.Rows(); ++r) {
        for (uint32_t j = 0; j < columns; ++j) {
            const std::string_view text = r == 0 ? std::string_view(header[j]) : table.Cell(r - 1, j);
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
            return core_texts::kNoColumns;
        case UnstorableReason::kShapeMismatch:
            return core_texts::kShapeMismatch;
        case UnstorableReason::kText:
            break;
    }
    const std::string& name = cell.column < header.size() ? header[cell.column] : kNoName;
    const std::string column = name.empty() ? std::to_string(cell.column + 1) + core_texts::kColumnOrdinal
                                            : core_texts::kNameOpen + name + core_texts::kNameClose;
    const std::string where = cell.inHeader ? core_texts::kHeaderRowOf + column + core_texts::kNameIs
                                            : std::to_string(cell.row) + core_texts::kRowOrdinal + core_texts::kOf +
                                                  column + core_texts::kValueIs;
    return where + core_texts::kCannotSave + WhatToRemove(cell.remove) + core_texts::kRemove;
}
