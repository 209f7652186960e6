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

// The slot search with its working storage, which it keeps from one call to the next: a run that
// solves many time slots with one solver allocates only while its slots grow.
class SlotSolver {
  public:
    // The outcome of result row `row` into `outcome`, whose lists keep their storage.
    void Solve(const IntMatrix& aptitude,
               const IntMatrix& required,
               const IntMatrix& availability,
               uint32_t row,
               SlotOutcome& outcome);

    // Finds, among the complete assignments of distinct able workers from `available` to `slots` with
    // the greatest total level, the first in enumeration order. False when none exists.
    bool Search(const IntMatrix& aptitude,
                const std::vector<int32_t>& available,
                const std::vector<int32_t>& slots,
                std::vector<int32_t>& assignment);

    // Finds the greatest total level of the complete assignments without choosing one; false when
    // none exists. The best assignments are then exactly the complete ones that use only tight pairs
    // and leave only freeable workers without a task. Workers and tasks below are compact indexes.
    bool Optimise(const IntMatrix& aptitude, const std::vector<int32_t>& available, const std::vector<int32_t>& slots);
    const std::vector<int32_t>& Workers() const { return m_workers; }  // worker positions
    const std::vector<int32_t>& Tasks() const { return m_taskIndex; }  // task indexes, ascending
    uint32_t Demand(uint32_t task) const { return m_demand[task]; }
    bool Tight(uint32_t task, uint32_t worker) const;
    bool Freeable(uint32_t worker) const { return m_workerPotential[worker] == 0; }
    // One best assignment: the task of each worker, or Tasks().size() for none.
    uint32_t PlaceOf(uint32_t worker) const { return m_place[worker]; }
    // Finds a best assignment of a slot given as `demand` positions per task and `levels`, task-major
    // over the same workers for every task (a level below 2 is unable), without choosing among the
    // best; false when none is complete. PlaceOf then gives it, in compact indexes.
    bool MatchGiven(const std::vector<uint32_t>& demand, const std::vector<int32_t>& levels);

  private:
    bool Prepare(const IntMatrix& aptitude, const std::vector<int32_t>& available, const std::vector<int32_t>& slots);
    bool TakeBestInOrder(const std::vector<int32_t>& slots, std::vector<int32_t>& assignment);
    bool Match();
    bool Augment(uint32_t source);
    void BuildTightLists();
    void BuildMembers();
    void FindComponents();
    void FindComponentsInWords();
    void FixInOrder(const std::vector<int32_t>& slots, std::vector<int32_t>& assignment);
    bool Admits(uint32_t worker, uint32_t task);
    bool Reach(uint32_t node);
    void Expand(uint32_t node);
    void ExpandBack(uint32_t node);
    void BuildCounts();
    void CountMoves(uint32_t worker, uint32_t node, uint32_t change);
    bool CanMove(uint32_t worker, uint32_t node) const;
    void Move(uint32_t worker, uint32_t node);
    void Rotate(uint32_t worker, uint32_t task);

    uint32_t FreeNode() const { return static_cast<uint32_t>(m_demand.size()); }
    const int32_t* LevelsOf(uint32_t task) const { return &m_levels[size_t{task} * m_workers.size()]; }

