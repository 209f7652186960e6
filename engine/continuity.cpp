#include "engine/continuity.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>

#include "engine/cell_codes.h"
#include "engine/first_equal_rows.h"
#include "engine/levels.h"

// Continuity keeps each time slot's greatest total level and changes tasks as seldom as it can. The
// level search gives each slot's best assignments (tight pairs, and leaving only freeable workers
// without a task); among those, one with the fewest switches next to the neighbouring slots is a
// flow of least cost over the tight pairs alone.
//
// Most slots can fill every task with workers at the task's best level: each task's potential is then
// that level and no worker's is above zero, so the level search is a pass to find the best levels and
// a pass that lists the pairs at them and places each worker on the first with room. Only where that
// leaves a head count open does the level search's own matching run.
//
// The flow starts with every worker on the task that costs it nothing, where there is room: the one of
// both neighbours, or any for a worker who works in neither. What is left open is filled along
// shortest paths (Dijkstra over the tasks and the pool of free workers, with potentials), each moving
// one worker from the pool or from another task. A worker who must work to keep the level enters first,
// from outside the pool.
//
// Over the whole day, a backward plan (each slot leaning on the one after it) gives every worker the
// task expected next; a forward plan then leans on the slot before (certain) and on that expected task.
// It is improved by moves that are kept only when the day has fewer switches, until none is left:
// a slot chosen again between both of its neighbours as they stand; two workers trading their cells
// over a run of slots where both stay in best assignments, which changes switches only at the run's two
// ends; a worker kept on its task over the slots on one side of its switch, each chosen again after the
// other; and, when none of these helps, a slot chosen again with the switching worker pinned to the
// task of one side or to none, the slots beside it following one after another while they change.
// Slot-by-slot greedy (each slot as close to the one before as it may be) is made too, and improved
// and kept should it start out with fewer switches, so the day never has more switches than it has.
//
// Among assignments of equally few switches the flow's choice is a matter of order, and over a day
// these ties add up: the backward and forward plans and their moves give the later worker the task
// that costs nothing and settle the later of equally near tasks first, which over the days measured
// ends nearer the fewest than the first-found order does; greedy keeps the first-found order, as
// Solve has it, so that it stays the plan the day must not lose to.

namespace {

constexpr int32_t kNone = -1;         // no task, or a task the slot does not have
constexpr int32_t kNoNeighbour = -2;  // the worker does not work in the neighbouring slot
constexpr int32_t kFromOutside = -2;  // a shortest path's first edge, from a worker who must work
constexpr int32_t kFar = std::numeric_limits<int32_t>::max() / 2;

}  // namespace

bool SlotChoices::Allows(int32_t worker, int32_t task) const {
    if (verdict != SlotVerdict::kChosen)
        return task < 0;
    const int32_t compact = compactWorker[worker];
    if (compact < 0)
        return task < 0;
    if (task < 0)
        return freeable[compact] != 0;
    const int32_t compactOfTask = compactTask[task];
    return compactOfTask >= 0 && Tight(static_cast<uint32_t>(compact), static_cast<uint32_t>(compactOfTask));
}

void SlotChoiceStore::Clear(uint32_t positions, uint32_t tasks) {
    m_positions = positions;
    m_taskColumns = tasks;
    m_slots.clear();
    m_workers.clear();
    m_freeable.clear();
    m_levelPlaces.clear();
    m_tightMarks.clear();
    m_tasks.clear();
    m_demand.clear();
    m_compactWorker.clear();
    m_compactTask.clear();
}

SlotChoices SlotChoiceStore::At(uint32_t slot) const {
    const Slot& s = m_slots[slot];
    SlotChoices choices;
    choices.verdict = s.verdict;
    choices.single = s.single;
    choices.workerCount = s.workerCount;
    choices.taskCount = s.taskCount;
    choices.positionCount = m_positions;
    choices.workers = m_workers.data() + s.firstWorker;
    choices.freeable = m_freeable.data() + s.firstWorker;
    choices.levelPlaces = m_levelPlaces.data() + s.firstWorker;
    choices.headCount = s.headCount;
    choices.mustWork = s.mustWork;
    choices.tightWords = s.tightWords;
    choices.tightMarks = m_tightMarks.data() + s.firstMark;
    choices.tasks = m_tasks.data() + s.firstTask;
    choices.demand = m_demand.data() + s.firstTask;
    choices.compactWorker = m_compactWorker.data() + size_t{slot} * m_positions;
    choices.compactTask = m_compactTask.data() + size_t{slot} * m_taskColumns;
    return choices;
}

void ContinuitySolver::Gather(const SlotInput& input, uint32_t row, SlotChoiceStore& store, SlotOutcome& outcome) {
    outcome.assignment.clear();
    store.m_compactWorker.resize(store.m_compactWorker.size() + store.m_positions, -1);
    store.m_compactTask.resize(store.m_compactTask.size() + store.m_taskColumns, -1);
    outcome.verdict = GatherSlot(input, row, m_available, outcome.slots);
    if (outcome.verdict == SlotVerdict::kChosen) {
        const bool gathered = m_slot.Gather(input.levels, m_available, outcome.slots);
        const bool atBestLevels = gathered && PlaceAtBestLevels();
        if (atBestLevels || (gathered && m_levels.Match(m_slot.Problem()))) {
            Keep(atBestLevels, store);
            return;
        }
        outcome.verdict = SlotVerdict::kShortOfStaff;
        outcome.slots.clear();
    }
    SlotChoiceStore::Slot slot;
    slot.verdict = outcome.verdict;
    slot.firstWorker = static_cast<uint32_t>(store.m_workers.size());
    slot.firstTask = static_cast<uint32_t>(store.m_tasks.size());
    slot.firstMark = store.m_tightMarks.size();
    store.m_slots.push_back(slot);
}

