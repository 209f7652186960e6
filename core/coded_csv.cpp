#include "core/coded_csv.h"

#include <algorithm>
#include <cstring>

#include "core/file_access.h"
#include "core/table_check.h"

namespace {

void AppendCell(std::string& csv, std::string_view text, bool last) {
    csv.append(text);
    if (last)
        csv.append("\r\n", 2);
    else
        csv.push_back(',');
}

// The rows with each cell one fixed-size copy of its text and comma from a table of 16-byte pieces, the
// last cell's comma then turned into the line end. The string grows by the rows' bound at the longest
// text, and one piece more for the last copy. False, with nothing written, when a text is too long for
// a piece.
bool AppendRowsByPieces(const CodedRows& rows, uint32_t first, uint32_t end, std::string& csv) {
    constexpr size_t kPiece = 16;
    const std::vector<std::string_view>& texts = rows.Texts().texts;
    const uint32_t columns = rows.CodedColumns();
    if (columns == 0 || texts.empty())
        return false;
    std::vector<char> pieces(texts.size() * kPiece);
    std::vector<uint8_t> lengths(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].size() + 1 > kPiece)
            return false;
        std::copy(texts[i].begin(), texts[i].end(), pieces.begin() + static_cast<ptrdiff_t>(i * kPiece));
        pieces[i * kPiece + texts[i].size()] = ',';
        lengths[i] = static_cast<uint8_t>(texts[i].size() + 1);
    }
    const size_t used = csv.size();
    const size_t longest = *std::max_element(lengths.begin(), lengths.end());
    size_t bound = used + kPiece;
    for (uint32_t j = first; j < end; ++j)
        bound += rows.Label(j).size() + 2 + size_t{columns} * longest;
    csv.resize(bound);
    char* out = csv.data() + used;
    // Held in locals: the compiler cannot know that the bytes written leave the lists alone.
    const int64_t firstCode = rows.Texts().first;
    const size_t count = texts.size();
    const size_t outside = rows.Texts().outside;
    const char* const piece = pieces.data();
    const uint8_t* const length = lengths.data();
    for (uint32_t j = first; j < end; ++j) {
        const std::string_view label = rows.Label(j);
        out = std::copy(label.begin(), label.end(), out);
        *out++ = ',';
        const int32_t* const codes = rows.Codes(j);
        for (uint32_t c = 0; c < columns; ++c) {
            auto index = static_cast<size_t>(codes[c] - firstCode);
            index = index < count ? index : outside;
            std::memcpy(out, piece + index * kPiece, kPiece);
            out += length[index];
        }
        out[-1] = '\r';
        *out++ = '\n';
    }
    csv.resize(static_cast<size_t>(out - csv.data()));
    return true;
}

}  // namespace

void AppendCodedHeader(const CodedRows& rows, std::string& csv) {
    const uint32_t columns = rows.CodedColumns();
    for (uint32_t c = 0; c <= columns; ++c)
        AppendCell(csv, rows.ColumnName(c), c == columns);
}

void AppendCodedRows(const CodedRows& rows, uint32_t first, uint32_t end, std::string& csv) {
    end = std::min(end, rows.Rows());
    if (first >= end || AppendRowsByPieces(rows, first, end, csv))
        return;
    const uint32_t columns = rows.CodedColumns();
    const CodeTexts& texts = rows.Texts();
    for (uint32_t j = first; j < end; ++j) {
        AppendCell(csv, rows.Label(j), columns == 0);
        const int32_t* const codes = rows.Codes(j);
        for (uint32_t c = 0; c < columns; ++c)
            AppendCell(csv, texts.Of(codes[c]), c + 1 == columns);
    }
}

// Every write and the flush are checked, as WriteTable checks them.
bool WriteCodedRows(std::FILE* stream, const CodedRows& rows, std::string& buffer) {
    constexpr size_t kPieceBytes = size_t{1} << 16;
    const auto written = [&] {
        const bool done = FileCalls().writeStream(buffer.data(), buffer.size(), stream) == buffer.size();
        buffer.clear();
        return done;
    };
    buffer.clear();
    AppendCodedHeader(rows, buffer);
    const size_t rowBytes = 16 * (size_t{rows.CodedColumns()} + 1);
    const uint32_t rowsPerPiece = static_cast<uint32_t>(std::max<size_t>(1, kPieceBytes / rowBytes));
    for (uint32_t j = 0; j < rows.Rows(); j += rowsPerPiece) {
        AppendCodedRows(rows, j, j + std::min(rowsPerPiece, rows.Rows() - j), buffer);
        if (buffer.size() >= kPieceBytes && !written())
            return false;
    }
    return written() && FileCalls().flushStream(stream);
}

// A code's text may stand in any cell, so it must read back both inside a line and at its end.
bool CodedRowsReadBack(const CodedRows& rows) {
    const uint32_t columns = rows.CodedColumns();
    for (uint32_t c = 0; c <= columns; ++c) {
        if (!ReadsBackAsItself(rows.ColumnName(c), c == columns))
            return false;
    }
    for (uint32_t j = 0; j < rows.Rows(); ++j) {
        if (!ReadsBackAsItself(rows.Label(j), columns == 0))
            return false;
    }
    const std::vector<std::string_view>& texts = rows.Texts().texts;
    return columns == 0 || std::all_of(texts.begin(), texts.end(), [](std::string_view text) {
               return ReadsBackAsItself(text, false) && ReadsBackAsItself(text, true);
           });
}

Table CodedRowsTable(const CodedRows& rows) {
    Table table;
    const uint32_t columns = rows.CodedColumns();
    for (uint32_t c = 0; c <= columns; ++c)
        table.header.emplace_back(rows.ColumnName(c));
    table.cells.Resize(rows.Rows(), columns + 1);
    const CodeTexts& texts = rows.Texts();
    for (uint32_t j = 0; j < rows.Rows(); ++j) {
        table.cells.SetAt(j, 0, rows.Label(j));
        const int32_t* const codes = rows.Codes(j);
        for (uint32_t c = 0; c < columns; ++c)
            table.cells.SetAt(j, c + 1, texts.Of(codes[c]));
    }
    return table;
}
