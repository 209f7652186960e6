#include "engine/matching.h"

#include <algorithm>
#include <limits>

// Each task starts at the potential of its best level, and a greedy pass gives every task the free
// workers at that level. Then, while a task lacks workers, a shortest path over the task nodes
// (reduced cost task potential + worker potential - level, O(tasks x workers)) leads to a free worker,
// and the potentials are updated as in the Hungarian method, which keeps the invariant of the header.

namespace {

constexpr int64_t kInfinity = std::numeric_limits<int64_t>::max() / 4;
constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

}  // namespace

void MatchingProblem::FindBestLevels() {
    const uint32_t taskCount = TaskCount();
    taskBest.resize(taskCount);
    for (uint32_t c = 0; c < taskCount; ++c) {
        const int32_t* const row = LevelsOf(c);
        taskBest[c] = workerCount == 0 ? 0 : *std::max_element(row, row + workerCount);
    }
}

bool CompactSlot::Gather(const IntMatrix& levels,
                         const std::vector<int32_t>& available,
                         const std::vector<int32_t>& slots) {
    ListTasks(slots);
    m_workers.assign(available.begin(), available.end());
    m_problem.workerCount = m_workers.size();
    GatherLevels(levels);
    // Workers able for none of the slot's tasks can never be part of an assignment. They are rare, so
    // every free worker's levels are gathered, noting who is able for some task, and only where someone
    // is not are the lists closed up. A task's best level is the same either way wherever it is an able
    // one, the only case where it counts.
    if (std::find(m_able.begin(), m_able.end(), 0) != m_able.end())
        DropUnableWorkers();
    return slots.size() <= m_problem.workerCount;
}

// The slot's tasks in the order of their first slot, each with its head count.
void CompactSlot::ListTasks(const std::vector<int32_t>& slots) {
    int32_t lastTask = -1;
    for (const int32_t t : slots)
        lastTask = std::max(lastTask, t);
    m_compactOf.assign(static_cast<size_t>(lastTask) + 1, -1);
    m_taskIndex.clear();
    std::vector<uint32_t>& demand = m_problem.demand;
    demand.clear();
    for (const int32_t t : slots) {
        int32_t& compact = m_compactOf[static_cast<size_t>(t)];
        if (compact < 0) {
            compact = static_cast<int32_t>(m_taskIndex.size());
            m_taskIndex.push_back(t);
            demand.push_back(0);
        }
        ++demand[static_cast<size_t>(compact)];
    }
}

// Worker rows in blocks, so that both the reads and the task-major writes stay in cache lines. Each
// task's best level comes along, which spares the matching a pass over the levels. The block's worker
// rows are looked up once: held in locals, no store of a level makes the compiler read them again.
void CompactSlot::GatherLevels(const IntMatrix& levels) {
    constexpr size_t kBlock = 16;
    const size_t taskCount = m_taskIndex.size();
    const size_t workerCount = m_problem.workerCount;
    m_problem.levels.resize(taskCount * workerCount);
    m_problem.taskBest.assign(taskCount, std::numeric_limits<int32_t>::min());
    m_able.assign(workerCount, 0);
    const int32_t* rows[kBlock];
    for (size_t first = 0; first < workerCount; first += kBlock) {
        const size_t count = std::min(kBlock, workerCount - first);
        for (size_t j = 0; j < count; ++j)
            rows[j] = levels.Row(static_cast<uint32_t>(m_workers[first + j]));
        char* const able = m_able.data() + first;
        for (size_t c = 0; c < taskCount; ++c) {
            const int32_t task = m_taskIndex[c];
            int32_t* const out = m_problem.levels.data() + c * workerCount + first;
            int32_t best = m_problem.taskBest[c];
            for (size_t j = 0; j < count; ++j) {
                const int32_t level = rows[j][task];
                out[j] = level;
                best = std::max(best, level);
                able[j] |= level >= kAbleLevel ? 1 : 0;
            }
            m_problem.taskBest[c] = best;
        }
    }
}

