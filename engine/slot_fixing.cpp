#include "engine/slot_fixing.h"

#include <algorithm>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The slots are fixed from the last to the first, each to the lowest worker that still admits a best
// assignment. For a slot of task t, worker w admits one when w is tight for t and its node (its task,
// or the free node) is reachable from t over moves of single unfixed workers along tight pairs (or to
// the free node at potential 0): the moves along the path, closed by w moving to t, keep every head
// count. The search visits only tight pairs, kept in lists (or, with few tasks, counts of the moves
// between each pair of nodes), stays within t's strongly connected component, and stops once the
// candidate's node is reached. Within one task the chosen workers ascend, so each task walks its tight
// workers once. A second search walks back from the candidate's node, and the two meet halfway. A
// search that reaches everything it can without the candidate splits that set off as a component of
// its own, so no later search walks it again in vain.

namespace {

constexpr uint32_t kNone = NodeMembers::kNone;
// Node graphs up to this size have their components found in machine words.
constexpr uint32_t kWordNodes = 64;

// Lists the workers tight for one task into `out`, each written and kept only when tight, which spares
// a branch that ties make random; the count. Nothing else is written meanwhile, so that each step costs
// only the test and one store. `out` has room for three more entries than the workers.
uint32_t ListTightWorkers(const int32_t* levels,
                          const int64_t* workerPotential,
                          int64_t potential,
                          size_t workerCount,
                          uint32_t* out) {
    uint32_t size = 0;
    for (size_t j = 0; j < workerCount; ++j) {
        const int32_t level = levels[j];
        const bool isTight = (level >= kAbleLevel) & (potential + workerPotential[j] == level);
        out[size] = static_cast<uint32_t>(j);
        size += isTight ? 1 : 0;
    }
    return size;
}

// Potentials within this bound add up without leaving 32 bits.
constexpr int64_t kNarrowPotential = int64_t{1} << 30;
constexpr size_t kNarrowWorkers = 16;

bool FitsNarrow(int64_t potential) {
    return potential > -kNarrowPotential && potential < kNarrowPotential;
}

#if defined(__SSE2__)
// The same, four at a time, with the potentials narrowed to 32 bits, for a task over the workers or a
// worker over the tasks: a pair is tight when its level less the other side's potential is `potential`,
// and the four marks pick, from a table, the indexes to write in one store. `out` has room for three
// more entries than `count`.
uint32_t ListTightNarrow(const int32_t* levels,
                         const int32_t* potentials,
                         int32_t potential,
                         size_t count,
                         uint32_t* out) {
    // Per four marks, the offsets of the marked ones, first to last, and how many they are.
    static constexpr uint32_t kMarked[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
    static constexpr uint32_t kPicks[16][4] = {
        {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {2, 0, 0, 0}, {0, 2, 0, 0}, {1, 2, 0, 0}, {0, 1, 2, 0},
        {3, 0, 0, 0}, {0, 3, 0, 0}, {1, 3, 0, 0}, {0, 1, 3, 0}, {2, 3, 0, 0}, {0, 2, 3, 0}, {1, 2, 3, 0}, {0, 1, 2, 3}};
    const __m128i unable = _mm_set1_epi32(kAbleLevel - 1);
    const __m128i wanted = _mm_set1_epi32(potential);
    uint32_t size = 0;
    size_t j = 0;
    for (; j + 4 <= count; j += 4) {
        const __m128i level = _mm_loadu_si128(reinterpret_cast<const __m128i*>(levels + j));
        const __m128i rest = _mm_sub_epi32(level, _mm_loadu_si128(reinterpret_cast<const __m128i*>(potentials + j)));
        const __m128i tight = _mm_and_si128(_mm_cmpgt_epi32(level, unable), _mm_cmpeq_epi32(rest, wanted));
        const auto marks = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(tight)));
        const __m128i picks = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPicks[marks]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + size),
                         _mm_add_epi32(picks, _mm_set1_epi32(static_cast<int32_t>(j))));
        size += kMarked[marks];
    }
    for (; j < count; ++j) {
        const int32_t level = levels[j];
        out[size] = static_cast<uint32_t>(j);
        size += ((level >= kAbleLevel) & (int64_t{level} - potentials[j] == potential)) ? 1 : 0;
    }
    return size;
}
#endif

}  // namespace

