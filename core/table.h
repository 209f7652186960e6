#pragma once

#include <string>
#include <vector>

#include "core/matrix.h"

class CCsvReader;

// A table is its column names (the first CSV line) and a text matrix of the remaining lines; both
// are owned by whoever holds the table (a table editor window). The header always has as many names
// as the matrix has columns.

enum class LoadStatus {
    kLoaded,      // header and cells filled
    kMissing,     // no file or folder at the path; header and cells untouched
    kUnreadable,  // exists but could not be opened, sized or read; header and cells untouched
};

// Expects an empty header and a new matrix; appends the column names.
LoadStatus LoadTable(const char* path, std::vector<std::string>& header, TextMatrix& cells);

// The table-building half of LoadTable, for a reader that is already loaded.
void FillTable(const CCsvReader& reader, std::vector<std::string>& header, TextMatrix& cells);

// Writes the table as CRLF-terminated, unquoted CSV. False when the file cannot be created or when
// any write, the flush or the close fails.
bool SaveTable(const char* path, const std::vector<std::string>& header, const TextMatrix& cells);