void CompactSlot::DropUnableWorkers() {
    const size_t taskCount = m_taskIndex.size();
    const size_t workerCount = m_problem.workerCount;
    size_t kept = 0;
    for (size_t j = 0; j < workerCount; ++j) {
        if (m_able[j])
            m_workers[kept++] = m_workers[j];
    }
    for (size_t c = 0; c < taskCount; ++c) {
        const int32_t* const from = m_problem.levels.data() + c * workerCount;
        int32_t* to = m_problem.levels.data() + c * kept;
        for (size_t j = 0; j < workerCount; ++j) {
            if (m_able[j])
                *to++ = from[j];
        }
    }
    m_workers.resize(kept);
    m_problem.levels.resize(taskCount * kept);
    m_problem.workerCount = kept;
}

bool LevelMatching::Match(const MatchingProblem& problem) {
    m_problem = &problem;
    const uint32_t taskCount = problem.TaskCount();
    if (!PlaceAtBestLevels())
        return false;
    m_distance.resize(taskCount);
    m_viaTask.resize(taskCount);
    m_viaWorker.resize(taskCount);
    m_settled.assign(taskCount, 0);
    // Only grow, so that no slot pays for clearing them.
    const size_t workerCount = problem.workerCount;
    if (m_frontier.size() < workerCount) {
        m_frontier.resize(workerCount);
        m_freeWorkers.resize(workerCount + 1);
        m_placedWorkers.resize(workerCount + 1);
    }
    for (uint32_t c = 0; c < taskCount; ++c) {
        while (m_filled[c] < problem.demand[c]) {
            if (!Augment(c))
                return false;  // some set of tasks needs more workers than are able for it
        }
    }
    return true;
}

// Every task at the potential of its best level, with as many of its free workers at that level as it
// needs; false when a task has no able worker at all.
bool LevelMatching::PlaceAtBestLevels() {
    const MatchingProblem& problem = *m_problem;
    const uint32_t taskCount = problem.TaskCount();
    const size_t workerCount = problem.workerCount;
    m_taskPotential.assign(taskCount, 0);
    m_workerPotential.assign(workerCount, 0);
    m_place.assign(workerCount, FreeNode());
    m_filled.assign(taskCount, 0);
    for (uint32_t c = 0; c < taskCount; ++c) {
        const int32_t* const levels = problem.LevelsOf(c);
        const int32_t best = problem.taskBest[c];
        if (best < kAbleLevel)
            return false;
        m_taskPotential[c] = best;
        for (size_t j = 0; j < workerCount && m_filled[c] < problem.demand[c]; ++j) {
            if (levels[j] == best && m_place[j] == FreeNode()) {
                m_place[j] = c;
                ++m_filled[c];
            }
        }
    }
    return true;
}

// One more worker for `source`: Dijkstra up to the nearest free worker, where reaching a placed
// worker settles its task. Then the potentials move so that the path is tight, and the workers along
// it shift by one task. Workers of settled tasks leave the scanned list, so each step costs only the
// workers still out of reach.
bool LevelMatching::Augment(uint32_t source) {
    ListFrontier(source);
    m_settledList.clear();
    m_distance[source] = 0;
    m_settled[source] = 1;
    m_settledList.push_back(source);
    uint32_t current = source;
    bool lazyRemoval = false;
    bool found = false;
    for (;;) {
        const auto [bestIndex, best] = ScanFrontier(current, lazyRemoval);
        if (best == kInfinity)
            break;  // no free worker within reach
        const FrontierWorker reached = m_frontier[bestIndex];
        if (m_place[reached.worker] == FreeNode()) {
            ShiftAlongPath(source, reached.worker, reached.via, best);
            found = true;
            break;
        }
        current = m_place[reached.worker];
        // The reached worker is the only one of a one-worker task, so it alone leaves the list;
        // the other workers of a larger task leave as the scans meet them.
        if (m_filled[current] == 1) {
            m_frontier[bestIndex] = m_frontier[--m_frontierSize];
        } else {
            lazyRemoval = true;
        }
        Settle(current, reached, best);
    }
    for (const uint32_t c : m_settledList)
        m_settled[c] = 0;
    return found;
}

