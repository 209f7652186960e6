#pragma once

#include <cstdint>
#include <vector>

#include "core/matrix.h"

// The fewest task switches of a day in which every time slot has one of its assignments of greatest
// total level, by trying every such assignment of every slot. A slot without a complete assignment, or
// with nothing to staff, has nobody working. For small days only: the cost grows with the product of
// the assignments of neighbouring slots.
uint64_t FewestTaskSwitches(const IntMatrix& aptitude, const IntMatrix& required, const IntMatrix& availability);

// Every assignment of greatest total level of one time slot, each as the task per worker or -1, by
// trying them all; one with nobody working when the slot has none or nothing to staff.
std::vector<std::vector<int32_t>> BestSlotAssignments(const IntMatrix& aptitude,
                                                      const IntMatrix& required,
                                                      const IntMatrix& availability,
                                                      uint32_t row);