void TightPairs::Build(const IntMatrix& levels, const CompactSlot& slot, const LevelMatching& matching) {
    const MatchingProblem& problem = slot.Problem();
    const uint32_t taskCount = problem.TaskCount();
    const size_t workerCount = problem.workerCount;
    m_taskStart.resize(taskCount + 1);
    // Only grows, so that no slot pays for clearing it; three entries beyond, for the last stores.
    if (m_taskTight.size() < size_t{taskCount} * workerCount + 3)
        m_taskTight.resize(size_t{taskCount} * workerCount + 3);
    const int64_t* const workerPotential = matching.WorkerPotentials().data();
    bool narrow = false;
    m_narrowRows = false;
#if defined(__SSE2__)
    // A few workers are listed as fast one at a time, without the narrowed copies.
    narrow = workerCount >= kNarrowWorkers &&
             std::all_of(matching.WorkerPotentials().begin(), matching.WorkerPotentials().end(), FitsNarrow) &&
             std::all_of(matching.TaskPotentials().begin(), matching.TaskPotentials().end(), FitsNarrow);
    if (narrow) {
        m_narrowPotential.assign(matching.WorkerPotentials().begin(), matching.WorkerPotentials().end());
        // A worker's levels lie side by side in its row where the tasks are one run of the columns.
        const std::vector<int32_t>& tasks = slot.Tasks();
        m_narrowRows = taskCount != 0;
        for (uint32_t c = 0; c < taskCount && m_narrowRows; ++c)
            m_narrowRows = tasks[c] == tasks.front() + static_cast<int32_t>(c);
        if (m_narrowRows)
            m_narrowTaskPotential.assign(matching.TaskPotentials().begin(), matching.TaskPotentials().end());
    }
#endif
    uint32_t size = 0;
    for (uint32_t c = 0; c < taskCount; ++c) {
        m_taskStart[c] = size;
        uint32_t* const out = m_taskTight.data() + size;
#if defined(__SSE2__)
        if (narrow) {
            size += ListTightNarrow(problem.LevelsOf(c), m_narrowPotential.data(),
                                    static_cast<int32_t>(matching.TaskPotential(c)), workerCount, out);
            continue;
        }
#endif
        size += ListTightWorkers(problem.LevelsOf(c), workerPotential, matching.TaskPotential(c), workerCount, out);
    }
    m_taskStart[taskCount] = size;
    m_levels = &levels;
    m_slot = &slot;
    m_matching = &matching;
    m_workerLength.assign(workerCount, 0);
    // Four entries beyond the pairs, for the last worker's last store of four.
    if (m_workerTight.size() < size_t{size} + 4)
        m_workerTight.resize(size_t{size} + 4);
    // Rows read four levels at a time cost less than a scattered write per pair unless the pairs are
    // fewer still.
    const size_t rowShare = m_narrowRows ? 8 : 2;
    m_everyWorkerListed = size_t{size} * rowShare < size_t{taskCount} * workerCount;
    m_workerFill = m_everyWorkerListed ? size : 0;
    if (!m_everyWorkerListed) {
        m_workerStart.assign(workerCount, kUnlisted);
    } else {
        // Where the pairs are few, every worker's list is filled at once from the tasks' lists, which
        // costs a scattered write per pair; where they are many, a worker's row is read only if it is
        // asked for. Each start begins where the worker's list ends and moves back as the tasks, from
        // the last, fill the list from its end, so that it ends where the list starts.
        const uint32_t* const taskTight = m_taskTight.data();
        for (uint32_t e = 0; e < size; ++e)
            ++m_workerLength[taskTight[e]];
        m_workerStart.resize(workerCount);
        uint32_t end = 0;
        for (size_t j = 0; j < workerCount; ++j) {
            end += m_workerLength[j];
            m_workerStart[j] = end;
        }
        uint32_t* const fill = m_workerStart.data();
        uint32_t* const workerTight = m_workerTight.data();
        for (uint32_t c = taskCount; c-- > 0;) {
            const uint32_t first = m_taskStart[c];
            for (uint32_t e = m_taskStart[c + 1]; e-- > first;)
                workerTight[--fill[taskTight[e]]] = c;
        }
    }
    m_freeable.resize(workerCount);
    for (size_t j = 0; j < workerCount; ++j)
        m_freeable[j] = matching.Freeable(static_cast<uint32_t>(j));
}

