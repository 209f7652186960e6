#pragma once

#include <cstdint>

#include "core/matrix.h"

// The fewest task switches of a day in which every time slot has one of its assignments of greatest
// total level, by trying every such assignment of every slot. A slot without a complete assignment, or
// with nothing to staff, has nobody working. For small days only: the cost grows with the product of
// the assignments of neighbouring slots.
uint64_t FewestTaskSwitches(const IntMatrix& aptitude, const IntMatrix& required, const IntMatrix& availability);
