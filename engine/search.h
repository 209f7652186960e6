#pragma once

#include <cstdint>
#include <vector>

#include "core/matrix.h"
#include "engine/matching.h"
#include "engine/slot_fixing.h"
#include "engine/slot_input.h"

enum class SlotVerdict { kChosen, kNothingToStaff, kShortOfStaff };

struct SlotOutcome {
    SlotVerdict verdict = SlotVerdict::kNothingToStaff;
    std::vector<int32_t> slots;       // when chosen: the task of each slot, grouped by ascending task
    std::vector<int32_t> assignment;  // when chosen: the worker position that fills each slot
};

// The slot search with its working storage, which it keeps from one call to the next: a run that
// solves many time slots with one solver allocates only while its slots grow.
class SlotSolver {
  public:
    // The outcome of result row `row` into `outcome`, whose lists keep their storage.
    void Solve(const SlotInput& input, uint32_t row, SlotOutcome& outcome);

    // Finds, among the complete assignments of distinct able workers from `available` to `slots` with
    // the greatest total level, the first in enumeration order. False when none exists.
    bool Search(const IntMatrix& levels,
                const std::vector<int32_t>& available,
                const std::vector<int32_t>& slots,
                std::vector<int32_t>& assignment);

  private:
    std::vector<int32_t> m_available;  // free worker positions of the row being solved
    CompactSlot m_slot;
    LevelMatching m_matching;
    OrderedFixing m_fixing;
};

// The free workers of result row `row` into `available` and, when the row needs a search, its slot
// list into `slots` (each task as often as its head count, ascending). The verdict when no search is
// needed; kChosen when the search decides.
SlotVerdict GatherSlot(const SlotInput& input,
                       uint32_t row,
                       std::vector<int32_t>& available,
                       std::vector<int32_t>& slots);

// Finds, among the complete assignments of distinct able workers from `available` to `slots` with the
// greatest total level, the first in enumeration order. False when no complete assignment exists.
bool SearchAssignments(const IntMatrix& levels,
                       const std::vector<int32_t>& available,
                       const std::vector<int32_t>& slots,
                       std::vector<int32_t>& assignment);

// The outcome of result row `row`. This and SearchAssignments keep a solver per thread for small slots.
SlotOutcome SolveTimeSlot(const SlotInput& input, uint32_t row);