// Free workers first: among equally near workers the first wins, and a free one ends the search.
// Only placed workers leave the list, and always for one from its end, so the order holds. Each worker
// is written and kept only when it belongs, into one spare entry at most.
void LevelMatching::ListFrontier(uint32_t source) {
    const size_t workerCount = m_problem->workerCount;
    const uint32_t freeNode = FreeNode();
    // Both lists are filled in one pass, each worker written to both and kept in the one it belongs to.
    uint32_t* const freeWorkers = m_freeWorkers.data();
    uint32_t* const placedWorkers = m_placedWorkers.data();
    const uint32_t* const place = m_place.data();
    size_t freeCount = 0;
    size_t placedCount = 0;
    for (size_t j = 0; j < workerCount; ++j) {
        const uint32_t node = place[j];
        freeWorkers[freeCount] = static_cast<uint32_t>(j);
        placedWorkers[placedCount] = static_cast<uint32_t>(j);
        freeCount += node == freeNode ? 1 : 0;
        placedCount += node != source && node != freeNode ? 1 : 0;
    }
    FrontierWorker* const frontier = m_frontier.data();
    const int64_t* const potential = m_workerPotential.data();
    for (size_t i = 0; i < freeCount; ++i) {
        const uint32_t j = freeWorkers[i];
        frontier[i] = {kInfinity, potential[j], j, kNone};
    }
    for (size_t i = 0; i < placedCount; ++i) {
        const uint32_t j = placedWorkers[i];
        frontier[freeCount + i] = {kInfinity, potential[j], j, kNone};
    }
    m_frontierSize = freeCount + placedCount;
}

// Relaxes every worker still out of reach over the pairs of `task`, just settled, and gives the
// nearest of them. With lazy removal, workers of settled tasks leave the list as the scan meets them.
LevelMatching::Nearest LevelMatching::ScanFrontier(uint32_t task, bool lazyRemoval) {
    const uint32_t freeNode = FreeNode();
    const int64_t base = m_distance[task] + m_taskPotential[task];
    const int32_t* const levels = m_problem->LevelsOf(task);
    int64_t best = kInfinity;
    size_t bestIndex = 0;
    size_t end = m_frontierSize;
    FrontierWorker* const frontier = m_frontier.data();
    for (size_t i = 0; i < end;) {
        FrontierWorker& entry = frontier[i];
        if (lazyRemoval) {
            const uint32_t place = m_place[entry.worker];
            if (place != freeNode && m_settled[place]) {
                entry = frontier[--end];
                continue;
            }
        }
        const int32_t level = levels[entry.worker];
        const int64_t distance = base + entry.potential - level;
        if (level >= kAbleLevel && distance < entry.slack) {
            entry.slack = distance;
            entry.via = task;
        }
        const bool better = entry.slack < best;
        best = better ? entry.slack : best;
        bestIndex = better ? i : bestIndex;
        ++i;
    }
    m_frontierSize = end;
    return {bestIndex, best};
}

void LevelMatching::Settle(uint32_t task, const FrontierWorker& reached, int64_t distance) {
    m_distance[task] = distance;
    m_viaTask[task] = reached.via;
    m_viaWorker[task] = reached.worker;
    m_settled[task] = 1;
    m_settledList.push_back(task);
}

// The potentials move so that the path to `freeWorker` is tight, and each worker on it takes the task
// that reached it.
void LevelMatching::ShiftAlongPath(uint32_t source, uint32_t freeWorker, uint32_t freeVia, int64_t freeDistance) {
    const size_t workerCount = m_problem->workerCount;
    const uint32_t freeNode = FreeNode();
    for (const uint32_t c : m_settledList)
        m_taskPotential[c] -= freeDistance - m_distance[c];
    for (size_t j = 0; j < workerCount; ++j) {
        const uint32_t place = m_place[j];
        if (place != freeNode && m_settled[place])
            m_workerPotential[j] += freeDistance - m_distance[place];
    }
    uint32_t task = freeVia;
    m_place[freeWorker] = task;
    for (; task != source; task = m_viaTask[task])
        m_place[m_viaWorker[task]] = m_viaTask[task];
    ++m_filled[source];
}
