#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/matrix.h"

class CCsvReader;

// A table is its column names (the first CSV line) and a text matrix of the remaining lines; both
// are owned by whoever holds the table, and nothing here keeps them. The header always has as many names
// as the matrix has columns.

enum class LoadStatus {
    kLoaded,      // header and cells filled
    kMissing,     // no file or folder at the path; header and cells untouched
    kUnreadable,  // exists but could not be opened, sized or read in full; header and cells untouched
};

// Expects an empty header and a new matrix; appends the column names. Throws std::bad_alloc, with the
// table untouched, when the table would not fit in the memory the machine has free.
LoadStatus LoadTable(const char* path, std::vector<std::string>& header, TextMatrix& cells);

// The same from an open stream, read to its end (standard input): kUnreadable when the read fails.
LoadStatus LoadTableFrom(std::FILE* stream, std::vector<std::string>& header, TextMatrix& cells);

// The table-building half of LoadTable, for a reader that is already loaded.
void FillTable(const CCsvReader& reader, std::vector<std::string>& header, TextMatrix& cells);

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
};

struct UnstorableCell {
    UnstorableReason reason = UnstorableReason::kText;
    bool inHeader = false;  // the column-name line rather than a data row
    uint32_t row = 0;       // data row, counted from 1; 0 in the header
    uint32_t column = 0;    // from 0
    uint8_t remove = 0;     // UnstorableCharacter bits, for kText
};

// The first name or cell, in file order, that would not read back as itself, or a reason of the
// table's shape; nothing when the whole table can be saved.
std::optional<UnstorableCell> FindUnstorableCell(const std::vector<std::string>& header, const TextMatrix& cells);

// A message that names `cell`, in the ANSI code page: which row and column, and what to remove.
std::string DescribeUnstorableCell(const UnstorableCell& cell, const std::vector<std::string>& header);

// Writes the table as CRLF-terminated, unquoted CSV to an open stream and flushes it; false when any
// write or the flush fails. It writes what it is given: callers that need the table back check it with
// FindUnstorableCell first.
bool WriteTable(std::FILE* stream, const std::vector<std::string>& header, const TextMatrix& cells);

// Saves through a new file beside `path` that then replaces it in one step (SaveFile). False, with the
// file at `path` as it was, when FindUnstorableCell refuses the table (nothing is written), or when the
// save fails.
bool SaveTable(const char* path, const std::vector<std::string>& header, const TextMatrix& cells);
