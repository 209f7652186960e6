#include "engine/search.h"

#include <algorithm>
#include <limits>

#include "engine/cell_codes.h"
#include "engine/levels.h"

// The assignment wanted is, among all complete assignments of greatest total level, the first in the
// order of an enumeration that fills slots from the last to the first and tries workers in ascending
// position. Enumerating is exponential, so it is found in polynomial time instead. The positions of
// one task are interchangeable, so the slot is a transportation problem: tasks with head counts on
// one side, workers of capacity 1 on the other.
//
// 0. Shortcut. Where every task can have all its positions filled at its own best level, taking those
//    workers from the last task down, each task its lowest ones, is already the assignment wanted; on
//    generated shop days two searches in three end here.
// 1. Matching. Each task starts at the potential of its best level, and a greedy pass gives every
//    task the free workers at that level. Then, while a task lacks workers, a shortest path over the
//    task nodes (reduced cost task potential + worker potential - level, O(tasks x workers)) leads
//    to a free worker, and the potentials are updated as in the Hungarian method. The invariant:
//    every able pair has potential sum >= level, placed pairs are tight, worker potentials are >= 0
//    and 0 for workers without a task. The optimal assignments are then exactly the complete ones
//    that use only tight pairs and leave only workers of potential 0 without a task.
// 2. Fixing. The slots are fixed from the last to the first, each to the lowest worker that still
//    admits such an assignment. For a slot of task t, worker w admits one when w is tight for t and
//    its node (its task, or the free node) is reachable from t over moves of single unfixed workers
//    along tight pairs (or to the free node at potential 0): the moves along the path, closed by w
//    moving to t, keep every head count. The search visits only tight pairs, kept in lists (or, with
//    few tasks, counts of the moves between each pair of nodes), stays within t's strongly connected
//    component, and stops once the candidate's node is reached. Within one task the chosen workers
//    ascend, so each task walks its tight workers once. A second search walks back from the
//    candidate's node, and the two meet halfway. A search that reaches everything it can without the
//    candidate splits that set off as a component of its own, so no later search walks it again in vain.
//
// A slot of S positions, T tasks and n able workers costs O(S x T x n) at most, and the working
// lists live in the solver for the next slot.

namespace {

constexpr int64_t kInfinity = std::numeric_limits<int64_t>::max() / 4;
constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
// Node graphs up to this size have their components found in machine words.
constexpr uint32_t kWordNodes = 64;

}  // namespace

SlotVerdict GatherSlot(const IntMatrix& aptitude,
                       const IntMatrix& required,
                       const IntMatrix& availability,
                       uint32_t row,
                       std::vector<int32_t>& available,
                       std::vector<int32_t>& slots) {
    slots.clear();
    const uint32_t tasks = required.Columns();
    // A worker outside the availability matrix is not free.
    const uint32_t workers = row < availability.Rows() ? std::min(aptitude.Rows(), availability.Columns()) : 0;
    available.resize(workers);
    size_t free = 0;
    if (workers != 0) {
        const int32_t* const marks = availability.Row(row);
        for (uint32_t w = 0; w < workers; ++w) {
            available[free] = static_cast<int32_t>(w);
            free += marks[w] == 0 ? 1 : 0;
        }
    }
    available.resize(free);
    // The slot count is summed in 64 bits and compared with the free workers before any slot list is
    // built, so that a huge head count is short of staff at once instead of exhausting memory.
    int64_t slotCount = 0;
    for (uint32_t t = 0; t < tasks; ++t)
        slotCount += std::max(required.At(row, t), 0);
    if (slotCount == 0)
        return SlotVerdict::kNothingToStaff;
    if (slotCount > static_cast<int64_t>(available.size()))
        return SlotVerdict::kShortOfStaff;
    slots.resize(static_cast<size_t>(slotCount));
    int32_t* slot = slots.data();
    for (uint32_t t = 0; t < tasks; ++t)
        slot = std::fill_n(slot, std::max(required.At(row, t), 0), static_cast<int32_t>(t));
    return SlotVerdict::kChosen;
}

