#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/table.h"

// The texts that a table's codes stand for: code c reads as texts[c - first], a code outside the list
// as texts[outside].
struct CodeTexts {
    int32_t first = 0;
    std::vector<std::string_view> texts;
    size_t outside = 0;

    size_t IndexOf(int32_t code) const {
        const auto index = static_cast<size_t>(int64_t{code} - first);
        return index < texts.size() ? index : outside;
    }
    std::string_view Of(int32_t code) const { return texts.empty() ? std::string_view() : texts[IndexOf(code)]; }
};

// A table whose first column is text and whose other cells are codes of a few texts each, read row by
// row: the CSV writer and the window's table are both made from it, so they hold the same rows.
// Its texts belong to whoever implements it and stay valid while it does.
class CodedRows {
  public:
    virtual uint32_t Rows() const = 0;
    virtual uint32_t CodedColumns() const = 0;
    virtual std::string_view ColumnName(uint32_t column) const = 0;  // 0 names the label column
    virtual std::string_view Label(uint32_t row) const = 0;
    virtual const int32_t* Codes(uint32_t row) const = 0;  // CodedColumns() codes
    virtual const CodeTexts& Texts() const = 0;

  protected:
    CodedRows() = default;
    CodedRows(const CodedRows&) = default;
    CodedRows& operator=(const CodedRows&) = default;
    ~CodedRows() = default;
};

// The rows as WriteTable would write their table (CRLF-terminated, unquoted), appended to `csv`: the
// column-name line, then rows `first` to `end - 1`.
void AppendCodedHeader(const CodedRows& rows, std::string& csv);
void AppendCodedRows(const CodedRows& rows, uint32_t first, uint32_t end, std::string& csv);

// The whole table to an open stream in pieces of about 64 KiB, made in `buffer` (whose storage a caller
// may keep from one table to the next), then flushed; false when a write or the flush fails.
bool WriteCodedRows(std::FILE* stream, const CodedRows& rows, std::string& buffer);

// Whether every name, label and code's text reads back from the CSV as itself, as FindUnstorableCell
// would find cell by cell; each text of the list is checked once, in either place of a line.
bool CodedRowsReadBack(const CodedRows& rows);

// The table itself, every cell its text.
Table CodedRowsTable(const CodedRows& rows);