// Each task filled with free workers at its best level, the lowest first; false when some task cannot be.
bool ContinuitySolver::PlaceAtBestLevels() {
    const MatchingProblem& problem = m_slot.Problem();
    const size_t workerCount = problem.workerCount;
    m_levelPlace.assign(workerCount, kNone);
    int32_t* const place = m_levelPlace.data();
    for (uint32_t c = 0; c < problem.TaskCount(); ++c) {
        const int32_t best = problem.taskBest[c];
        if (best < kAbleLevel)
            return false;
        const int32_t* const levels = problem.LevelsOf(c);
        uint32_t missing = problem.demand[c];
        for (size_t j = 0; j < workerCount && missing > 0; ++j) {
            if (levels[j] == best && place[j] < 0) {
                place[j] = static_cast<int32_t>(c);
                --missing;
            }
        }
        if (missing > 0)
            return false;
    }
    return true;
}

// The gathered slot's best assignments into `store`: at the best levels every task's potential is its
// best level and every worker's is 0, else they are the matching's.
void ContinuitySolver::Keep(bool atBestLevels, SlotChoiceStore& store) {
    const MatchingProblem& problem = m_slot.Problem();
    const uint32_t taskCount = problem.TaskCount();
    const size_t workerCount = problem.workerCount;
    SlotChoiceStore::Slot slot;
    slot.verdict = SlotVerdict::kChosen;
    slot.firstWorker = static_cast<uint32_t>(store.m_workers.size());
    slot.firstTask = static_cast<uint32_t>(store.m_tasks.size());
    slot.workerCount = static_cast<uint32_t>(workerCount);
    slot.taskCount = taskCount;
    slot.tightWords = (taskCount + 63) / 64;
    slot.firstMark = store.m_tightMarks.size();
    int32_t* const compactWorker = &store.m_compactWorker[store.m_compactWorker.size() - store.m_positions];
    int32_t* const compactTask = &store.m_compactTask[store.m_compactTask.size() - store.m_taskColumns];
    for (uint32_t c = 0; c < taskCount; ++c) {
        const int32_t task = m_slot.Tasks()[c];
        compactTask[task] = static_cast<int32_t>(c);
        store.m_tasks.push_back(task);
        store.m_demand.push_back(problem.demand[c]);
        slot.headCount += problem.demand[c];
    }
    const int32_t* const workers = m_slot.Workers().data();
    store.m_workers.insert(store.m_workers.end(), workers, workers + workerCount);
    for (size_t j = 0; j < workerCount; ++j)
        compactWorker[workers[j]] = static_cast<int32_t>(j);
    store.m_tightMarks.resize(slot.firstMark + workerCount * slot.tightWords, 0);
    uint64_t* const marks = store.m_tightMarks.data() + slot.firstMark;
    const size_t words = slot.tightWords;
    if (atBestLevels) {
        store.m_freeable.resize(store.m_freeable.size() + workerCount, 1);
        store.m_levelPlaces.insert(store.m_levelPlaces.end(), m_levelPlace.begin(), m_levelPlace.end());
        for (uint32_t c = 0; c < taskCount; ++c) {
            const int32_t* const levels = problem.LevelsOf(c);
            const int32_t best = problem.taskBest[c];
            const uint32_t bit = c % 64;
            // One word per worker, the common case, in a loop of unit stride.
            if (words == 1) {
                for (size_t j = 0; j < workerCount; ++j)
                    marks[j] |= uint64_t{levels[j] == best} << bit;
                continue;
            }
            uint64_t* const word = marks + c / 64;
            for (size_t j = 0; j < workerCount; ++j)
                word[j * words] |= uint64_t{levels[j] == best} << bit;
        }
    } else {
        const std::vector<int64_t>& workerPotentials = m_levels.WorkerPotentials();
        for (uint32_t c = 0; c < taskCount; ++c) {
            const int32_t* const levels = problem.LevelsOf(c);
            const int64_t potential = m_levels.TaskPotential(c);
            uint64_t* const word = marks + c / 64;
            const uint32_t bit = c % 64;
            for (size_t j = 0; j < workerCount; ++j) {
                const bool tight = levels[j] >= kAbleLevel && potential + workerPotentials[j] == levels[j];
                word[j * words] |= uint64_t{tight} << bit;
            }
        }
        for (size_t j = 0; j < workerCount; ++j) {
            store.m_freeable.push_back(workerPotentials[j] == 0 ? 1 : 0);
            slot.mustWork += workerPotentials[j] == 0 ? 0 : 1;
            const uint32_t place = m_levels.PlaceOf(static_cast<uint32_t>(j));
            store.m_levelPlaces.push_back(place == taskCount ? kNone : static_cast<int32_t>(place));
        }
    }
    // Only one best assignment when every worker has one way: one tight task and no freedom, or none.
    slot.single = true;
    const char* const freeable = store.m_freeable.data() + slot.firstWorker;
    for (size_t j = 0; j < workerCount && slot.single; ++j) {
        int ways = freeable[j] ? 1 : 0;
        for (size_t w = 0; w < words; ++w)
            ways += __builtin_popcountll(marks[j * words + w]);
        slot.single = ways == 1;
    }
    store.m_slots.push_back(slot);
}

int32_t ContinuitySolver::Cost(uint32_t worker, uint32_t task) const {
    const int32_t before = m_beforeTask[worker];
    const int32_t after = m_afterTask[worker];
    const auto c = static_cast<int32_t>(task);
    return (before != kNoNeighbour && before != c ? m_beforeWeight : 0) +
           (after != kNoNeighbour && after != c ? m_afterWeight : 0);
}

void ContinuitySolver::Place(uint32_t worker, uint32_t task) {
    const uint32_t at = m_firstMember[task] + m_filled[task]++;
    m_members[at] = worker;
    m_memberAt[worker] = at;
    m_place[worker] = static_cast<int32_t>(task);
}

