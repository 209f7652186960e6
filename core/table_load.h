#pragma once

#include "core/table.h"

class CCsvReader;

enum class LoadStatus {
    kLoaded,      // header and cells filled
    kMissing,     // no file or folder at the path; the table untouched
    kUnreadable,  // exists but could not be opened, sized or read in full; the table untouched
};

// Expects an empty table; appends the column names. Throws std::bad_alloc, with the table untouched,
// when the table would not fit in the memory the machine has free.
LoadStatus LoadTable(const char* path, Table& table);

// The table-building half of LoadTable, for a reader that is already loaded.
void FillTable(const CCsvReader& reader, Table& table);