    std::vector<int32_t> m_available;  // free worker positions of the row being solved
    std::vector<int32_t> m_compactOf;  // task index -> index among the slot's tasks, or -1
    std::vector<int32_t> m_taskIndex;  // index among the slot's tasks -> task index
    std::vector<uint32_t> m_demand;    // positions per slot task
    std::vector<int32_t> m_workers;    // positions of the workers able for some slot task
    std::vector<int32_t> m_levels;     // slot task x worker, task-major
    std::vector<char> m_able;          // per free worker: able for one of the slot's tasks
    std::vector<int32_t> m_taskBest;   // per slot task: its best level among the workers
    std::vector<int64_t> m_taskPotential;
    std::vector<int64_t> m_workerPotential;
    std::vector<uint32_t> m_place;   // per worker: its task, or FreeNode()
    std::vector<uint32_t> m_filled;  // per task: workers placed there
    // Shortest paths: distances of settled tasks, best reach of each worker so far.
    std::vector<int64_t> m_distance;
    struct FrontierWorker {
        int64_t slack;      // shortest distance found so far
        int64_t potential;  // the worker's potential, kept beside it for the scans
        uint32_t worker;
        uint32_t via;  // the settled task it is reached from
    };
    std::vector<FrontierWorker> m_frontier;  // workers not yet reached, in no order
    std::vector<uint32_t> m_viaTask;
    std::vector<uint32_t> m_viaWorker;
    std::vector<char> m_settled;
    std::vector<uint32_t> m_settledList;
    // Tight edges once the matching is optimal, as lists per task and per worker.
    std::vector<uint32_t> m_taskTightStart;
    std::vector<uint32_t> m_taskTight;
    std::vector<uint32_t> m_workerTightStart;
    std::vector<uint32_t> m_workerTight;
    std::vector<char> m_freeable;  // worker potential 0: may be left without a task
    std::vector<uint32_t> m_cursor;
    std::vector<char> m_fixed;
    // Unfixed workers of each node (tasks, then the free node) as doubly linked lists.
    std::vector<uint32_t> m_firstMember;
    std::vector<uint32_t> m_nextMember;
    std::vector<uint32_t> m_previousMember;
    // Components of the node graph before fixing, and Tarjan's working lists.
    std::vector<uint32_t> m_edgeStart;
    std::vector<uint32_t> m_edges;
    std::vector<uint32_t> m_component;
    std::vector<uint32_t> m_workerComponent;
    uint32_t m_componentCount = 0;
    bool m_componentsFound = false;
    std::vector<uint32_t> m_order;
    std::vector<uint32_t> m_low;
    std::vector<uint32_t> m_nextEdge;
    std::vector<uint32_t> m_sccStack;
    std::vector<uint32_t> m_callStack;
    // Reachability search from the task being fixed.
    std::vector<uint32_t> m_seen;
    uint32_t m_stamp = 0;
    std::vector<uint32_t> m_reachedFrom;
    std::vector<uint32_t> m_reachedVia;  // the moving worker, or kNone when counts stand for them
    bool m_useCounts = false;
    std::vector<uint32_t> m_counts;  // node x node: unfixed workers at the first that may move to the second
    std::vector<uint32_t> m_queue;
    size_t m_queueHead = 0;
    // The search back from the candidate's node: the node each reached node leads to, and the mover.
    std::vector<uint32_t> m_backSeen;
    uint32_t m_backStamp = 0;
    std::vector<uint32_t> m_backNext;
    std::vector<uint32_t> m_backVia;
    std::vector<uint32_t> m_backQueue;
    size_t m_backHead = 0;
    uint32_t m_meet = 0;  // the first node both searches reached
};

// The free workers of result row `row` into `available` and, when the row needs a search, its slot
// list into `slots` (each task as often as its head count, ascending). The verdict when no search is
// needed; kChosen when the search decides.
SlotVerdict GatherSlot(const IntMatrix& aptitude,
                       const IntMatrix& required,
                       const IntMatrix& availability,
                       uint32_t row,
                       std::vector<int32_t>& available,
                       std::vector<int32_t>& slots);

// Finds, among the complete assignments of distinct able workers from `available` to `slots` with the
// greatest total level, the first in enumeration order. False when no complete assignment exists.
bool SearchAssignments(const IntMatrix& aptitude,
                       const std::vector<int32_t>& available,
                       const std::vector<int32_t>& slots,
                       std::vector<int32_t>& assignment);

// The outcome of result row `row`, from the aptitude, head-count and availability matrices.
SlotOutcome SolveTimeSlot(const IntMatrix& aptitude,
                          const IntMatrix& required,
                          const IntMatrix& availability,
                          uint32_t row);
