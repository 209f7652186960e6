#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/matrix.h"
#include "engine/matching.h"
#include "engine/pins.h"
#include "engine/search.h"
#include "engine/slot_input.h"

// One time slot's assignments of greatest total level, as the level search leaves them: the slot's
// free workers able for one of its tasks, the tasks with their head counts, the tight pairs and the
// workers that may stay without a task. An assignment is one of the best exactly when it fills every
// head count with tight pairs and leaves only freeable workers without a task. A pinned worker is no
// part of it: the slot's input leaves the worker out.
struct SlotChoices {
    SlotVerdict verdict = SlotVerdict::kNothingToStaff;
    std::vector<int32_t> workers;        // compact worker -> worker position
    std::vector<int32_t> tasks;          // compact task -> task index
    std::vector<uint32_t> demand;        // per compact task
    std::vector<uint32_t> firstTight;    // per compact worker and one past: where its tight tasks start
    std::vector<uint32_t> tightTasks;    // compact tasks, each worker's ascending
    std::vector<char> freeable;          // per compact worker
    std::vector<int32_t> compactWorker;  // worker position -> compact worker, or -1
    std::vector<int32_t> compactTask;    // task index -> compact task, or -1
    std::vector<int32_t> levelPlaces;    // per compact worker: the level search's compact task, or -1
    bool single = false;                 // only one best assignment: every worker has one way

    bool Tight(uint32_t worker, uint32_t task) const;
    // Whether `worker` (a position) may have `task` (an index, or negative for none) in a best assignment.
    bool Allows(int32_t worker, int32_t task) const;
};

// One time slot planned for continuity: among the assignments with the greatest total level, one
// that keeps as many workers as it can on the task they had before and, second, on the task they are
// expected to have next. Its working storage is kept from one call to the next.
class ContinuitySolver {
  public:
    // `before` and `after` hold one entry per worker position: the worker's task in the neighbouring
    // time slot, or a negative value when the worker does not work there; nullptr when there is none.
    // The verdict and the slot list are those of SlotSolver::Solve.
    void Solve(const SlotInput& input, uint32_t row, const int32_t* before, const int32_t* after, SlotOutcome& outcome);

    // The best assignments of result row `row` into `choices`; the verdict and slot list into `outcome`.
    void Gather(const SlotInput& input, uint32_t row, SlotChoices& choices, SlotOutcome& outcome);
    // Among the best assignments of `choices`, one with the fewest weighed switches: `beforeWeight` for
    // each worker whose task differs from a task in `before`, `afterWeight` for `after`; each task per
    // worker position, or -1, into `tasks`. With `pinnedWorker` (a position) only the assignments that
    // give it `pinnedTask` count: false when there is none.
    bool Choose(const SlotChoices& choices,
                const int32_t* before,
                int32_t beforeWeight,
                const int32_t* after,
                int32_t afterWeight,
                int32_t* tasks,
                int32_t pinnedWorker = -1,
                int32_t pinnedTask = -1);

  private:
    bool KeepsAll(const SlotChoices& choices, const int32_t* kept, int32_t* tasks);

    std::vector<int32_t> m_available;
    CompactSlot m_slot;
    LevelMatching m_levels;           // the best total level and the pairs that keep it
    MatchingProblem m_switchProblem;  // the pairs that keep it, weighed by the switches they save
    LevelMatching m_switches;         // among those, the assignment that saves the most switches
    std::vector<uint32_t> m_filled;   // per compact task: the workers kept on it
    struct TightPair {
        uint32_t worker, task;
    };
    std::vector<TightPair> m_tightPairs;
    std::vector<uint32_t> m_tightCount;  // per compact worker: its tight pairs, then where they go
    std::vector<uint32_t> m_next;        // per task: the next position of the slot list to fill
    SlotChoices m_choices;
};

// The whole day planned for continuity into `grid` (time slots x workers, result cell codes with
// break marks), and the rows short of staff into `failedRows`, ascending. Every time slot keeps the
// greatest total level and the verdict that it has on its own. `pins` (by row, then worker) are the
// day's fixed points: the input leaves their workers out, and the neighbouring slots see their tasks.
void PlanWithContinuity(const SlotInput& input,
                        IntMatrix& grid,
                        std::vector<uint32_t>& failedRows,
                        std::span<const HeldPin> pins = {});
// The same with FirstEqualRows(input) given.
void PlanWithContinuity(const SlotInput& input,
                        const std::vector<uint32_t>& firstEqual,
                        IntMatrix& grid,
                        std::vector<uint32_t>& failedRows,
                        std::span<const HeldPin> pins = {});

// Task switches in a grid of result cell codes: a worker who has a task in two consecutive rows,
// different ones.
uint64_t CountTaskSwitches(const IntMatrix& grid);
