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
// part of it: the slot's input leaves the worker out. A view into a SlotChoiceStore, valid while the
// store grows no more.
struct SlotChoices {
    SlotVerdict verdict = SlotVerdict::kNothingToStaff;
    bool single = false;                     // only one best assignment: every worker has one way
    uint32_t workerCount = 0;                // compact workers
    uint32_t taskCount = 0;                  // compact tasks
    uint32_t positionCount = 0;              // worker positions of the input
    uint32_t headCount = 0;                  // the slot's positions, every head count together
    uint32_t mustWork = 0;                   // compact workers that are not freeable
    const int32_t* workers = nullptr;        // compact worker -> worker position
    const int32_t* tasks = nullptr;          // compact task -> task index, ascending
    const uint32_t* demand = nullptr;        // per compact task
    uint32_t tightWords = 0;                 // words of tight marks per compact worker
    const uint64_t* tightMarks = nullptr;    // per compact worker: a bit per compact task it is tight for
    const char* freeable = nullptr;          // per compact worker
    const int32_t* levelPlaces = nullptr;    // per compact worker: the level search's compact task, or -1
    const int32_t* compactWorker = nullptr;  // worker position -> compact worker, or -1
    const int32_t* compactTask = nullptr;    // task index -> compact task, or -1

    bool Tight(uint32_t worker, uint32_t task) const {
        return (tightMarks[size_t{worker} * tightWords + task / 64] >> (task % 64) & 1) != 0;
    }
    // Calls `visit` with each compact task that compact `worker` is tight for, ascending.
    template <typename Visit>
    void ForEachTight(uint32_t worker, const Visit& visit) const {
        const uint64_t* const marks = tightMarks + size_t{worker} * tightWords;
        for (uint32_t word = 0; word < tightWords; ++word) {
            for (uint64_t bits = marks[word]; bits != 0; bits &= bits - 1)
                visit(word * 64 + static_cast<uint32_t>(__builtin_ctzll(bits)));
        }
    }
    // Whether `worker` (a position) may have `task` (an index, or negative for none) in a best assignment.
    bool Allows(int32_t worker, int32_t task) const;
};

// The best assignments of many time slots, each slot's lists in arrays that all of them share, so that
// a day allocates only while those arrays grow. Kept from one day to the next.
class SlotChoiceStore {
  public:
    // Forgets every slot; the slots to come are of an input of `positions` workers and `tasks` tasks.
    void Clear(uint32_t positions, uint32_t tasks);
    uint32_t Size() const { return static_cast<uint32_t>(m_slots.size()); }
    SlotChoices At(uint32_t slot) const;

  private:
    friend class ContinuitySolver;
    struct Slot {
        SlotVerdict verdict = SlotVerdict::kNothingToStaff;
        bool single = false;
        uint32_t firstWorker = 0, workerCount = 0;
        uint32_t firstTask = 0, taskCount = 0;
        uint32_t tightWords = 0;
        uint32_t headCount = 0, mustWork = 0;
        size_t firstMark = 0;  // where the slot's tight marks start
    };

    uint32_t m_positions = 0;
    uint32_t m_taskColumns = 0;
    std::vector<Slot> m_slots;
    std::vector<int32_t> m_workers;        // per compact worker of every slot
    std::vector<char> m_freeable;          // per compact worker
    std::vector<int32_t> m_levelPlaces;    // per compact worker
    std::vector<uint64_t> m_tightMarks;    // per compact worker, its words of tight marks
    std::vector<int32_t> m_tasks;          // per compact task of every slot
    std::vector<uint32_t> m_demand;        // per compact task
    std::vector<int32_t> m_compactWorker;  // per slot, per worker position
    std::vector<int32_t> m_compactTask;    // per slot, per task index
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

    // The best assignments of result row `row` added to `store`; the verdict and slot list into `outcome`.
    void Gather(const SlotInput& input, uint32_t row, SlotChoiceStore& store, SlotOutcome& outcome);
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

    // Which of the assignments of equally few switches Choose takes: with `late`, the workers that a
    // task costs nothing placed from the last on, and of equally near tasks the last settled first.
    // Solve and a new solver take the first ones.
    void BreakTiesLate(bool late) { m_lateTies = late; }

  private:
    bool PlaceAtBestLevels();
    void Keep(bool atBestLevels, SlotChoiceStore& store);
    int32_t Cost(uint32_t worker, uint32_t task) const;
    void Place(uint32_t worker, uint32_t task);
    void Unplace(uint32_t worker);
    bool Augment(const SlotChoices& choices, int32_t source);

    std::vector<int32_t> m_available;
    CompactSlot m_slot;
    LevelMatching m_levels;             // the best total level and the pairs that keep it, where the best levels do not
    std::vector<int32_t> m_levelPlace;  // per compact worker of the slot: its task at the best levels
    std::vector<uint32_t> m_filled;     // per compact task: the workers placed there
    std::vector<uint32_t> m_next;       // per task: the next position of the slot list to fill
    std::vector<int32_t> m_slotTasks;   // Solve's task of each worker position
    SlotChoiceStore m_choices;          // Solve's one slot

    // The assignment of fewest weighed switches, as a flow: tasks and the pool of free workers are its
    // nodes, each placed worker a unit on its task, and its edges move one worker each.
    int32_t m_beforeWeight = 0, m_afterWeight = 0;
    std::vector<int32_t> m_beforeTask;    // per compact worker: the compact task before, -1 another, -2 none
    std::vector<int32_t> m_afterTask;     // the same after
    std::vector<int32_t> m_place;         // per compact worker: its compact task, or -1
    std::vector<uint32_t> m_pool;         // compact workers free to take a task, ascending
    std::vector<uint32_t> m_loose;        // compact workers who work in neither neighbour, without a task
    int32_t m_pinned = -1;                // the compact worker that Choose pins, or -1
    bool m_lateTies = false;              // BreakTiesLate
    std::vector<uint32_t> m_room;         // per compact task: the head count left to the flow
    std::vector<uint32_t> m_firstMember;  // per compact task: where its placed workers are listed
    std::vector<uint32_t> m_members;      // the placed workers, task by task
    std::vector<uint32_t> m_memberAt;     // per compact worker: its entry in m_members
    uint32_t m_freePlaced = 0;            // freeable workers placed
    uint32_t m_freeQuota = 0;             // freeable workers the head counts take
    std::vector<int32_t> m_potential;     // per node: tasks, then the pool
    std::vector<int32_t> m_distance;
    std::vector<int32_t> m_from;  // per node: the node its shortest path comes from
    std::vector<int32_t> m_via;   // per node: the worker that moves along that edge
    std::vector<char> m_settled;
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
