#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/plan_options.h"
#include "core/matrix.h"

// Tick marks for a table's rows, as the window's check boxes hold them: every row ticked, then each
// choice unticked. A name is matched against column 0 after conversion to code page 932. False with a
// UTF-8 message in `error` when a choice names no row, or a name stands in more than one row.
bool TickRows(const TextMatrix& cells,
              const std::vector<RowChoice>& skipped,
              const char* rowOption,
              std::vector<char>& ticks,
              std::string& error);

// The table row numbers (counted from 1) of the ticked rows, in order: result row j is ticked row j.
std::vector<uint32_t> TickedRowNumbers(const std::vector<char>& ticks);
