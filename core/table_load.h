#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/table.h"

class CCsvReader;

enum class LoadStatus {
    kLoaded,         // header and cells filled
    kMissing,        // no file or folder at the path; the table untouched
    kUnreadable,     // exists but could not be opened, sized or read in full; the table untouched
    kUnconvertible,  // UTF-8 with a character that code page 932 lacks; the table untouched
};

struct LoadDetails {
    TextForm form = TextForm::kCp932;
    // For kUnconvertible: the first field that holds such a character. Row 0 is the column-name line,
    // data rows count from 1; columns from 0.
    uint32_t row = 0;
    uint32_t column = 0;
};

// Expects an empty table; appends the column names. Throws std::bad_alloc, with the table untouched,
// when the table would not fit in the memory the machine has free. A file that starts with the UTF-8
// byte order mark is read as UTF-8; any other is taken byte for byte.
LoadStatus LoadTable(const char* path, Table& table, LoadDetails* details = nullptr);

// The same from an open stream, read to its end (standard input): kUnreadable when the read fails.
LoadStatus LoadTableFrom(std::FILE* stream, Table& table, LoadDetails* details = nullptr);

// The message for a kUnconvertible load of `path`, in the ANSI code page: the file, row and column.
std::string DescribeUnconvertibleField(const char* path, const LoadDetails& details);

// The table-building half of LoadTable, for a reader that is already loaded.
void FillTable(const CCsvReader& reader, Table& table);