void SlotSolver::Solve(const IntMatrix& aptitude,
                       const IntMatrix& required,
                       const IntMatrix& availability,
                       uint32_t row,
                       SlotOutcome& outcome) {
    outcome.assignment.clear();
    outcome.verdict = GatherSlot(aptitude, required, availability, row, m_available, outcome.slots);
    if (outcome.verdict != SlotVerdict::kChosen)
        return;
    if (!Search(aptitude, m_available, outcome.slots, outcome.assignment)) {
        outcome.verdict = SlotVerdict::kShortOfStaff;
        outcome.slots.clear();
    }
}

bool SlotSolver::Search(const IntMatrix& aptitude,
                        const std::vector<int32_t>& available,
                        const std::vector<int32_t>& slots,
                        std::vector<int32_t>& assignment) {
    assignment.clear();
    if (!Prepare(aptitude, available, slots))
        return false;
    if (TakeBestInOrder(slots, assignment))
        return true;
    assignment.clear();
    if (!Match())
        return false;
    BuildTightLists();
    BuildMembers();
    FixInOrder(slots, assignment);
    return true;
}

bool SlotSolver::Optimise(const IntMatrix& aptitude,
                          const std::vector<int32_t>& available,
                          const std::vector<int32_t>& slots) {
    return Prepare(aptitude, available, slots) && Match();
}

// When every task can have all its workers at its own best level, that is the greatest total, and the
// best assignments are exactly those that use only such pairs. Fixing the slots from the last, each to
// the lowest worker that still admits one, then gives each task, from the last to the first, its lowest
// workers at its best level that no later task took, as long as these suffice every time: the choices
// so far are themselves the rest of an assignment. False, with the matching still to come, where some
// task runs out.
bool SlotSolver::TakeBestInOrder(const std::vector<int32_t>& slots, std::vector<int32_t>& assignment) {
    if (!std::is_sorted(slots.begin(), slots.end()))
        return false;
    const size_t workerCount = m_workers.size();
    m_fixed.assign(workerCount, 0);
    assignment.assign(slots.size(), -1);
    size_t slot = slots.size();
    for (size_t c = m_demand.size(); c-- > 0;) {
        const int32_t best = m_taskBest[c];
        if (best < kAbleLevel)
            return false;
        const int32_t* const levels = LevelsOf(static_cast<uint32_t>(c));
        uint32_t missing = m_demand[c];
        for (size_t j = 0; j < workerCount && missing > 0; ++j) {
            if (levels[j] == best && !m_fixed[j]) {
                m_fixed[j] = 1;
                assignment[--slot] = m_workers[j];
                --missing;
            }
        }
        if (missing > 0)
            return false;
    }
    return true;
}

bool SlotSolver::MatchGiven(const std::vector<uint32_t>& demand, const std::vector<int32_t>& levels) {
    m_demand.assign(demand.begin(), demand.end());
    const size_t taskCount = demand.size();
    const size_t workerCount = taskCount == 0 ? 0 : levels.size() / taskCount;
    m_workers.resize(workerCount);
    m_levels.assign(levels.begin(), levels.end());
    m_taskBest.resize(taskCount);
    for (size_t c = 0; c < taskCount; ++c) {
        const int32_t* const row = LevelsOf(static_cast<uint32_t>(c));
        m_taskBest[c] = workerCount == 0 ? 0 : *std::max_element(row, row + workerCount);
    }
    return Match();
}

bool SlotSolver::Tight(uint32_t task, uint32_t worker) const {
    return CanMove(worker, task);
}