// The worker leaves its task; the task's last listed worker takes its entry.
void ContinuitySolver::Unplace(uint32_t worker) {
    const auto task = static_cast<uint32_t>(m_place[worker]);
    const uint32_t last = m_firstMember[task] + --m_filled[task];
    const uint32_t moved = m_members[last];
    m_members[m_memberAt[worker]] = moved;
    m_memberAt[moved] = m_memberAt[worker];
    m_place[worker] = kNone;
}

// One shortest path, from `source` (a compact worker who must work and has no task) or from the pool
// of free workers (negative), to a task with room or, when the pool has given more workers than the
// head counts take, back to the pool; the workers along it move, and the potentials follow the
// distances so that every edge left stays of no negative reduced cost. False when there is none.
bool ContinuitySolver::Augment(const SlotChoices& choices, int32_t source) {
    const uint32_t taskCount = choices.taskCount;
    const uint32_t pool = taskCount;
    const uint32_t nodes = taskCount + 1;
    m_distance.assign(nodes, kFar);
    m_settled.assign(nodes, 0);
    if (source >= 0) {
        const auto s = static_cast<uint32_t>(source);
        choices.ForEachTight(s, [&](uint32_t c) {
            const int32_t label = Cost(s, c) - m_potential[c];
            if (label < m_distance[c]) {
                m_distance[c] = label;
                m_from[c] = kFromOutside;
                m_via[c] = source;
            }
        });
    } else {
        m_distance[pool] = 0;
        m_from[pool] = kNone;
    }
    const auto relax = [&](uint32_t from, uint32_t to, uint32_t worker, int32_t distance) {
        if (!m_settled[to] && distance < m_distance[to]) {
            m_distance[to] = distance;
            m_from[to] = static_cast<int32_t>(from);
            m_via[to] = static_cast<int32_t>(worker);
        }
    };
    // The nearest sink, settling the nodes on the way; `nodes` when none can be reached.
    const uint32_t sink = [&]() {
        for (;;) {
            uint32_t u = nodes;
            int32_t nearest = kFar;
            for (uint32_t v = 0; v < nodes; ++v) {
                if (!m_settled[v] &&
                    (m_distance[v] < nearest || (m_lateTies && m_distance[v] == nearest && nearest < kFar))) {
                    nearest = m_distance[v];
                    u = v;
                }
            }
            if (u == nodes)
                return nodes;
            m_settled[u] = 1;
            if (u == pool ? source >= 0 && m_freePlaced > m_freeQuota : m_filled[u] < m_room[u]) {
                return u;
            }
            if (u == pool) {
                const int32_t base = nearest + m_potential[pool];
                for (const uint32_t j : m_pool)
                    choices.ForEachTight(j, [&](uint32_t c) { relax(pool, c, j, base + Cost(j, c) - m_potential[c]); });
                continue;
            }
            const int32_t base = nearest + m_potential[u];
            for (uint32_t at = m_firstMember[u]; at < m_firstMember[u] + m_filled[u]; ++at) {
                const uint32_t j = m_members[at];
                const int32_t leave = base - Cost(j, u);
                choices.ForEachTight(j, [&](uint32_t c) {
                    if (c != u)
                        relax(u, c, j, leave + Cost(j, c) - m_potential[c]);
                });
                if (choices.freeable[j])
                    relax(u, pool, j, leave - m_potential[pool]);
            }
        }
    }();
    if (sink == nodes)
        return false;
    const int32_t reach = m_distance[sink];
    for (uint32_t v = 0; v < nodes; ++v)
        m_potential[v] += m_settled[v] ? m_distance[v] : reach;
    // The moves from the sink back, so that each task has room for the worker it gains.
    for (uint32_t v = sink;;) {
        const auto j = static_cast<uint32_t>(m_via[v]);
        const int32_t u = m_from[v];
        if (u != kFromOutside && static_cast<uint32_t>(u) != pool) {
            Unplace(j);
        } else if (u != kFromOutside) {
            ++m_freePlaced;
            m_pool.erase(std::find(m_pool.begin(), m_pool.end(), j));
        }
        if (v != pool) {
            Place(j, v);
        } else {
            --m_freePlaced;
            m_pool.insert(std::lower_bound(m_pool.begin(), m_pool.end(), j), j);
        }
        if (u == kFromOutside || (static_cast<uint32_t>(u) == pool && source < 0))
            break;
        v = static_cast<uint32_t>(u);
    }
    return true;
}

