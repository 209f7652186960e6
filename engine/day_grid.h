#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/matrix.h"
#include "engine/output.h"
#include "engine/search.h"

// One run's plan as result codes, before any of it becomes text: what RunOutput composes its table from,
// and what a writer can turn into CSV bytes directly. Kept from one run to the next, its lists and the
// solver keep their storage.
struct DayGrid {
    const char* message = nullptr;       // as OutputOutcome::message
    std::vector<int32_t> tickedWorkers;  // aptitude rows of the worker positions
    std::vector<int32_t> tickedSlots;    // timeline rows of the result rows
    IntMatrix availability;              // result rows x worker positions: 0 free, CELL_BREAK
    IntMatrix grid;                      // result rows x worker positions: result cell codes
    std::vector<uint32_t> firstEqual;    // per result row, the first row with the same slot
    std::vector<uint32_t> failedRows;    // result rows short of staff, ascending
    SlotSolver solver;
    SlotOutcome outcome;
};

// The checks and the search of RunOutput, with its effect on `aptitude` and `required`. Cell texts become
// numbers and break marks as they are read, with no table in between.
void PlanDayGrid(const OutputRequest& request, IntMatrix& aptitude, IntMatrix& required, DayGrid& day);

// The result table's text of a cell code; `taskNames` is the aptitude header.
std::string_view ResultCellText(int32_t code, const std::vector<std::string>& taskNames);

// Whether every name, time label and cell text of the result reads back from its CSV as itself, which
// FindUnstorableCell would confirm cell by cell. Each distinct text is checked once.
bool ResultReadsBack(const OutputRequest& request, const DayGrid& day);

// Appends the result table as WriteTable writes it (CRLF-terminated, unquoted), cell texts copied
// straight from the tables, to `csv`.
void AppendResultCsv(const OutputRequest& request, const DayGrid& day, std::string& csv);