// Gathers the slot's tasks with their head counts, the workers able for one of them and their levels.
bool SlotSolver::Prepare(const IntMatrix& aptitude,
                         const std::vector<int32_t>& available,
                         const std::vector<int32_t>& slots) {
    int32_t lastTask = -1;
    for (const int32_t t : slots)
        lastTask = std::max(lastTask, t);
    m_compactOf.assign(static_cast<size_t>(lastTask) + 1, -1);
    m_taskIndex.clear();
    m_demand.clear();
    for (const int32_t t : slots) {
        int32_t& compact = m_compactOf[static_cast<size_t>(t)];
        if (compact < 0) {
            compact = static_cast<int32_t>(m_taskIndex.size());
            m_taskIndex.push_back(t);
            m_demand.push_back(0);
        }
        ++m_demand[static_cast<size_t>(compact)];
    }
    const size_t taskCount = m_taskIndex.size();
    // Workers able for none of the slot's tasks can never be part of an assignment. They are rare, so
    // every free worker's levels are gathered, noting who is able for some task, and only where someone
    // is not are the lists closed up. A task's best level is the same either way wherever it is an able
    // one, the only case where it counts.
    m_workers.assign(available.begin(), available.end());
    size_t workerCount = m_workers.size();
    // Worker rows in blocks, so that both the reads and the task-major writes stay in cache lines.
    constexpr size_t kBlock = 16;
    // Each task's best level comes along, which spares the matching a pass over the levels. The block's
    // worker rows are looked up once: held in locals, no store of a level makes the compiler read them
    // again.
    m_levels.resize(taskCount * workerCount);
    m_taskBest.assign(taskCount, std::numeric_limits<int32_t>::min());
    m_able.assign(workerCount, 0);
    const int32_t* rows[kBlock];
    for (size_t first = 0; first < workerCount; first += kBlock) {
        const size_t count = std::min(kBlock, workerCount - first);
        for (size_t j = 0; j < count; ++j)
            rows[j] = aptitude.Row(static_cast<uint32_t>(m_workers[first + j]));
        char* const able = m_able.data() + first;
        for (size_t c = 0; c < taskCount; ++c) {
            const int32_t task = m_taskIndex[c];
            int32_t* const levels = m_levels.data() + c * workerCount + first;
            int32_t best = m_taskBest[c];
            for (size_t j = 0; j < count; ++j) {
                const int32_t level = rows[j][task];
                levels[j] = level;
                best = std::max(best, level);
                able[j] |= level >= kAbleLevel ? 1 : 0;
            }
            m_taskBest[c] = best;
        }
    }
    if (std::find(m_able.begin(), m_able.end(), 0) != m_able.end()) {
        size_t kept = 0;
        for (size_t j = 0; j < workerCount; ++j) {
            if (m_able[j])
                m_workers[kept++] = m_workers[j];
        }
        for (size_t c = 0; c < taskCount; ++c) {
            const int32_t* const from = m_levels.data() + c * workerCount;
            int32_t* to = m_levels.data() + c * kept;
            for (size_t j = 0; j < workerCount; ++j) {
                if (m_able[j])
                    *to++ = from[j];
            }
        }
        workerCount = kept;
        m_workers.resize(kept);
        m_levels.resize(taskCount * kept);
    }
    if (slots.size() > workerCount)
        return false;
    return true;
}

bool SlotSolver::Match() {
    const uint32_t taskCount = static_cast<uint32_t>(m_demand.size());
    const size_t workerCount = m_workers.size();
    m_taskPotential.assign(taskCount, 0);
    m_workerPotential.assign(workerCount, 0);
    m_place.assign(workerCount, FreeNode());
    m_filled.assign(taskCount, 0);
    for (uint32_t c = 0; c < taskCount; ++c) {
        const int32_t* const levels = LevelsOf(c);
        const int32_t best = m_taskBest[c];
        if (best < kAbleLevel)
            return false;
        m_taskPotential[c] = best;
        for (size_t j = 0; j < workerCount && m_filled[c] < m_demand[c]; ++j) {
            if (levels[j] == best && m_place[j] == FreeNode()) {
                m_place[j] = c;
                ++m_filled[c];
            }
        }
    }
    m_distance.resize(taskCount);
    m_viaTask.resize(taskCount);
    m_viaWorker.resize(taskCount);
    m_settled.assign(taskCount, 0);
    for (uint32_t c = 0; c < taskCount; ++c) {
        while (m_filled[c] < m_demand[c]) {
            if (!Augment(c))
                return false;  // some set of tasks needs more workers than are able for it
        }
    }
    return true;
}