bool ContinuitySolver::Choose(const SlotChoices& choices,
                              const int32_t* before,
                              int32_t beforeWeight,
                              const int32_t* after,
                              int32_t afterWeight,
                              int32_t* tasks,
                              int32_t pinnedWorker,
                              int32_t pinnedTask) {
    std::fill(tasks, tasks + choices.positionCount, -1);
    if (pinnedWorker >= 0 && !choices.Allows(pinnedWorker, pinnedTask))
        return false;
    if (choices.verdict != SlotVerdict::kChosen)
        return true;
    const uint32_t workerCount = choices.workerCount;
    const uint32_t taskCount = choices.taskCount;
    const auto listLevelPlaces = [&]() {
        for (uint32_t j = 0; j < workerCount; ++j) {
            const int32_t place = choices.levelPlaces[j];
            tasks[choices.workers[j]] = place < 0 ? -1 : choices.tasks[place];
        }
    };
    if (choices.single || (!before && !after && pinnedWorker < 0)) {
        listLevelPlaces();
        return pinnedWorker < 0 || tasks[pinnedWorker] == pinnedTask;
    }
    m_beforeWeight = before ? beforeWeight : 0;
    m_afterWeight = after ? afterWeight : 0;
    m_room.assign(choices.demand, choices.demand + taskCount);
    m_filled.assign(taskCount, 0);
    m_firstMember.resize(taskCount);
    for (uint32_t c = 0, first = 0; c < taskCount; ++c) {
        m_firstMember[c] = first;
        first += choices.demand[c];
    }
    m_members.resize(choices.headCount);
    m_beforeTask.resize(workerCount);
    m_afterTask.resize(workerCount);
    m_place.resize(workerCount);
    m_memberAt.resize(workerCount);
    // A pinned worker takes its place first and never moves; one kept free takes no part.
    uint32_t positions = choices.headCount;
    uint32_t mustWork = choices.mustWork;
    m_pinned = -1;
    // A worker of no task of the slot is free in every best assignment, pinned or not.
    if (pinnedWorker >= 0 && choices.compactWorker[pinnedWorker] >= 0) {
        m_pinned = choices.compactWorker[pinnedWorker];
        mustWork -= choices.freeable[m_pinned] ? 0 : 1;
        if (pinnedTask >= 0) {
            --m_room[static_cast<uint32_t>(choices.compactTask[pinnedTask])];
            --positions;
        }
    }
    if (mustWork > positions) {
        listLevelPlaces();
        return false;
    }
    m_freeQuota = positions - mustWork;
    m_freePlaced = 0;
    // Each worker on the task that costs it nothing, where there is room; then those that work in
    // neither neighbour, for whom every task costs nothing.
    m_loose.clear();
    for (uint32_t k = 0; k < workerCount; ++k) {
        const uint32_t j = m_lateTies ? workerCount - 1 - k : k;
        const int32_t worker = choices.workers[j];
        const int32_t b =
            before && m_beforeWeight != 0 && before[worker] >= 0 ? choices.compactTask[before[worker]] : kNoNeighbour;
        const int32_t a =
            after && m_afterWeight != 0 && after[worker] >= 0 ? choices.compactTask[after[worker]] : kNoNeighbour;
        m_beforeTask[j] = b;
        m_afterTask[j] = a;
        m_place[j] = kNone;
        if (static_cast<int32_t>(j) == m_pinned)
            continue;
        if (b == kNoNeighbour && a == kNoNeighbour) {
            m_loose.push_back(j);
            continue;
        }
        const int32_t free = b == kNoNeighbour ? a : a == kNoNeighbour ? b : a == b ? a : kNone;
        if (free < 0)
            continue;
        const auto c = static_cast<uint32_t>(free);
        const bool freeable = choices.freeable[j] != 0;
        if (m_filled[c] < m_room[c] && (!freeable || m_freePlaced < m_freeQuota) && choices.Tight(j, c)) {
            Place(j, c);
            m_freePlaced += freeable ? 1 : 0;
        }
    }
    for (const uint32_t j : m_loose) {
        const bool freeable = choices.freeable[j] != 0;
        if (freeable && m_freePlaced >= m_freeQuota)
            continue;
        const uint64_t* const marks = choices.tightMarks + size_t{j} * choices.tightWords;
        for (uint32_t word = 0; word < choices.tightWords && m_place[j] == kNone; ++word) {
            for (uint64_t bits = marks[word]; bits != 0; bits &= bits - 1) {
                const uint32_t c = word * 64 + static_cast<uint32_t>(__builtin_ctzll(bits));
                if (m_filled[c] < m_room[c]) {
                    Place(j, c);
                    m_freePlaced += freeable ? 1 : 0;
                    break;
                }
            }
        }
    }
    m_potential.assign(taskCount + 1, 0);
    m_distance.resize(taskCount + 1);
    m_from.resize(taskCount + 1);
    m_via.resize(taskCount + 1);
    // The pool: the freeable workers without a task, ascending.
    m_pool.clear();
    for (uint32_t j = 0; j < workerCount && (mustWork > 0 || m_freePlaced < m_freeQuota); ++j) {
        if (choices.freeable[j] && m_place[j] == kNone && static_cast<int32_t>(j) != m_pinned)
            m_pool.push_back(j);
    }
    bool found = true;
    for (uint32_t j = 0; j < workerCount && found && mustWork > 0; ++j) {
        if (static_cast<int32_t>(j) != m_pinned && !choices.freeable[j] && m_place[j] == kNone)
            found = Augment(choices, static_cast<int32_t>(j));
    }
    while (found && m_freePlaced < m_freeQuota)
        found = Augment(choices, -1);
    if (!found) {
        listLevelPlaces();
        return pinnedWorker < 0;
    }
    for (uint32_t j = 0; j < workerCount; ++j) {
        const int32_t place = m_place[j];
        tasks[choices.workers[j]] = place < 0 ? -1 : choices.tasks[place];
    }
    if (pinnedWorker >= 0)
        tasks[pinnedWorker] = pinnedTask;
    return true;
}

void ContinuitySolver::Solve(const SlotInput& input,
                             uint32_t row,
                             const int32_t* before,
                             const int32_t* after,
                             SlotOutcome& outcome) {
    m_choices.Clear(input.levels.Rows(), input.required.Columns());
    Gather(input, row, m_choices, outcome);
    if (outcome.verdict != SlotVerdict::kChosen)
        return;
    const SlotChoices choices = m_choices.At(0);
    m_slotTasks.resize(input.levels.Rows());
    Choose(choices, before, 2, after, 1, m_slotTasks.data());
    // The slot list holds each task's positions together, in the order of the compact indexes.
    m_next.resize(choices.taskCount);
    uint32_t start = 0;
    for (uint32_t c = 0; c < choices.taskCount; ++c) {
        m_next[c] = start;
        start += choices.demand[c];
    }
    outcome.assignment.assign(outcome.slots.size(), -1);
    for (uint32_t j = 0; j < choices.workerCount; ++j) {
        const int32_t worker = choices.workers[j];
        const int32_t task = m_slotTasks[static_cast<size_t>(worker)];
        if (task >= 0)
            outcome.assignment[m_next[static_cast<size_t>(choices.compactTask[task])]++] = worker;
    }
}