// From the worker's row of the levels, where its levels lie in task order: reads and writes both run
// straight on, where filling every worker's list from the tasks' lists would scatter over all of them.
void TightPairs::ListTasksOf(uint32_t worker) const {
    const uint32_t taskCount = m_slot->Problem().TaskCount();
    const int32_t* const row = m_levels->Row(static_cast<uint32_t>(m_slot->Workers()[worker]));
    const int32_t* const tasks = m_slot->Tasks().data();
    const int64_t* const taskPotential = m_matching->TaskPotentials().data();
    const int64_t potential = m_matching->WorkerPotentials()[worker];
    uint32_t* const out = m_workerTight.data() + m_workerFill;
    uint32_t length = 0;
#if defined(__SSE2__)
    if (m_narrowRows) {
        length = ListTightNarrow(row + tasks[0], m_narrowTaskPotential.data(), static_cast<int32_t>(potential),
                                 taskCount, out);
        m_workerStart[worker] = m_workerFill;
        m_workerLength[worker] = length;
        m_workerFill += length;
        return;
    }
#endif
    for (uint32_t c = 0; c < taskCount; ++c) {
        const int32_t level = row[tasks[c]];
        const bool isTight = (level >= kAbleLevel) & (taskPotential[c] + potential == level);
        out[length] = c;
        length += isTight ? 1 : 0;
    }
    m_workerStart[worker] = m_workerFill;
    m_workerLength[worker] = length;
    m_workerFill += length;
}

// Counting pays off once the tight pairs outnumber the node pairs, as where many workers tie for few
// tasks; a node is then expanded by one row of counts instead of by the tight lists of its workers.
void NodeMembers::Build(const std::vector<uint32_t>& places, uint32_t taskCount, const TightPairs& tight) {
    m_tight = &tight;
    m_freeNode = taskCount;
    m_place.assign(places.begin(), places.end());
    const size_t workerCount = m_place.size();
    m_firstMember.assign(size_t{taskCount} + 1, kNone);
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
    const size_t nodeCount = size_t{taskCount} + 1;
    m_useCounts = nodeCount * nodeCount <= tight.Count();
    if (!m_useCounts)
        return;
    m_counts.assign(nodeCount * nodeCount, 0);
    for (size_t j = 0; j < workerCount; ++j)
        CountMoves(static_cast<uint32_t>(j), m_place[j], 1);
}

void NodeMembers::CountMoves(uint32_t worker, uint32_t node, uint32_t change) {
    uint32_t* const row = &m_counts[size_t{node} * (m_freeNode + 1)];
    for (const uint32_t task : m_tight->TasksOf(worker))
        row[task] += change;
    if (m_tight->Freeable(worker))
        row[m_freeNode] += change;
}