// One more worker for `source`: Dijkstra up to the nearest free worker, where reaching a placed
// worker settles its task. Then the potentials move so that the path is tight, and the workers along
// it shift by one task. Workers of settled tasks leave the scanned list, so each step costs only the
// workers still out of reach.
bool SlotSolver::Augment(uint32_t source) {
    const size_t workerCount = m_workers.size();
    const uint32_t freeNode = FreeNode();
    // Free workers first: among equally near workers the first wins, and a free one ends the search.
    // Only placed workers leave the list, and always for one from its end, so the order holds.
    // Each worker is written and kept only when it belongs, into one spare entry at most.
    m_frontier.resize(workerCount + 1);
    size_t entries = 0;
    for (size_t j = 0; j < workerCount; ++j) {
        m_frontier[entries] = {kInfinity, m_workerPotential[j], static_cast<uint32_t>(j), kNone};
        entries += m_place[j] == freeNode ? 1 : 0;
    }
    for (size_t j = 0; j < workerCount; ++j) {
        m_frontier[entries] = {kInfinity, m_workerPotential[j], static_cast<uint32_t>(j), kNone};
        entries += m_place[j] != source && m_place[j] != freeNode ? 1 : 0;
    }
    m_frontier.resize(entries);
    m_settledList.clear();
    m_distance[source] = 0;
    m_settled[source] = 1;
    m_settledList.push_back(source);
    uint32_t current = source;
    bool lazyRemoval = false;
    uint32_t freeWorker = kNone;
    uint32_t freeVia = kNone;
    int64_t freeDistance = kInfinity;
    for (;;) {
        const int64_t base = m_distance[current] + m_taskPotential[current];
        const int32_t* const levels = LevelsOf(current);
        int64_t best = kInfinity;
        size_t bestIndex = 0;
        size_t end = m_frontier.size();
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
                entry.via = current;
            }
            const bool better = entry.slack < best;
            best = better ? entry.slack : best;
            bestIndex = better ? i : bestIndex;
            ++i;
        }
        m_frontier.resize(end);
        if (best == kInfinity)
            break;  // no free worker within reach
        const FrontierWorker reached = m_frontier[bestIndex];
        if (m_place[reached.worker] == freeNode) {
            freeWorker = reached.worker;
            freeVia = reached.via;
            freeDistance = best;
            break;
        }
        current = m_place[reached.worker];
        // The reached worker is the only one of a one-worker task, so it alone leaves the list;
        // the other workers of a larger task leave as the scans meet them.
        if (m_filled[current] == 1) {
            m_frontier[bestIndex] = m_frontier.back();
            m_frontier.pop_back();
        } else {
            lazyRemoval = true;
        }
        m_distance[current] = best;
        m_viaTask[current] = reached.via;
        m_viaWorker[current] = reached.worker;
        m_settled[current] = 1;
        m_settledList.push_back(current);
    }
    const bool found = freeWorker != kNone;
    if (found) {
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
    for (const uint32_t c : m_settledList)
        m_settled[c] = 0;
    return found;
}

void SlotSolver::BuildTightLists() {
    const uint32_t taskCount = static_cast<uint32_t>(m_demand.size());
    const size_t workerCount = m_workers.size();
    m_taskTightStart.resize(taskCount + 1);
    // Only grows, so that no slot pays for clearing it.
    if (m_taskTight.size() < size_t{taskCount} * workerCount)
        m_taskTight.resize(size_t{taskCount} * workerCount);
    m_workerTightStart.assign(workerCount + 1, 0);
    // Every pair is written and kept only when tight, which spares a branch that ties make random.
    uint32_t* const tight = m_taskTight.data();
    uint32_t* const degree = m_workerTightStart.data() + 1;
    const int64_t* const workerPotential = m_workerPotential.data();
    uint32_t size = 0;
    for (uint32_t c = 0; c < taskCount; ++c) {
        m_taskTightStart[c] = size;
        const int32_t* const levels = LevelsOf(c);
        const int64_t potential = m_taskPotential[c];
        for (size_t j = 0; j < workerCount; ++j) {
            const bool isTight = (levels[j] >= kAbleLevel) & (potential + workerPotential[j] == levels[j]);
            tight[size] = static_cast<uint32_t>(j);
            size += isTight ? 1 : 0;
            degree[j] += isTight ? 1 : 0;
        }
    }
    m_taskTightStart[taskCount] = size;
    for (size_t j = 0; j < workerCount; ++j)
        m_workerTightStart[j + 1] += m_workerTightStart[j];
    m_workerTight.resize(size);
    // m_cursor serves as the fill position of each worker's list for now.
    m_cursor.assign(m_workerTightStart.begin(), m_workerTightStart.end() - 1);
    for (uint32_t c = 0; c < taskCount; ++c) {
        for (uint32_t e = m_taskTightStart[c]; e < m_taskTightStart[c + 1]; ++e)
            m_workerTight[m_cursor[m_taskTight[e]]++] = c;
    }
    m_freeable.resize(workerCount);
    for (size_t j = 0; j < workerCount; ++j)
        m_freeable[j] = m_workerPotential[j] == 0;
}

