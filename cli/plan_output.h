#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/plan_warnings.h"
#include "core/matrix.h"
#include "engine/output.h"

// One JSON document in UTF-8: the result table's columns and rows, and the short time slots with their
// timeline row numbers (`slotRows`, counted from 1, one per result row) and their shortage breakdown.
// `taskNames` is the aptitude table's header (task t at index t + 1). `warnings` lists the number cells
// that read as 0 although they hold a digit.
std::string PlanJson(const OutputOutcome& outcome,
                     const std::vector<uint32_t>& slotRows,
                     const std::vector<std::string>& taskNames,
                     const std::vector<CellWarning>& warnings);

// A JSON string literal of a code page 932 text.
std::string JsonString(std::string_view cp932);
