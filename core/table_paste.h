#pragma once

#include <cstdint>
#include <vector>

#include "core/edit_history.h"
#include "core/matrix.h"
#include "core/tsv.h"

// Rows of cells moved between a table and the clipboard's tab-separated text.

// The rows given, every column of each, as FormatTsv takes them.
TsvRows RowsOfTable(const TextMatrix& cells, const std::vector<uint32_t>& rows);

struct PastePlan {
    EditStep step;       // one change per pasted cell that lies inside the table, in reading order
    size_t leftOut = 0;  // cells that would fall outside the table
};

// What pasting `rows` with its first cell at (row, column) changes; nothing is changed here.
PastePlan PlanPaste(const TextMatrix& cells, uint32_t row, uint32_t column, const TsvRows& rows);

// Where ToCp932 found a cell that has no exact code page 932 form, counted from 0 in the pasted text.
struct PastedCell {
    uint32_t row = 0;
    uint32_t column = 0;
};

// Converts UTF-8 rows to code page 932 in place; false, with the first refused cell in `refused` and
// the rows left partly converted, when a cell holds a character without an exact code page 932 form.
bool ToCp932(TsvRows& rows, PastedCell& refused);