void SlotSolver::BuildMembers() {
    const size_t workerCount = m_workers.size();
    m_firstMember.assign(m_demand.size() + 1, kNone);
    m_nextMember.resize(workerCount);
    m_previousMember.resize(workerCount);
    for (size_t j = workerCount; j-- > 0;) {
        const uint32_t first = m_firstMember[m_place[j]];
        m_nextMember[j] = first;
        m_previousMember[j] = kNone;
        if (first != kNone)
            m_previousMember[first] = static_cast<uint32_t>(j);
        m_firstMember[m_place[j]] = static_cast<uint32_t>(j);
    }
}

// Strongly connected components of the node graph (an edge for each unfixed worker's possible move),
// found when the first search is needed: many slots fix every position to a worker already placed
// there and need none. Any two best assignments that keep the fixed workers differ by cycles of moves
// in this graph, so a move that leads to a best assignment, now or after more fixing, stays within one
// component: a worker outside the task's component is passed over without a search, and the search
// never leaves the component. Tarjan's method, with an explicit stack.
void SlotSolver::FindComponents() {
    m_componentsFound = true;
    const uint32_t nodeCount = FreeNode() + 1;
    const uint32_t freeNode = FreeNode();
    if (nodeCount <= kWordNodes) {
        FindComponentsInWords();
        return;
    }
    m_edgeStart.assign(nodeCount + 1, 0);
    for (size_t j = 0; j < m_workers.size(); ++j) {
        if (!m_fixed[j])
            m_edgeStart[m_place[j] + 1] += m_workerTightStart[j + 1] - m_workerTightStart[j] + (m_freeable[j] ? 1 : 0);
    }
    for (uint32_t v = 0; v < nodeCount; ++v)
        m_edgeStart[v + 1] += m_edgeStart[v];
    m_edges.resize(m_edgeStart[nodeCount]);
    // Fill positions for now; the search below sets each node's entry again as it reaches the node.
    m_nextEdge.assign(m_edgeStart.begin(), m_edgeStart.end() - 1);
    for (size_t j = 0; j < m_workers.size(); ++j) {
        if (m_fixed[j])
            continue;
        uint32_t& fill = m_nextEdge[m_place[j]];
        for (uint32_t e = m_workerTightStart[j]; e < m_workerTightStart[j + 1]; ++e)
            m_edges[fill++] = m_workerTight[e];
        if (m_freeable[j])
            m_edges[fill++] = freeNode;
    }
    m_component.assign(nodeCount, kNone);
    m_order.assign(nodeCount, kNone);
    m_low.resize(nodeCount);
    m_nextEdge.resize(nodeCount);
    m_sccStack.clear();
    m_callStack.clear();
    uint32_t counter = 0;
    uint32_t components = 0;
    for (uint32_t root = 0; root < nodeCount; ++root) {
        if (m_order[root] != kNone)
            continue;
        m_callStack.push_back(root);
        while (!m_callStack.empty()) {
            const uint32_t v = m_callStack.back();
            if (m_order[v] == kNone) {
                m_order[v] = m_low[v] = counter++;
                m_nextEdge[v] = m_edgeStart[v];
                m_sccStack.push_back(v);
            }
            if (m_nextEdge[v] < m_edgeStart[v + 1]) {
                const uint32_t next = m_edges[m_nextEdge[v]++];
                if (m_order[next] == kNone)
                    m_callStack.push_back(next);
                else if (m_component[next] == kNone)
                    m_low[v] = std::min(m_low[v], m_order[next]);
                continue;
            }
            m_callStack.pop_back();
            if (!m_callStack.empty())
                m_low[m_callStack.back()] = std::min(m_low[m_callStack.back()], m_low[v]);
            if (m_low[v] == m_order[v]) {
                uint32_t member;
                do {
                    member = m_sccStack.back();
                    m_sccStack.pop_back();
                    m_component[member] = components;
                } while (member != v);
                ++components;
            }
        }
    }
    m_componentCount = components;
    m_workerComponent.resize(m_workers.size());
    for (size_t j = 0; j < m_workers.size(); ++j)
        m_workerComponent[j] = m_component[m_place[j]];
}

