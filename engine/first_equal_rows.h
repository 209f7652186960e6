#pragma once

#include <cstdint>
#include <vector>

#include "core/matrix.h"
#include "engine/slot_input.h"

// For each result row, the first row with the same free workers and head counts (itself when it is
// the first), so that a repeated time slot can take the earlier outcome; the levels, the same for every
// row, are not read. Memory is a few integers a row.
std::vector<uint32_t> FirstEqualRows(const SlotInput& input);