namespace {

bool Switches(int32_t before, int32_t now) {
    return before >= 0 && now >= 0 && before != now;
}

// A day's plan, one row per time slot of each worker's task or -1, improved by moves that keep every
// slot among its best assignments.
class DaySearch {
  public:
    DaySearch(const std::vector<SlotChoices>& choices,
              const std::vector<uint32_t>& choiceOf,
              uint32_t workers,
              std::span<const HeldPin> pins,
              ContinuitySolver& solver)
        : m_choices(choices),
          m_choiceOf(choiceOf),
          m_rows(static_cast<uint32_t>(choiceOf.size())),
          m_workers(workers),
          m_solver(solver),
          m_row(workers) {
        if (pins.empty())
            return;
        m_pinned.assign(size_t{m_rows} * m_workers, kNoPin);
        for (const HeldPin& pin : pins)
            m_pinned[size_t{pin.row} * m_workers + pin.worker] = pin.code >= 0 ? pin.code : -1;
    }

    const SlotChoices& ChoicesAt(uint32_t row) const { return m_choices[m_choiceOf[row]]; }

    // Each slot in turn, leaning on the plan's slot before it (forward) or after it, and on `hint`'s
    // slot after it. A slot of `hint` that switches no worker from the slot before nor to the one
    // after is as good as any and is kept. Forward without a hint, the plan is slot-by-slot greedy,
    // and it stops, false, once it has `bound` switches.
    bool PlanInTurn(std::vector<int32_t>& plan,
                    bool forward,
                    const std::vector<int32_t>* hint,
                    uint64_t bound = std::numeric_limits<uint64_t>::max()) {
        plan.assign(size_t{m_rows} * m_workers, -1);
        uint64_t switches = 0;
        for (uint32_t k = 0; k < m_rows; ++k) {
            const uint32_t j = forward ? k : m_rows - 1 - k;
            const int32_t* const neighbour = k == 0 ? nullptr : Row(plan, forward ? j - 1 : j + 1);
            const int32_t* const expected = hint && j + 1 < m_rows ? Row(*hint, j + 1) : nullptr;
            int32_t* const chosen = Row(plan, j);
            // A slot of the same choices as its neighbour takes the neighbour's assignment, which is
            // what choosing would give it, unless that switches to the hint.
            if (neighbour && m_pinned.empty() && m_choiceOf[j] == m_choiceOf[forward ? j - 1 : j + 1] &&
                (!expected || Between(neighbour, expected) == 0)) {
                std::copy_n(neighbour, m_workers, chosen);
                continue;
            }
            if (!forward) {
                ChooseRow(j, nullptr, 0, neighbour, 1, chosen);
                continue;
            }
            const int32_t* const same = hint ? Row(*hint, j) : nullptr;
            if (same && (!neighbour || Between(neighbour, same) == 0) && (!expected || Between(same, expected) == 0)) {
                std::copy_n(same, m_workers, chosen);
                continue;
            }
            ChooseRow(j, neighbour, 2, expected, 1, chosen);
            switches += neighbour ? Between(neighbour, chosen) : 0;
            if (switches >= bound)
                return false;
        }
        return true;
    }

    uint64_t Count(const std::vector<int32_t>& plan) const {
        uint64_t switches = 0;
        for (uint32_t j = 1; j < m_rows; ++j)
            switches += Between(plan, j - 1, j);
        return switches;
    }

    // Moves until none makes the day better, or a bound on their rounds. The moves that unsettle
    // slots cost the most and come only when the others find nothing. A move depends on nothing but
    // the slots it reads, so one that failed is not made again until one of those slots has changed.
    void Improve(std::vector<int32_t>& plan) {
        constexpr int kRounds = 64;
        m_clock = 0;
        m_changedAt.assign(m_rows, 0);
        m_failed.clear();
        for (int round = 0; round < kRounds; ++round) {
            bool better = false;
            m_between.resize(m_rows + 1);
            m_between[0] = 0;
            m_between[m_rows] = 0;
            for (uint32_t j = 1; j < m_rows; ++j)
                m_between[j] = Between(plan, j - 1, j);
            for (uint32_t j = 0; j < m_rows; ++j) {
                const SlotChoices& choices = ChoicesAt(j);
                if (!choices.single && choices.verdict == SlotVerdict::kChosen && m_between[j] + m_between[j + 1] > 0)
                    better = Attempt(Move::kChooseAgain, j, 0, [&]() { return ChooseSlotAgain(plan, j); }) || better;
            }
            // Each move first checks that its switch is still there.
            const auto switches = [&](uint32_t j, uint32_t w) {
                return Switches(Row(plan, j - 1)[w], Row(plan, j)[w]);
            };
            ListSwitches(plan);
            for (const auto& [row, worker] : m_switchList) {
                const uint32_t j = row;
                const uint32_t w = worker;
                if (switches(j, w))
                    better = Attempt(Move::kTrade, j, w, [&]() { return TradeRun(plan, j, w); }) || better;
            }
            for (const auto& [row, worker] : m_switchList) {
                const uint32_t j = row;
                const uint32_t w = worker;
                if (switches(j, w)) {
                    better = Attempt(Move::kKeep, j, w,
                                     [&]() { return KeepAcross(plan, j, w, true) || KeepAcross(plan, j, w, false); }) ||
                             better;
                }
            }
            if (better)
                continue;
            for (const auto& [row, worker] : m_switchList) {
                const uint32_t j = row;
                const uint32_t w = worker;
                if (switches(j, w)) {
                    better = Attempt(Move::kUnsettle, j, w,
                                     [&]() {
                                         const int32_t before = Row(plan, j - 1)[w];
                                         const int32_t now = Row(plan, j)[w];
                                         return Unsettle(plan, j, w, before) || Unsettle(plan, j, w, -1) ||
                                                Unsettle(plan, j - 1, w, now) || Unsettle(plan, j - 1, w, -1);
                                     }) ||
                             better;
                }
            }
            if (!better)
                return;
        }
    }