// With few nodes, each node's reach fits in one word, and the closure over all nodes costs a few word
// operations per pair of them (Warshall's method): two nodes share a component when each reaches the
// other.
void SlotSolver::FindComponentsInWords() {
    const uint32_t nodeCount = FreeNode() + 1;
    const uint32_t freeNode = FreeNode();
    uint64_t reach[kWordNodes];
    for (uint32_t v = 0; v < nodeCount; ++v)
        reach[v] = uint64_t{1} << v;
    for (size_t j = 0; j < m_workers.size(); ++j) {
        if (m_fixed[j])
            continue;
        uint64_t moves = m_freeable[j] ? uint64_t{1} << freeNode : 0;
        for (uint32_t e = m_workerTightStart[j]; e < m_workerTightStart[j + 1]; ++e)
            moves |= uint64_t{1} << m_workerTight[e];
        reach[m_place[j]] |= moves;
    }
    for (uint32_t k = 0; k < nodeCount; ++k) {
        for (uint32_t v = 0; v < nodeCount; ++v)
            reach[v] |= (uint64_t{0} - ((reach[v] >> k) & 1)) & reach[k];
    }
    m_component.assign(nodeCount, kNone);
    uint32_t components = 0;
    for (uint32_t v = 0; v < nodeCount; ++v) {
        if (m_component[v] != kNone)
            continue;
        for (uint32_t u = v; u < nodeCount; ++u) {
            if ((reach[v] >> u & 1) != 0 && (reach[u] >> v & 1) != 0)
                m_component[u] = components;
        }
        ++components;
    }
    m_componentCount = components;
    m_workerComponent.resize(m_workers.size());
    for (size_t j = 0; j < m_workers.size(); ++j)
        m_workerComponent[j] = m_component[m_place[j]];
}

void SlotSolver::FixInOrder(const std::vector<int32_t>& slots, std::vector<int32_t>& assignment) {
    const size_t workerCount = m_workers.size();
    m_cursor.assign(m_taskTightStart.begin(), m_taskTightStart.end() - 1);
    m_fixed.assign(workerCount, 0);
    m_seen.assign(m_demand.size() + 1, 0);
    m_stamp = 0;
    m_backSeen.assign(m_demand.size() + 1, 0);
    m_backStamp = 0;
    m_backNext.resize(m_demand.size() + 1);
    m_backVia.resize(m_demand.size() + 1);
    m_reachedVia.resize(m_demand.size() + 1);
    m_reachedFrom.resize(m_demand.size() + 1);
    m_componentsFound = false;
    BuildCounts();
    assignment.assign(slots.size(), -1);
    for (size_t k = slots.size(); k-- > 0;) {
        const uint32_t task = static_cast<uint32_t>(m_compactOf[static_cast<size_t>(slots[k])]);
        ++m_stamp;
        m_seen[task] = m_stamp;
        m_queue.assign(1, task);
        m_queueHead = 0;
        // Stops at the latest at the lowest unfixed worker placed at `task`, which is tight for it.
        uint32_t chosen = m_taskTight[m_cursor[task]];
        while (m_fixed[chosen] || (m_place[chosen] != task && !Admits(chosen, task)))
            chosen = m_taskTight[++m_cursor[task]];
        ++m_cursor[task];
        if (m_place[chosen] != task)
            Rotate(chosen, task);
        m_fixed[chosen] = 1;
        Move(chosen, kNone);
        assignment[k] = m_workers[chosen];
    }
}

