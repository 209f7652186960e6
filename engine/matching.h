#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/matrix.h"
#include "engine/levels.h"

// A time slot as a transportation problem: tasks with head counts on one side, workers of capacity one
// on the other, and a level for each pair, where a level below kAbleLevel makes the pair unable. Tasks
// and workers are compact indexes of this problem alone.
struct MatchingProblem {
    std::vector<uint32_t> demand;   // positions per task
    std::vector<int32_t> levels;    // task x worker, task-major
    std::vector<int32_t> taskBest;  // per task: its best level among the workers
    size_t workerCount = 0;

    uint32_t TaskCount() const { return static_cast<uint32_t>(demand.size()); }
    const int32_t* LevelsOf(uint32_t task) const { return &levels[size_t{task} * workerCount]; }
    // taskBest from levels, for a problem filled by hand.
    void FindBestLevels();
};

// One time slot's tasks and the free workers able for one of them, gathered into a MatchingProblem.
// Its storage is kept from one slot to the next.
class CompactSlot {
  public:
    // From `available` (worker positions, ascending) and `slots` (task indexes) of one time slot; false
    // when there are more positions than able workers.
    bool Gather(const IntMatrix& levels, const std::vector<int32_t>& available, const std::vector<int32_t>& slots);
    const MatchingProblem& Problem() const { return m_problem; }
    const std::vector<int32_t>& Workers() const { return m_workers; }  // worker positions
    const std::vector<int32_t>& Tasks() const { return m_taskIndex; }  // task indexes, ascending
    uint32_t CompactTask(int32_t task) const { return static_cast<uint32_t>(m_compactOf[static_cast<size_t>(task)]); }

  private:
    void ListTasks(const std::vector<int32_t>& slots);
    void GatherLevels(const IntMatrix& levels);
    void DropUnableWorkers();

    MatchingProblem m_problem;
    std::vector<int32_t> m_compactOf;  // task index -> compact task, or -1
    std::vector<int32_t> m_taskIndex;  // compact task -> task index
    std::vector<int32_t> m_workers;    // compact worker -> worker position
    std::vector<char> m_able;          // per free worker: able for one of the slot's tasks
};

// An assignment of greatest total level, with potentials that tell all the others: every able pair
// has potential sum >= level, placed pairs are tight, and worker potentials are >= 0 and 0 for workers
// without a task. The best assignments are then exactly the complete ones that use only tight pairs
// and leave only freeable workers without a task. The problem must stay as it is while the matching is
// asked about it; the working storage is kept from one call to the next.
class LevelMatching {
  public:
    // False when no complete assignment exists.
    bool Match(const MatchingProblem& problem);
    // The task of `worker` in the assignment found, or the problem's task count for none.
    uint32_t PlaceOf(uint32_t worker) const { return m_place[worker]; }
    const std::vector<uint32_t>& Places() const { return m_place; }
    bool Tight(uint32_t task, uint32_t worker) const {
        const int32_t level = m_problem->LevelsOf(task)[worker];
        return level >= kAbleLevel && m_taskPotential[task] + m_workerPotential[worker] == level;
    }
    bool Freeable(uint32_t worker) const { return m_workerPotential[worker] == 0; }
    int64_t TaskPotential(uint32_t task) const { return m_taskPotential[task]; }
    const std::vector<int64_t>& TaskPotentials() const { return m_taskPotential; }
    const std::vector<int64_t>& WorkerPotentials() const { return m_workerPotential; }

  private:
    struct FrontierWorker {
        int64_t slack;      // shortest distance found so far
        int64_t potential;  // the worker's potential, kept beside it for the scans
        uint32_t worker;
        uint32_t via;  // the settled task it is reached from
    };

    bool PlaceAtBestLevels();
    bool Augment(uint32_t source);
    void ListFrontier(uint32_t source, bool narrow);
    struct Nearest {
        size_t index;
        int64_t distance;
    };

    Nearest ScanFrontier(uint32_t task, bool lazyRemoval);
    void WidenFrontier();
    Nearest ScanNarrowFrontier(uint32_t task, int32_t base, bool lazyRemoval);
    void Settle(uint32_t task, uint32_t via, uint32_t worker, int64_t distance);
    void ShiftAlongPath(uint32_t source, uint32_t freeWorker, uint32_t freeVia, int64_t freeDistance);
    uint32_t FreeNode() const { return m_problem->TaskCount(); }

    const MatchingProblem* m_problem = nullptr;
    std::vector<int64_t> m_taskPotential;
    std::vector<int64_t> m_workerPotential;
    std::vector<uint32_t> m_place;   // per worker: its task, or FreeNode()
    std::vector<uint32_t> m_filled;  // per task: workers placed there
    // Shortest paths: distances of settled tasks, best reach of each worker so far.
    std::vector<int64_t> m_distance;
    std::vector<FrontierWorker> m_frontier;  // workers not yet reached, in no order: m_frontierSize of them
    // The same list in 32 bits, where the values fit, one array per field, for scans four at a time.
    struct NarrowWorkers {
        std::vector<uint32_t> workers;
        std::vector<int32_t> potential;
        std::vector<int32_t> slack;
        std::vector<uint32_t> via;
        // The last of `size` entries takes the place of entry `index`.
        void Remove(size_t index, size_t size);
    };
    NarrowWorkers m_narrow;
    bool m_narrowFits = false;     // every level and potential below the 32-bit frontier's bound
    int64_t m_potentialReach = 0;  // the most any potential has moved, the paths' distances added up
    size_t m_frontierSize = 0;
    std::vector<uint32_t> m_freeWorkers;    // the frontier's first part, listed before it is filled
    std::vector<uint32_t> m_placedWorkers;  // and its second part
    std::vector<uint32_t> m_viaTask;
    std::vector<uint32_t> m_viaWorker;
    std::vector<char> m_settled;
    std::vector<uint32_t> m_settledList;
};