  private:
    int32_t* Row(std::vector<int32_t>& plan, uint32_t row) const {
        Read(row);
        return &plan[size_t{row} * m_workers];
    }
    void Read(uint32_t row) const {
        m_readLow = std::min(m_readLow, row);
        m_readHigh = std::max(m_readHigh, row);
    }

    // Whether `worker` may have `task` (or none, negative) in slot `row`: a pinned one only its pin.
    bool Allows(uint32_t row, uint32_t worker, int32_t task) const {
        if (!m_pinned.empty()) {
            const int32_t pinned = m_pinned[size_t{row} * m_workers + worker];
            if (pinned != kNoPin)
                return task == pinned;
        }
        return ChoicesAt(row).Allows(static_cast<int32_t>(worker), task);
    }

    // ContinuitySolver::Choose for slot `row`, with the slot's pins in their place.
    bool ChooseRow(uint32_t row,
                   const int32_t* before,
                   int32_t beforeWeight,
                   const int32_t* after,
                   int32_t afterWeight,
                   int32_t* tasks,
                   int32_t pinnedWorker = -1,
                   int32_t pinnedTask = -1) {
        const int32_t* const pinned = m_pinned.empty() ? nullptr : &m_pinned[size_t{row} * m_workers];
        if (pinned && pinnedWorker >= 0 && pinned[pinnedWorker] != kNoPin) {
            if (pinned[pinnedWorker] != pinnedTask)
                return false;
            pinnedWorker = -1;
        }
        if (!m_solver.Choose(ChoicesAt(row), before, beforeWeight, after, afterWeight, tasks, pinnedWorker, pinnedTask))
            return false;
        for (uint32_t w = 0; pinned && w < m_workers; ++w) {
            if (pinned[w] != kNoPin)
                tasks[w] = pinned[w];
        }
        return true;
    }
    const int32_t* Row(const std::vector<int32_t>& plan, uint32_t row) const {
        Read(row);
        return &plan[size_t{row} * m_workers];
    }

    uint32_t Between(const std::vector<int32_t>& plan, uint32_t first, uint32_t second) const {
        return Between(Row(plan, first), Row(plan, second));
    }

    uint32_t Between(const int32_t* a, const int32_t* b) const {
        uint32_t switches = 0;
        for (uint32_t w = 0; w < m_workers; ++w)
            switches += Switches(a[w], b[w]) ? 1 : 0;
        return switches;
    }

    // Each worker's switches: the slot after it and the worker. Only the slots with switches before
    // them by m_between, which choosing slots again keeps up to date, are looked at.
    void ListSwitches(const std::vector<int32_t>& plan) {
        m_switchList.clear();
        for (uint32_t j = 1; j < m_rows; ++j) {
            if (m_between[j] == 0)
                continue;
            const int32_t* const before = Row(plan, j - 1);
            const int32_t* const now = Row(plan, j);
            for (uint32_t w = 0; w < m_workers; ++w) {
                if (Switches(before[w], now[w]))
                    m_switchList.emplace_back(j, w);
            }
        }
    }

    // Slot `row` chosen again between its neighbours as they stand, kept when it switches less.
    bool ChooseSlotAgain(std::vector<int32_t>& plan, uint32_t row) {
        const int32_t* const before = row > 0 ? Row(plan, row - 1) : nullptr;
        const int32_t* const after = row + 1 < m_rows ? Row(plan, row + 1) : nullptr;
        ChooseRow(row, before, 1, after, 1, m_row.data());
        const uint32_t chosenBefore = before ? Between(before, m_row.data()) : 0;
        const uint32_t chosenAfter = after ? Between(m_row.data(), after) : 0;
        if (chosenBefore + chosenAfter >= m_between[row] + m_between[row + 1])
            return false;
        std::copy(m_row.begin(), m_row.end(), Row(plan, row));
        m_between[row] = chosenBefore;
        m_between[row + 1] = chosenAfter;
        return true;
    }

    enum class Move : uint32_t { kChooseAgain, kTrade, kKeep, kUnsettle };

    // `move` of switch (row, worker) unless it failed before and none of the slots it read has changed
    // since; a move kept counts every slot it read as changed.
    template <typename Make>
    bool Attempt(Move move, uint32_t row, uint32_t worker, const Make& make) {
        const uint64_t key = (uint64_t{static_cast<uint32_t>(move)} * m_rows + row) * m_workers + worker;
        const auto failed = m_failed.find(key);
        if (failed != m_failed.end()) {
            const Tried& tried = failed->second;
            const auto first = m_changedAt.begin() + tried.low;
            if (std::all_of(first, first + (tried.high - tried.low + 1), [&](uint64_t at) { return at <= tried.at; }))
                return false;
        }
        m_readLow = m_rows;
        m_readHigh = 0;
        const bool made = make();
        if (m_readLow > m_readHigh)
            return made;
        if (made) {
            ++m_clock;
            std::fill(m_changedAt.begin() + m_readLow, m_changedAt.begin() + m_readHigh + 1, m_clock);
            m_failed.erase(key);
        } else {
            m_failed[key] = {m_clock, m_readLow, m_readHigh};
        }
        return made;
    }

