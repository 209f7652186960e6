#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/matrix.h"
#include "engine/shortage.h"

// Read-only view of one input table; the caller owns it.
struct TableRef {
    const std::vector<std::string>& header;
    const TextMatrix& cells;
};

// One run's input: the three tables and the tick lists, as they stand when the run starts.
// A tick list holds one entry per data row of its table (non-zero = ticked); a missing entry counts
// as unticked.
struct OutputRequest {
    TableRef aptitude;
    std::vector<char> aptitudeTicks;
    TableRef timeline;
    std::vector<char> timelineTicks;
    TableRef breaks;
};

struct OutputOutcome {
    // One of the five check messages (code page 932), or nullptr when the result below is valid.
    const char* message = nullptr;
    std::vector<std::string> header;   // result table: "" then the ticked workers' names
    TextMatrix cells;                  // ticked time slots x (1 + ticked workers)
    std::vector<uint32_t> failedRows;  // result rows that were short of staff, ascending
    IntMatrix codes;                   // the result grid: each cell's code, ticked time slots x ticked workers
    // Why each failed row is short, in the same order.
    std::vector<SlotShortage> shortages;
};

// One whole run, from the input tables to the result table. `aptitude` and `required` are the caller's
// matrices, rebuilt by every run that gets past the shape checks.
OutputOutcome RunOutput(const OutputRequest& request, IntMatrix& aptitude, IntMatrix& required);
