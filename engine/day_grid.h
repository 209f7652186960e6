#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/matrix.h"
#include "engine/day.h"
#include "engine/output.h"
#include "engine/search.h"

// One run's plan as result codes, before any of it becomes text: what RunOutput composes its result
// table from, and what a writer can turn into CSV bytes directly. Kept from one run to the next, its
// matrices, lists and solver keep their storage.
struct DayGrid {
    const char* message = nullptr;  // as OutputOutcome::message
    bool levelsBuilt = false;       // the levels exist even when the time slots' tick check fails
    bool requiredBuilt = false;
    std::vector<int32_t> workerRows;   // aptitude rows of the worker positions
    std::vector<int32_t> slotRows;     // timeline rows of the result rows
    IntMatrix levels;                  // worker positions x tasks
    IntMatrix required;                // result rows x tasks
    IntMatrix availability;            // result rows x worker positions: 0 free, CELL_BREAK
    IntMatrix grid;                    // result rows x worker positions: result cell codes
    std::vector<uint32_t> firstEqual;  // per result row, the first row with the same slot
    std::vector<uint32_t> failedRows;  // result rows short of staff, ascending
    SlotSolver solver;
    SlotOutcome outcome;
};

// The checks and the search of RunOutput. Cell texts become numbers and break marks as they are read.
void PlanDayGrid(const Day& day, DayGrid& grid, PlanMode mode = PlanMode::kSlotBySlot);

// The result table's text of a cell code; `taskNames` is the aptitude header.
std::string_view ResultCellText(int32_t code, const std::vector<std::string>& taskNames);

// Whether every name, time label and cell text of the result reads back from its CSV as itself, as
// FindUnstorableCell would find cell by cell. Each distinct text is checked once.
bool ResultReadsBack(const Day& day, const DayGrid& grid);

// The result table as WriteTable writes it (CRLF-terminated, unquoted), cell texts copied straight
// from the tables, appended to `csv`: the column-name line, then result rows `first` to `end - 1`.
void AppendResultHeader(const Day& day, const DayGrid& grid, std::string& csv);
void AppendResultRows(const Day& day, const DayGrid& grid, uint32_t first, uint32_t end, std::string& csv);