    // Worker `first` switches between slots row - 1 and row. Another worker trades cells with it over
    // a run of slots that starts at `row` or ends at row - 1, where both stay in best assignments: the
    // switches inside the run are the same, traded, so only the run's two ends count. The trade that
    // saves the most is made, the first found on a tie.
    bool TradeRun(std::vector<int32_t>& plan, uint32_t row, uint32_t first) {
        const auto at = [&](uint32_t j, uint32_t w) { return Row(plan, j)[w]; };
        // The switches of both workers between slots j and j + 1, traded from `tradedFrom` on or not.
        const auto edge = [&](uint32_t j, uint32_t other, bool tradedBefore, bool tradedAfter) {
            const int32_t a1 = tradedBefore ? at(j, other) : at(j, first);
            const int32_t a2 = tradedBefore ? at(j, first) : at(j, other);
            const int32_t b1 = tradedAfter ? at(j + 1, other) : at(j + 1, first);
            const int32_t b2 = tradedAfter ? at(j + 1, first) : at(j + 1, other);
            return (Switches(a1, b1) ? 1 : 0) + (Switches(a2, b2) ? 1 : 0);
        };
        const auto trades = [&](uint32_t j, uint32_t other) {
            return Allows(j, first, at(j, other)) && Allows(j, other, at(j, first));
        };
        int best = 0;
        uint32_t bestOther = 0, bestFrom = 0, bestTo = 0;
        for (uint32_t other = 0; other < m_workers; ++other) {
            if (other == first)
                continue;
            const int atRow = edge(row - 1, other, false, true) - edge(row - 1, other, false, false);
            if (atRow >= 0)
                continue;
            // A run from `row` on.
            for (uint32_t end = row; end < m_rows && trades(end, other); ++end) {
                const int atEnd = end + 1 < m_rows ? edge(end, other, true, false) - edge(end, other, false, false) : 0;
                if (atRow + atEnd < best) {
                    best = atRow + atEnd;
                    bestOther = other, bestFrom = row, bestTo = end;
                }
            }
            // A run that ends at row - 1.
            for (uint32_t start = row; start-- > 0 && trades(start, other);) {
                const int atStart =
                    start > 0 ? edge(start - 1, other, false, true) - edge(start - 1, other, false, false) : 0;
                if (atRow + atStart < best) {
                    best = atRow + atStart;
                    bestOther = other, bestFrom = start, bestTo = row - 1;
                }
            }
        }
        if (best >= 0)
            return false;
        for (uint32_t j = bestFrom; j <= bestTo; ++j)
            std::swap(Row(plan, j)[first], Row(plan, j)[bestOther]);
        return true;
    }

    // Worker `first` switches between slots row - 1 and row. It keeps its task of the one side over
    // the slots of the other, one after another, each chosen again between the slot just chosen and
    // the plan's next one, until the day is better; not when it cannot keep the task that far.
    bool KeepAcross(std::vector<int32_t>& plan, uint32_t row, uint32_t first, bool forward) {
        constexpr uint32_t kLongest = 32;
        const int32_t task = Row(plan, forward ? row - 1 : row)[first];
        const uint32_t start = forward ? row : row - 1;
        int inner = 0;  // switches gained between the slots chosen again and before them
        m_chain.resize(size_t{kLongest} * m_workers);
        for (uint32_t length = 0; length < kLongest; ++length) {
            const uint32_t j = forward ? start + length : start - length;
            const uint32_t previous = forward ? j - 1 : j + 1;
            const bool last = forward ? j + 1 == m_rows : j == 0;
            const int32_t* const chosenBefore =
                length == 0 ? Row(plan, previous) : &m_chain[size_t{length - 1} * m_workers];
            const int32_t* const next = last ? nullptr : Row(plan, forward ? j + 1 : j - 1);
            int32_t* const chosen = &m_chain[size_t{length} * m_workers];
            const bool kept = forward
                                  ? ChooseRow(j, chosenBefore, 1, next, 1, chosen, static_cast<int32_t>(first), task)
                                  : ChooseRow(j, next, 1, chosenBefore, 1, chosen, static_cast<int32_t>(first), task);
            if (!kept)
                return false;
            const int32_t* const was = Row(plan, j);
            inner +=
                static_cast<int>(Between(chosenBefore, chosen)) - static_cast<int>(Between(Row(plan, previous), was));
            const int tail = next ? static_cast<int>(Between(chosen, next)) - static_cast<int>(Between(was, next)) : 0;
            if (inner + tail < 0) {
                for (uint32_t k = 0; k <= length; ++k)
                    std::copy_n(&m_chain[size_t{k} * m_workers], m_workers, Row(plan, forward ? start + k : start - k));
                return true;
            }
            if (!next || !Switches(task, next[first]))
                return false;
        }
        return false;
    }

    // Slot `row` chosen again with `worker` on `task` (or without one), then the slots beside it, one
    // after another outwards, each between its neighbours as they stand, while they change. Kept when
    // the day is better, else undone.
    bool Unsettle(std::vector<int32_t>& plan, uint32_t row, uint32_t worker, int32_t task) {
        constexpr uint32_t kFarthest = 32;
        if (!Allows(row, worker, task))
            return false;
        const uint32_t lowest = row > kFarthest ? row - kFarthest : 0;
        const uint32_t highest = std::min(m_rows - 1, row + kFarthest);
        m_kept.resize(size_t{highest - lowest + 1} * m_workers);
        uint32_t first = row + 1, last = row;  // the slots changed
        const auto chooseAgain = [&](uint32_t j, int32_t pinnedWorker, int32_t pinnedTask) {
            const int32_t* const before = j > 0 ? Row(plan, j - 1) : nullptr;
            const int32_t* const after = j + 1 < m_rows ? Row(plan, j + 1) : nullptr;
            if (!ChooseRow(j, before, 1, after, 1, m_row.data(), pinnedWorker, pinnedTask) ||
                std::equal(m_row.begin(), m_row.end(), Row(plan, j)))
                return false;
            std::copy_n(Row(plan, j), m_workers, &m_kept[size_t{j - lowest} * m_workers]);
            std::copy(m_row.begin(), m_row.end(), Row(plan, j));
            first = std::min(first, j);
            last = std::max(last, j);
            return true;
        };
        bool changing = chooseAgain(row, static_cast<int32_t>(worker), task);
        if (!changing)
            return false;
        for (uint32_t j = row + 1; changing && j <= highest; ++j)
            changing = chooseAgain(j, -1, -1);
        changing = true;
        for (uint32_t j = row; changing && j-- > lowest;)
            changing = chooseAgain(j, -1, -1);
        // The switches beside the changed slots, now and as they were.
        const auto was = [&](uint32_t j) {
            return first <= j && j <= last ? &m_kept[size_t{j - lowest} * m_workers] : Row(plan, j);
        };
        const uint32_t from = first > 0 ? first - 1 : 0;
        const uint32_t to = std::min(m_rows - 1, last + 1);
        int64_t gained = 0;
        for (uint32_t j = from; j < to; ++j)
            gained += static_cast<int64_t>(Between(was(j), was(j + 1))) - Between(plan, j, j + 1);
        if (gained > 0)
            return true;
        for (uint32_t j = first; j <= last; ++j)
            std::copy_n(&m_kept[size_t{j - lowest} * m_workers], m_workers, Row(plan, j));
        return false;
    }

