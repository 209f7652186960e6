#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/table.h"

// Why a table cannot be written so that it reads back as itself.
enum class UnstorableReason {
    kText,           // a name's or a cell's text: `remove` says what to take out of it
    kNoColumns,      // no names: the empty file written reads back as one column
    kShapeMismatch,  // the names and the matrix's columns differ in number
};

// Characters whose removal makes a text read back as itself.
enum UnstorableCharacter : uint8_t {
    kComma = 1,
    kDoubleQuote = 2,
    kLineBreak = 4,
    kZeroByte = 8,
    kByteOrderMark = 16,  // a first name that starts with the bytes EF BB BF, which mark a UTF-8 file
};

struct UnstorableCell {
    UnstorableReason reason = UnstorableReason::kText;
    bool inHeader = false;  // the column-name line rather than a data row
    uint32_t row = 0;       // data row, counted from 1; 0 in the header
    uint32_t column = 0;    // from 0
    uint8_t remove = 0;     // UnstorableCharacter bits, for kText
};

// The first name or cell, in file order, that would not read back as itself when written in `form`, or a
// reason of the table's shape; nothing when the whole table can be saved.
std::optional<UnstorableCell> FindUnstorableCell(TableView table, TextForm form = TextForm::kCp932);

// A message that names `cell` of the table with column names `header`, in the ANSI code page: which row
// and column, and what to remove.
std::string DescribeUnstorableCell(const UnstorableCell& cell, const std::vector<std::string>& header);