void NodeMembers::Move(uint32_t worker, uint32_t node) {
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

// Any two best assignments that keep the fixed workers differ by cycles of moves in this graph, so a
// move that leads to a best assignment, now or after more fixing, stays within one component: a worker
// outside the task's component is passed over without a search, and the search never leaves the
// component.
void NodeComponents::Find(const NodeMembers& members, const TightPairs& tight, const std::vector<char>& fixed) {
    const size_t nodeCount = size_t{members.FreeNode()} + 1;
    m_nodeCount = static_cast<uint32_t>(nodeCount);
    if (nodeCount <= kWordNodes) {
        FindInWords(members, tight, fixed);
    } else {
        ListEdges(members, tight, fixed);
        FindByTarjan();
    }
    m_workerComponent.resize(fixed.size());
    for (size_t j = 0; j < fixed.size(); ++j)
        m_workerComponent[j] = m_component[members.PlaceOf(static_cast<uint32_t>(j))];
    m_nodesOf.assign(m_componentCount, 0);
    for (uint32_t v = 0; v < m_nodeCount; ++v)
        ++m_nodesOf[m_component[v]];
}

void NodeComponents::Split(const std::vector<uint32_t>& nodes, const NodeMembers& members) {
    const uint32_t component = m_componentCount++;
    m_nodesOf.push_back(static_cast<uint32_t>(nodes.size()));
    for (const uint32_t node : nodes) {
        --m_nodesOf[m_component[node]];
        m_component[node] = component;
        for (uint32_t x = members.First(node); x != kNone; x = members.Next(x))
            m_workerComponent[x] = component;
    }
}

// The edges of each node from its unfixed workers' moves where every worker's list is at hand.
// Otherwise the edges reversed, which the tasks' lists give: into each task from the nodes of its unfixed
// tight workers, into the free node from those of the unfixed freeable ones. A graph and its reverse have
// the same components.
void NodeComponents::ListEdges(const NodeMembers& members, const TightPairs& tight, const std::vector<char>& fixed) {
    const uint32_t freeNode = members.FreeNode();
    m_edgeStart.assign(m_nodeCount + 1, 0);
    m_edges.clear();
    if (!tight.EveryWorkerListed()) {
        for (uint32_t task = 0; task < freeNode; ++task) {
            m_edgeStart[task] = static_cast<uint32_t>(m_edges.size());
            for (const uint32_t x : tight.WorkersOf(task)) {
                if (!fixed[x])
                    m_edges.push_back(members.PlaceOf(x));
            }
        }
        m_edgeStart[freeNode] = static_cast<uint32_t>(m_edges.size());
        for (uint32_t j = 0; j < fixed.size(); ++j) {
            if (!fixed[j] && tight.Freeable(j))
                m_edges.push_back(members.PlaceOf(j));
        }
        m_edgeStart[m_nodeCount] = static_cast<uint32_t>(m_edges.size());
        return;
    }
    for (uint32_t j = 0; j < fixed.size(); ++j) {
        if (!fixed[j])
            m_edgeStart[members.PlaceOf(j) + 1] +=
                static_cast<uint32_t>(tight.TasksOf(j).size()) + (tight.Freeable(j) ? 1 : 0);
    }
    for (uint32_t v = 0; v < m_nodeCount; ++v)
        m_edgeStart[v + 1] += m_edgeStart[v];
    m_edges.resize(m_edgeStart[m_nodeCount]);
    // Fill positions for now; Tarjan's search sets each node's entry again as it reaches the node.
    m_nextEdge.assign(m_edgeStart.begin(), m_edgeStart.end() - 1);
    for (uint32_t j = 0; j < fixed.size(); ++j) {
        if (fixed[j])
            continue;
        uint32_t& fill = m_nextEdge[members.PlaceOf(j)];
        for (const uint32_t task : tight.TasksOf(j))
            m_edges[fill++] = task;
        if (tight.Freeable(j))
            m_edges[fill++] = freeNode;
    }
}

// Tarjan's method, with an explicit stack.
void NodeComponents::FindByTarjan() {
    const uint32_t nodeCount = m_nodeCount;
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
}

// With few nodes, each node's reach fits in one word, and the closure over all nodes costs a few word
// operations per pair of them (Warshall's method): two nodes share a component when each reaches the
// other.
void NodeComponents::FindInWords(const NodeMembers& members, const TightPairs& tight, const std::vector<char>& fixed) {
    const uint32_t freeNode = members.FreeNode();
    const uint32_t nodeCount = freeNode + 1;
    uint64_t reach[kWordNodes];
    for (uint32_t v = 0; v < nodeCount; ++v)
        reach[v] = uint64_t{1} << v;
    for (uint32_t j = 0; j < fixed.size(); ++j) {
        if (fixed[j])
            continue;
        uint64_t moves = tight.Freeable(j) ? uint64_t{1} << freeNode : 0;
        for (const uint32_t task : tight.TasksOf(j))
            moves |= uint64_t{1} << task;
        reach[members.PlaceOf(j)] |= moves;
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
}

void NodeSearch::Reset(uint32_t nodeCount) {
    m_seen.assign(nodeCount, 0);
    m_stamp = 0;
    m_steps.resize(nodeCount);
}

// When every task can have all its workers at its own best level, that is the greatest total, and the
// best assignments are exactly those that use only such pairs. Fixing the slots from the last, each to
// the lowest worker that still admits one, then gives each task, from the last to the first, its lowest
// workers at its best level that no later task took, as long as these suffice every time: the choices
// so far are themselves the rest of an assignment. On generated shop days two searches in three end
// here.
bool OrderedFixing::TakeBestInOrder(const CompactSlot& slot,
                                    const std::vector<int32_t>& slots,
                                    std::vector<int32_t>& assignment) {
    if (!std::is_sorted(slots.begin(), slots.end()))
        return false;
    const MatchingProblem& problem = slot.Problem();
    const size_t workerCount = problem.workerCount;
    m_fixed.assign(workerCount, 0);
    assignment.assign(slots.size(), -1);
    // Held in locals: the marks are chars, whose stores would make the compiler read anything again.
    char* const fixed = m_fixed.data();
    const int32_t* const workers = slot.Workers().data();
    int32_t* const chosen = assignment.data();
    size_t position = slots.size();
    for (uint32_t c = problem.TaskCount(); c-- > 0;) {
        const int32_t best = problem.taskBest[c];
        if (best < kAbleLevel)
            return false;
        const int32_t* const levels = problem.LevelsOf(c);
        uint32_t missing = problem.demand[c];
        for (size_t j = 0; j < workerCount && missing > 0; ++j) {
            if (levels[j] == best && !fixed[j]) {
                fixed[j] = 1;
                chosen[--position] = workers[j];
                --missing;
            }
        }
        if (missing > 0)
            return false;
    }
    return true;
}

void OrderedFixing::FixInOrder(const IntMatrix& levels,
                               const CompactSlot& slot,
                               const LevelMatching& matching,
                               const std::vector<int32_t>& slots,
                               std::vector<int32_t>& assignment) {
    const MatchingProblem& problem = slot.Problem();
    const uint32_t taskCount = problem.TaskCount();
    m_matching = &matching;
    m_freeNode = taskCount;
    m_tight.Build(levels, slot, matching);
    m_members.Build(matching.Places(), taskCount, m_tight);
    m_cursor.assign(taskCount, 0);
    m_fixed.assign(problem.workerCount, 0);
    m_forward.Reset(taskCount + 1);
    m_back.Reset(taskCount + 1);
    // Many slots fix every position to a worker already placed there and need no components at all.
    m_componentsFound = false;
    assignment.assign(slots.size(), -1);
    for (size_t k = slots.size(); k-- > 0;) {
        const uint32_t task = slot.CompactTask(slots[k]);
        if (m_componentsFound && m_components.Alone(task)) {
            // No worker moves into or out of a component of one node: its lowest worker is the one.
            uint32_t chosen = m_members.First(task);
            for (uint32_t x = m_members.Next(chosen); x != kNone; x = m_members.Next(x))
                chosen = std::min(chosen, x);
            m_fixed[chosen] = 1;
            m_members.Move(chosen, kNone);
            assignment[k] = slot.Workers()[chosen];
            continue;
        }
        m_forward.Start(task);
        // Stops at the latest at the lowest unfixed worker placed at `task`, which is tight for it.
        const std::span<const uint32_t> tight = m_tight.WorkersOf(task);
        uint32_t& cursor = m_cursor[task];
        uint32_t chosen = tight[cursor];
        while (m_fixed[chosen] || (m_members.PlaceOf(chosen) != task && !Admits(chosen, task)))
            chosen = tight[++cursor];
        ++cursor;
        if (m_members.PlaceOf(chosen) != task)
            Rotate(chosen, task);
        m_fixed[chosen] = 1;
        m_members.Move(chosen, kNone);
        assignment[k] = slot.Workers()[chosen];
    }
}

// Whether `worker`, tight for `task` and placed elsewhere, can move there with the moves of others.
// A search that finds nothing more to reach has walked a set that no move leaves: fixing has cut it
// off from the rest of its component, so it becomes a component of its own. Later searches from either
// side then stop at the cut instead of walking the set again.
bool OrderedFixing::Admits(uint32_t worker, uint32_t task) {
    if (!m_componentsFound) {
        m_components.Find(m_members, m_tight, m_fixed);
        m_componentsFound = true;
    }
    if (m_components.OfWorker(worker) != m_components.Of(task))
        return false;
    if (Reach(m_members.PlaceOf(worker)))
        return true;
    m_components.Split(m_forward.Reached(), m_members);
    return false;
}

// Widens the search from the task being fixed until `node` is reached or nothing more is reachable.
// A second search walks back from `node` over the moves that lead into it, and each step widens the
// side with fewer nodes waiting, so that a far node is found where the two meet rather than at the end
// of the whole forward search. The nodes of the backward path then join the forward search, which
// goes on from there for the next candidate. Only the forward search running dry proves `node`
// unreachable; the backward one does not walk back from the free node.
bool OrderedFixing::Reach(uint32_t node) {
    if (m_forward.Seen(node))
        return true;
    m_back.Start(node);
    m_meet = kNone;
    while (m_meet == kNone) {
        const size_t forward = m_forward.Waiting();
        const size_t backward = m_back.Waiting();
        if (forward == 0)
            return false;
        if (backward != 0 && backward < forward)
            ExpandBack(m_back.TakeNext());
        else
            Expand(m_forward.TakeNext());
    }
    for (uint32_t from = m_meet; from != node;) {
        const uint32_t next = m_back.Link(from);
        m_forward.Reach(next, from, m_back.Via(from));
        from = next;
    }
    return true;
}

void OrderedFixing::Expand(uint32_t node) {
    const uint32_t freeNode = m_freeNode;
    const uint32_t component = m_components.Of(m_forward.Root());
    const auto reach = [this, component, node](uint32_t next, uint32_t worker) {
        if (!m_forward.Seen(next) && m_components.Of(next) == component) {
            m_forward.Reach(next, node, worker);
            if (m_back.Seen(next) && m_meet == kNone)
                m_meet = next;
        }
    };
    if (m_members.UseCounts()) {
        const uint32_t* const row = m_members.CountsFrom(node);
        for (uint32_t next = 0; next <= freeNode; ++next) {
            if (row[next] != 0 && next != node)
                reach(next, kNone);
        }
        return;
    }
    for (uint32_t x = m_members.First(node); x != kNone; x = m_members.Next(x)) {
        for (const uint32_t task : m_tight.TasksOf(x))
            reach(task, x);
        if (node != freeNode && m_tight.Freeable(x))
            reach(freeNode, x);
    }
}

void OrderedFixing::ExpandBack(uint32_t node) {
    const uint32_t freeNode = m_freeNode;
    const uint32_t component = m_components.Of(m_forward.Root());
    const auto reach = [this, component, node](uint32_t previous, uint32_t worker) {
        if (!m_back.Seen(previous) && m_components.Of(previous) == component) {
            m_back.Reach(previous, node, worker);
            if (m_forward.Seen(previous) && m_meet == kNone)
                m_meet = previous;
        }
    };
    if (m_members.UseCounts()) {
        for (uint32_t previous = 0; previous <= freeNode; ++previous) {
            if (previous != node && m_members.CountsFrom(previous)[node] != 0)
                reach(previous, kNone);
        }
        return;
    }
    if (node == freeNode)
        return;
    for (const uint32_t x : m_tight.WorkersOf(node)) {
        if (!m_fixed[x] && m_members.PlaceOf(x) != node)
            reach(m_members.PlaceOf(x), x);
    }
}

bool OrderedFixing::CanMove(uint32_t worker, uint32_t node) const {
    return node == m_freeNode ? m_tight.Freeable(worker) : m_matching->Tight(node, worker);
}

// Gives `worker` to `task` and shifts one worker along each step of the search path from `task` to
// the worker's old node, so that every head count stays as it was. The steps run from the far end,
// so a node gives up a worker before it receives one.
void OrderedFixing::Rotate(uint32_t worker, uint32_t task) {
    for (uint32_t node = m_members.PlaceOf(worker); node != task;) {
        const uint32_t from = m_forward.Link(node);
        uint32_t mover = m_forward.Via(node);
        if (mover == kNone) {
            mover = m_members.First(from);
            while (!CanMove(mover, node))
                mover = m_members.Next(mover);
        }
        m_members.Move(mover, node);
        node = from;
    }
    m_members.Move(worker, task);
}
