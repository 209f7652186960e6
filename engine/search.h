#pragma once

#include <cstdint>
#include <vector>

#include "core/matrix.h"

enum class SlotVerdict { kChosen, kNothingToStaff, kShortOfStaff };

struct SlotOutcome {
    SlotVerdict verdict = SlotVerdict::kNothingToStaff;
    std::vector<int32_t> slots;       // when chosen: the task of each slot, grouped by ascending task
    std::vector<int32_t> assignment;  // when chosen: the worker position that fills each slot
};

// Finds, among the complete assignments of distinct able workers from `available` to `slots` with the
// greatest total level, the first in enumeration order. False when no complete assignment exists.
bool SearchAssignments(const IntMatrix& aptitude,
                       const std::vector<int32_t>& available,
                       const std::vector<int32_t>& slots,
                       std::vector<int32_t>& assignment);

// The outcome of result row `row`, from the main window's matrices and the availability matrix.
SlotOutcome SolveTimeSlot(const IntMatrix& aptitude,
                          const IntMatrix& required,
                          const IntMatrix& availability,
                          uint32_t row);