    const std::vector<SlotChoices>& m_choices;
    const std::vector<uint32_t>& m_choiceOf;
    uint32_t m_rows;
    uint32_t m_workers;
    ContinuitySolver& m_solver;
    std::vector<int32_t> m_row;
    std::vector<int32_t> m_pinned;  // per slot and worker: its pinned task, -1 kept free, or kNoPin; empty without pins
    std::vector<int32_t> m_chain;   // the slots chosen again, in the order they were
    std::vector<int32_t> m_kept;    // the slots as they were, to undo a move
    std::vector<uint32_t> m_between;  // per slot: the switches from the slot before
    std::vector<std::pair<uint32_t, uint32_t>> m_switchList;
    struct Tried {
        uint64_t at;         // the clock when it failed
        uint32_t low, high;  // the slots it read
    };
    std::unordered_map<uint64_t, Tried> m_failed;    // by move, slot and worker
    std::vector<uint64_t> m_changedAt;               // per slot: the clock of its last change
    uint64_t m_clock = 0;                            // moves kept so far
    mutable uint32_t m_readLow = 0, m_readHigh = 0;  // the slots the move under way has read
};

}  // namespace

void PlanWithContinuity(const SlotInput& input,
                        IntMatrix& grid,
                        std::vector<uint32_t>& failedRows,
                        std::span<const HeldPin> pins) {
    PlanWithContinuity(input, FirstEqualRows(input), grid, failedRows, pins);
}

void PlanWithContinuity(const SlotInput& input,
                        const std::vector<uint32_t>& firstEqual,
                        IntMatrix& grid,
                        std::vector<uint32_t>& failedRows,
                        std::span<const HeldPin> pins) {
    const uint32_t rows = input.required.Rows();
    const uint32_t workers = input.levels.Rows();
    // A slot with the same free workers and head counts as an earlier one has the same best assignments.
    std::vector<uint32_t> choiceOf(rows);
    SlotChoiceStore store;
    store.Clear(workers, input.required.Columns());
    ContinuitySolver solver;
    SlotOutcome outcome;
    for (uint32_t j = 0; j < rows; ++j) {
        if (firstEqual[j] != j) {
            choiceOf[j] = choiceOf[firstEqual[j]];
            continue;
        }
        choiceOf[j] = store.Size();
        solver.Gather(input, j, store, outcome);
    }
    std::vector<SlotChoices> choices(store.Size());
    for (uint32_t k = 0; k < store.Size(); ++k)
        choices[k] = store.At(k);

    DaySearch search(choices, choiceOf, workers, pins, solver);
    std::vector<int32_t> backward, hinted;
    // The day's own plans break ties the late way; slot-by-slot greedy keeps the order of Solve.
    solver.BreakTiesLate(true);
    search.PlanInTurn(backward, false, nullptr);
    search.PlanInTurn(hinted, true, &backward);
    search.Improve(hinted);
    // Slot-by-slot greedy, in the backward plan's storage, given up once it has as many switches and
    // else improved too; nothing is better than no switch.
    const std::vector<int32_t>* best = &hinted;
    const uint64_t kept = search.Count(hinted);
    std::vector<int32_t>& greedy = backward;
    solver.BreakTiesLate(false);
    if (kept > 0 && search.PlanInTurn(greedy, true, nullptr, kept)) {
        search.Improve(greedy);
        if (search.Count(greedy) < kept)
            best = &greedy;
    }

    grid.ResizeForOverwrite(rows, workers);
    failedRows.clear();
    for (uint32_t j = 0; j < rows; ++j) {
        const bool shortOfStaff = search.ChoicesAt(j).verdict == SlotVerdict::kShortOfStaff;
        if (shortOfStaff)
            failedRows.push_back(j);
        const int32_t* const tasks = &(*best)[size_t{j} * workers];
        const int32_t* const marks = input.availability.Row(j);
        const int32_t fill = shortOfStaff ? CELL_SHORT : CELL_FREE;
        int32_t* const cells = grid.Row(j);
        for (uint32_t w = 0; w < workers; ++w)
            cells[w] = marks[w] == CELL_BREAK ? CELL_BREAK : tasks[w] >= 0 ? tasks[w] : fill;
    }
}

uint64_t CountTaskSwitches(const IntMatrix& grid) {
    uint64_t switches = 0;
    for (uint32_t j = 1; j < grid.Rows(); ++j) {
        for (uint32_t w = 0; w < grid.Columns(); ++w) {
            const int32_t before = grid.At(j - 1, w);
            const int32_t now = grid.At(j, w);
            switches += before >= 0 && now >= 0 && before != now ? 1 : 0;
        }
    }
    return switches;
}