// Whether `worker`, tight for `task` and placed elsewhere, can move there with the moves of others.
// A search that finds nothing more to reach has walked a set that no move leaves: fixing has cut it
// off from the rest of its component, so it becomes a component of its own. Later searches from either
// side then stop at the cut instead of walking the set again.
bool SlotSolver::Admits(uint32_t worker, uint32_t task) {
    if (!m_componentsFound)
        FindComponents();
    if (m_workerComponent[worker] != m_component[task])
        return false;
    if (Reach(m_place[worker]))
        return true;
    const uint32_t component = m_componentCount++;
    for (const uint32_t node : m_queue) {
        m_component[node] = component;
        for (uint32_t x = m_firstMember[node]; x != kNone; x = m_nextMember[x])
            m_workerComponent[x] = component;
    }
    return false;
}

// Widens the search from the task being fixed until `node` is reached or nothing more is reachable.
// A second search walks back from `node` over the moves that lead into it, and each step widens the
// side with fewer nodes waiting, so that a far node is found where the two meet rather than at the end
// of the whole forward search. The nodes of the backward path then join the forward search, which
// goes on from there for the next candidate. Only the forward search running dry proves `node`
// unreachable; the backward one does not walk back from the free node.
bool SlotSolver::Reach(uint32_t node) {
    if (m_seen[node] == m_stamp)
        return true;
    ++m_backStamp;
    m_backSeen[node] = m_backStamp;
    m_backQueue.assign(1, node);
    m_backHead = 0;
    m_meet = kNone;
    while (m_meet == kNone) {
        const size_t forward = m_queue.size() - m_queueHead;
        const size_t backward = m_backQueue.size() - m_backHead;
        if (forward == 0)
            return false;
        if (backward != 0 && backward < forward)
            ExpandBack(m_backQueue[m_backHead++]);
        else
            Expand(m_queue[m_queueHead++]);
    }
    for (uint32_t from = m_meet; from != node;) {
        const uint32_t next = m_backNext[from];
        m_seen[next] = m_stamp;
        m_reachedFrom[next] = from;
        m_reachedVia[next] = m_backVia[from];
        m_queue.push_back(next);
        from = next;
    }
    return true;
}

void SlotSolver::ExpandBack(uint32_t node) {
    const uint32_t freeNode = FreeNode();
    const uint32_t component = m_component[m_queue.front()];
    const auto reach = [this, component, node](uint32_t previous, uint32_t worker) {
        if (m_backSeen[previous] != m_backStamp && m_component[previous] == component) {
            m_backSeen[previous] = m_backStamp;
            m_backNext[previous] = node;
            m_backVia[previous] = worker;
            m_backQueue.push_back(previous);
            if (m_seen[previous] == m_stamp && m_meet == kNone)
                m_meet = previous;
        }
    };
    if (m_useCounts) {
        const size_t nodeCount = size_t{freeNode} + 1;
        for (uint32_t previous = 0; previous <= freeNode; ++previous) {
            if (previous != node && m_counts[previous * nodeCount + node] != 0)
                reach(previous, kNone);
        }
        return;
    }
    if (node == freeNode)
        return;
    for (uint32_t e = m_taskTightStart[node]; e < m_taskTightStart[node + 1]; ++e) {
        const uint32_t x = m_taskTight[e];
        if (!m_fixed[x] && m_place[x] != node)
            reach(m_place[x], x);
    }
}

// With few tasks, the moves between each pair of nodes are counted, and a node is expanded by one row
// of counts; otherwise by the tight lists of its workers. Counting pays off once the tight pairs
// outnumber the node pairs, as where many workers tie for few tasks.
void SlotSolver::BuildCounts() {
    const size_t nodeCount = FreeNode() + 1;
    m_useCounts = nodeCount * nodeCount <= m_workerTight.size();
    if (!m_useCounts)
        return;
    m_counts.assign(nodeCount * nodeCount, 0);
    for (size_t j = 0; j < m_workers.size(); ++j)
        CountMoves(static_cast<uint32_t>(j), m_place[j], 1);
}

