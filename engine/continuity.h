#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/matrix.h"
#include "engine/matching.h"
#include "engine/pins.h"
#include "engine/search.h"
#include "engine/slot_input.h"

// One time slot planned for continuity: among the assignments with the greatest total level, one
// that keeps as many workers as it can on the task they had before and, second, on the task they are
// expected to have next. Its working storage is kept from one call to the next.
class ContinuitySolver {
  public:
    // `before` and `after` hold one entry per worker position: the worker's task in the neighbouring
    // time slot, or a negative value when the worker does not work there; nullptr when there is none.
    // The verdict and the slot list are those of SlotSolver::Solve.
    void Solve(const SlotInput& input, uint32_t row, const int32_t* before, const int32_t* after, SlotOutcome& outcome);

  private:
    void WeighSwitches(const int32_t* before, const int32_t* after, size_t positions);
    void ListAssignment(const LevelMatching& chosen, SlotOutcome& outcome);

    std::vector<int32_t> m_available;
    CompactSlot m_slot;
    LevelMatching m_levels;           // the best total level and the pairs that keep it
    MatchingProblem m_switchProblem;  // the pairs that keep it, weighed by the switches they save
    LevelMatching m_switches;         // among those, the assignment that saves the most switches
    std::vector<uint32_t> m_next;     // per task: the next position of the slot list to fill
};

// The whole day planned for continuity into `grid` (time slots x workers, result cell codes with
// break marks), and the rows short of staff into `failedRows`, ascending. Every time slot keeps the
// greatest total level and the verdict that it has on its own. `pins` (by row, then worker) are the
// day's fixed points: the input leaves their workers out, and the neighbouring slots see their tasks.
void PlanWithContinuity(const SlotInput& input,
                        IntMatrix& grid,
                        std::vector<uint32_t>& failedRows,
                        std::span<const HeldPin> pins = {});

// Task switches in a grid of result cell codes: a worker who has a task in two consecutive rows,
// different ones.
uint64_t CountTaskSwitches(const IntMatrix& grid);