void SlotSolver::CountMoves(uint32_t worker, uint32_t node, uint32_t change) {
    uint32_t* const row = &m_counts[size_t{node} * (FreeNode() + 1)];
    for (uint32_t e = m_workerTightStart[worker]; e < m_workerTightStart[worker + 1]; ++e)
        row[m_workerTight[e]] += change;
    if (m_freeable[worker])
        row[FreeNode()] += change;
}

bool SlotSolver::CanMove(uint32_t worker, uint32_t node) const {
    if (node == FreeNode())
        return m_freeable[worker] != 0;
    const int32_t level = LevelsOf(node)[worker];
    return level >= kAbleLevel && m_taskPotential[node] + m_workerPotential[worker] == level;
}

void SlotSolver::Expand(uint32_t node) {
    const uint32_t freeNode = FreeNode();
    const uint32_t component = m_component[m_queue.front()];
    const auto reach = [this, component, node](uint32_t next, uint32_t worker) {
        if (m_seen[next] != m_stamp && m_component[next] == component) {
            m_seen[next] = m_stamp;
            m_reachedFrom[next] = node;
            m_reachedVia[next] = worker;
            m_queue.push_back(next);
            if (m_backSeen[next] == m_backStamp && m_meet == kNone)
                m_meet = next;
        }
    };
    if (m_useCounts) {
        const uint32_t* const row = &m_counts[size_t{node} * (freeNode + 1)];
        for (uint32_t next = 0; next <= freeNode; ++next) {
            if (row[next] != 0 && next != node)
                reach(next, kNone);
        }
        return;
    }
    for (uint32_t x = m_firstMember[node]; x != kNone; x = m_nextMember[x]) {
        for (uint32_t e = m_workerTightStart[x]; e < m_workerTightStart[x + 1]; ++e)
            reach(m_workerTight[e], x);
        if (node != freeNode && m_freeable[x])
            reach(freeNode, x);
    }
}

// Moves `worker` to `node`'s list (kNone: out of every list).
void SlotSolver::Move(uint32_t worker, uint32_t node) {
    if (m_useCounts) {
        CountMoves(worker, m_place[worker], static_cast<uint32_t>(-1));
        if (node != kNone)
            CountMoves(worker, node, 1);
    }
    const uint32_t next = m_nextMember[worker];
    const uint32_t previous = m_previousMember[worker];
    if (previous != kNone)
        m_nextMember[previous] = next;
    else
        m_firstMember[m_place[worker]] = next;
    if (next != kNone)
        m_previousMember[next] = previous;
    if (node == kNone)
        return;
    const uint32_t first = m_firstMember[node];
    m_nextMember[worker] = first;
    m_previousMember[worker] = kNone;
    if (first != kNone)
        m_previousMember[first] = worker;
    m_firstMember[node] = worker;
    m_place[worker] = node;
}

// Gives `worker` to `task` and shifts one worker along each step of the search path from `task` to
// the worker's old node, so that every head count stays as it was. The steps run from the far end,
// so a node gives up a worker before it receives one.
void SlotSolver::Rotate(uint32_t worker, uint32_t task) {
    const uint32_t start = m_place[worker];
    for (uint32_t node = start; node != task;) {
        const uint32_t from = m_reachedFrom[node];
        uint32_t mover = m_reachedVia[node];
        if (mover == kNone) {
            mover = m_firstMember[from];
            while (!CanMove(mover, node))
                mover = m_nextMember[mover];
        }
        Move(mover, node);
        node = from;
    }
    Move(worker, task);
}

bool SearchAssignments(const IntMatrix& aptitude,
                       const std::vector<int32_t>& available,
                       const std::vector<int32_t>& slots,
                       std::vector<int32_t>& assignment) {
    SlotSolver solver;
    return solver.Search(aptitude, available, slots, assignment);
}

SlotOutcome SolveTimeSlot(const IntMatrix& aptitude,
                          const IntMatrix& required,
                          const IntMatrix& availability,
                          uint32_t row) {
    SlotOutcome outcome;
    SlotSolver solver;
    solver.Solve(aptitude, required, availability, row, outcome);
    return outcome;
}
