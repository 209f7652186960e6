#include "engine/continuity.h"

#include <algorithm>
#include <utility>

#include "engine/cell_codes.h"
#include "engine/first_equal_rows.h"
#include "engine/levels.h"

// Continuity keeps each time slot's greatest total level and changes tasks as seldom as it can. The
// level search gives each slot's best assignments (tight pairs, and leaving only freeable workers
// without a task); among those, a second assignment problem weighs each pair by the switches it
// costs next to the neighbouring slots. A worker who must work to keep the level weighs more than all
// switches together, so the second problem can never trade level. It is solved by the level search's
// own matching, on these weights as levels.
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

bool SlotChoices::Tight(uint32_t worker, uint32_t task) const {
    const auto first = tightTasks.begin() + firstTight[worker];
    const auto last = tightTasks.begin() + firstTight[worker + 1];
    return std::find(first, last, task) != last;
}

bool SlotChoices::Allows(int32_t worker, int32_t task) const {
    if (verdict != SlotVerdict::kChosen)
        return task < 0;
    const int32_t compact = compactWorker[static_cast<size_t>(worker)];
    if (compact < 0)
        return task < 0;
    if (task < 0)
        return freeable[static_cast<size_t>(compact)] != 0;
    const int32_t compactOfTask = compactTask[static_cast<size_t>(task)];
    return compactOfTask >= 0 && Tight(static_cast<uint32_t>(compact), static_cast<uint32_t>(compactOfTask));
}

void ContinuitySolver::Gather(const SlotInput& input, uint32_t row, SlotChoices& choices, SlotOutcome& outcome) {
    outcome.assignment.clear();
    choices.workers.clear();
    choices.tasks.clear();
    choices.demand.clear();
    choices.firstTight.assign(1, 0);
    choices.tightTasks.clear();
    choices.freeable.clear();
    choices.levelPlaces.clear();
    choices.compactWorker.assign(input.levels.Rows(), -1);
    choices.compactTask.assign(input.levels.Columns(), -1);
    choices.single = true;
    outcome.verdict = GatherSlot(input, row, m_available, outcome.slots);
    if (outcome.verdict == SlotVerdict::kChosen &&
        (!m_slot.Gather(input.levels, m_available, outcome.slots) || !m_levels.Match(m_slot.Problem()))) {
        outcome.verdict = SlotVerdict::kShortOfStaff;
        outcome.slots.clear();
    }
    choices.verdict = outcome.verdict;
    if (outcome.verdict != SlotVerdict::kChosen)
        return;
    const MatchingProblem& problem = m_slot.Problem();
    const uint32_t taskCount = problem.TaskCount();
    choices.workers.assign(m_slot.Workers().begin(), m_slot.Workers().end());
    choices.tasks.assign(m_slot.Tasks().begin(), m_slot.Tasks().end());
    choices.demand.assign(problem.demand.begin(), problem.demand.end());
    for (uint32_t c = 0; c < taskCount; ++c)
        choices.compactTask[static_cast<size_t>(choices.tasks[c])] = static_cast<int32_t>(c);
    // The tight pairs task by task, as the levels lie, then listed worker by worker.
    const size_t workerCount = choices.workers.size();
    const std::vector<int64_t>& workerPotentials = m_levels.WorkerPotentials();
    m_tightCount.assign(workerCount + 1, 0);
    m_tightPairs.clear();
    for (uint32_t c = 0; c < taskCount; ++c) {
        const int32_t* const levels = problem.LevelsOf(c);
        const int64_t potential = m_levels.TaskPotential(c);
        for (size_t j = 0; j < workerCount; ++j) {
            if (levels[j] >= kAbleLevel && potential + workerPotentials[j] == levels[j]) {
                m_tightPairs.push_back({static_cast<uint32_t>(j), c});
                ++m_tightCount[j + 1];
            }
        }
    }
    choices.firstTight.resize(workerCount + 1);
    for (size_t j = 0; j < workerCount; ++j)
        choices.firstTight[j + 1] = choices.firstTight[j] + m_tightCount[j + 1];
    choices.tightTasks.resize(m_tightPairs.size());
    m_tightCount.assign(choices.firstTight.begin(), choices.firstTight.end() - 1);
    for (const TightPair& pair : m_tightPairs)
        choices.tightTasks[m_tightCount[pair.worker]++] = pair.task;
    choices.freeable.resize(workerCount);
    choices.levelPlaces.resize(workerCount);
    for (size_t j = 0; j < workerCount; ++j) {
        choices.compactWorker[static_cast<size_t>(choices.workers[j])] = static_cast<int32_t>(j);
        const bool freeable = workerPotentials[j] == 0;
        choices.freeable[j] = freeable ? 1 : 0;
        const uint32_t ways = choices.firstTight[j + 1] - choices.firstTight[j] + (freeable ? 1 : 0);
        choices.single = choices.single && ways == 1;
        const uint32_t place = m_levels.PlaceOf(static_cast<uint32_t>(j));
        choices.levelPlaces[j] = place == taskCount ? -1 : static_cast<int32_t>(place);
    }
}

// Each worker on its task in `kept`, when that is one of the best assignments.
bool ContinuitySolver::KeepsAll(const SlotChoices& choices, const int32_t* kept, int32_t* tasks) {
    m_filled.assign(choices.tasks.size(), 0);
    for (size_t j = 0; j < choices.workers.size(); ++j) {
        const int32_t worker = choices.workers[j];
        const int32_t task = kept[worker];
        const int32_t compact = task >= 0 ? choices.compactTask[static_cast<size_t>(task)] : -1;
        if (compact >= 0 && m_filled[static_cast<size_t>(compact)] < choices.demand[static_cast<size_t>(compact)] &&
            choices.Tight(static_cast<uint32_t>(j), static_cast<uint32_t>(compact))) {
            ++m_filled[static_cast<size_t>(compact)];
            tasks[worker] = task;
        } else if (!choices.freeable[j]) {
            return false;
        }
    }
    return m_filled == choices.demand;
}

bool ContinuitySolver::Choose(const SlotChoices& choices,
                              const int32_t* before,
                              int32_t beforeWeight,
                              const int32_t* after,
                              int32_t afterWeight,
                              int32_t* tasks,
                              int32_t pinnedWorker,
                              int32_t pinnedTask) {
    std::fill(tasks, tasks + choices.compactWorker.size(), -1);
    if (pinnedWorker >= 0 && !choices.Allows(pinnedWorker, pinnedTask))
        return false;
    if (choices.verdict != SlotVerdict::kChosen)
        return true;
    const std::vector<int32_t>& workers = choices.workers;
    const size_t workerCount = workers.size();
    const auto taskCount = static_cast<uint32_t>(choices.tasks.size());
    const auto cost = [&](int32_t worker, int32_t task) {
        int32_t switches = 0;
        if (before && before[worker] >= 0 && before[worker] != task)
            switches += beforeWeight;
        if (after && after[worker] >= 0 && after[worker] != task)
            switches += afterWeight;
        return switches;
    };
    const auto listLevelPlaces = [&]() {
        for (size_t j = 0; j < workerCount; ++j) {
            const int32_t place = choices.levelPlaces[j];
            tasks[workers[j]] = place < 0 ? -1 : choices.tasks[static_cast<size_t>(place)];
        }
    };
    if (choices.single || (!before && !after && pinnedWorker < 0)) {
        listLevelPlaces();
        return pinnedWorker < 0 || tasks[pinnedWorker] == pinnedTask;
    }
    // Most slots can keep every worker of one neighbour on its task: that costs nothing, so it is the
    // best whenever it is a best assignment and agrees with the other neighbour too.
    // The level search's own assignment is as good when it costs nothing either.
    const auto costsNothing = [&]() {
        for (const int32_t worker : workers) {
            if (tasks[worker] >= 0 && cost(worker, tasks[worker]) != 0)
                return false;
        }
        return pinnedWorker < 0 || tasks[pinnedWorker] == pinnedTask;
    };
    if ((before || after) && KeepsAll(choices, before ? before : after, tasks) && costsNothing())
        return true;
    std::fill(tasks, tasks + choices.compactWorker.size(), -1);
    listLevelPlaces();
    if (costsNothing())
        return true;

    size_t positions = 0;
    for (const uint32_t d : choices.demand)
        positions += d;
    const auto mustWork = static_cast<int32_t>((beforeWeight + afterWeight) * positions + 1);
    m_switchProblem.workerCount = workerCount;
    m_switchProblem.demand.assign(choices.demand.begin(), choices.demand.end());
    m_switchProblem.levels.assign(size_t{taskCount} * workerCount, 0);
    m_switchProblem.taskBest.assign(taskCount, 0);
    // A pinned worker is able for its task alone, and weighs there as a worker who must work.
    for (size_t j = 0; j < workerCount; ++j) {
        const bool pinned = workers[j] == pinnedWorker;
        if (pinned && pinnedTask < 0)
            continue;
        const int32_t bonus = choices.freeable[j] && !pinned ? 0 : mustWork;
        for (uint32_t k = choices.firstTight[j]; k < choices.firstTight[j + 1]; ++k) {
            const uint32_t c = choices.tightTasks[k];
            if (pinned && choices.tasks[c] != pinnedTask)
                continue;
            const int32_t weight = kAbleLevel + beforeWeight + afterWeight - cost(workers[j], choices.tasks[c]) + bonus;
            m_switchProblem.levels[size_t{c} * workerCount + j] = weight;
            m_switchProblem.taskBest[c] = std::max(m_switchProblem.taskBest[c], weight);
        }
    }
    std::fill(tasks, tasks + choices.compactWorker.size(), -1);
    // The level search's own assignment keeps the level, should the second problem ever fail.
    if (!m_switches.Match(m_switchProblem)) {
        listLevelPlaces();
        return pinnedWorker < 0;
    }
    bool kept = true;
    for (size_t j = 0; j < workerCount; ++j) {
        const uint32_t place = m_switches.PlaceOf(static_cast<uint32_t>(j));
        tasks[workers[j]] = place == taskCount ? -1 : choices.tasks[place];
        kept = kept && (place != taskCount || choices.freeable[j]);
    }
    if (pinnedWorker >= 0 && (!kept || tasks[pinnedWorker] != pinnedTask)) {
        listLevelPlaces();
        return false;
    }
    return true;
}

void ContinuitySolver::Solve(const SlotInput& input,
                             uint32_t row,
                             const int32_t* before,
                             const int32_t* after,
                             SlotOutcome& outcome) {
    Gather(input, row, m_choices, outcome);
    if (outcome.verdict != SlotVerdict::kChosen)
        return;
    std::vector<int32_t> tasks(input.levels.Rows(), -1);
    Choose(m_choices, before, 2, after, 1, tasks.data());
    // The slot list holds each task's positions together, in the order of the compact indexes.
    const auto taskCount = static_cast<uint32_t>(m_choices.tasks.size());
    m_next.resize(taskCount);
    uint32_t start = 0;
    for (uint32_t c = 0; c < taskCount; ++c) {
        m_next[c] = start;
        start += m_choices.demand[c];
    }
    outcome.assignment.assign(outcome.slots.size(), -1);
    for (const int32_t worker : m_choices.workers) {
        const int32_t task = tasks[static_cast<size_t>(worker)];
        if (task >= 0)
            outcome.assignment[m_next[static_cast<size_t>(m_choices.compactTask[static_cast<size_t>(task)])]++] =
                worker;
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
    // slot after it.
    void PlanInTurn(std::vector<int32_t>& plan, bool forward, const std::vector<int32_t>* hint) {
        plan.assign(size_t{m_rows} * m_workers, -1);
        for (uint32_t k = 0; k < m_rows; ++k) {
            const uint32_t j = forward ? k : m_rows - 1 - k;
            const int32_t* const neighbour = k == 0 ? nullptr : Row(plan, forward ? j - 1 : j + 1);
            const int32_t* const expected = hint && j + 1 < m_rows ? Row(*hint, j + 1) : nullptr;
            if (forward)
                ChooseRow(j, neighbour, 2, expected, 1, Row(plan, j));
            else
                ChooseRow(j, nullptr, 0, neighbour, 1, Row(plan, j));
        }
    }

    uint64_t Count(const std::vector<int32_t>& plan) const {
        uint64_t switches = 0;
        for (uint32_t j = 1; j < m_rows; ++j)
            switches += Between(plan, j - 1, j);
        return switches;
    }

    // Moves until none makes the day better, or a bound on their rounds. The moves that unsettle
    // slots cost the most and come only when the others find nothing.
    void Improve(std::vector<int32_t>& plan) {
        constexpr int kRounds = 64;
        for (int round = 0; round < kRounds; ++round) {
            bool better = ChooseSlotsAgain(plan);
            // Each move first checks that its switch is still there.
            const auto switches = [&](uint32_t j, uint32_t w) {
                return Switches(Row(plan, j - 1)[w], Row(plan, j)[w]);
            };
            ListSwitches(plan);
            for (const auto& [j, w] : m_switchList) {
                if (switches(j, w))
                    better = TradeRun(plan, j, w) || better;
            }
            for (const auto& [j, w] : m_switchList) {
                if (switches(j, w))
                    better = KeepAcross(plan, j, w, true) || KeepAcross(plan, j, w, false) || better;
            }
            if (better)
                continue;
            for (const auto& [j, w] : m_switchList) {
                if (switches(j, w)) {
                    const int32_t before = Row(plan, j - 1)[w];
                    const int32_t now = Row(plan, j)[w];
                    better = Unsettle(plan, j, w, before) || Unsettle(plan, j, w, -1) ||
                             Unsettle(plan, j - 1, w, now) || Unsettle(plan, j - 1, w, -1) || better;
                }
            }
            if (!better)
                return;
        }
    }

  private:
    int32_t* Row(std::vector<int32_t>& plan, uint32_t row) const { return &plan[size_t{row} * m_workers]; }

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
    const int32_t* Row(const std::vector<int32_t>& plan, uint32_t row) const { return &plan[size_t{row} * m_workers]; }

    uint32_t Between(const std::vector<int32_t>& plan, uint32_t first, uint32_t second) const {
        return Between(Row(plan, first), Row(plan, second));
    }

    uint32_t Between(const int32_t* a, const int32_t* b) const {
        uint32_t switches = 0;
        for (uint32_t w = 0; w < m_workers; ++w)
            switches += Switches(a[w], b[w]) ? 1 : 0;
        return switches;
    }

    // Each worker's switches: the slot after it and the worker.
    void ListSwitches(const std::vector<int32_t>& plan) {
        m_switchList.clear();
        for (uint32_t j = 1; j < m_rows; ++j) {
            const int32_t* const before = Row(plan, j - 1);
            const int32_t* const now = Row(plan, j);
            for (uint32_t w = 0; w < m_workers; ++w) {
                if (Switches(before[w], now[w]))
                    m_switchList.emplace_back(j, w);
            }
        }
    }

    // Every slot with a switch beside it chosen again between its neighbours as they stand.
    bool ChooseSlotsAgain(std::vector<int32_t>& plan) {
        bool better = false;
        m_between.resize(m_rows + 1);
        m_between[0] = 0;
        m_between[m_rows] = 0;
        for (uint32_t j = 1; j < m_rows; ++j)
            m_between[j] = Between(plan, j - 1, j);
        for (uint32_t j = 0; j < m_rows; ++j) {
            const SlotChoices& choices = ChoicesAt(j);
            if (choices.single || choices.verdict != SlotVerdict::kChosen)
                continue;
            const uint32_t now = m_between[j] + m_between[j + 1];
            if (now == 0)
                continue;
            const int32_t* const before = j > 0 ? Row(plan, j - 1) : nullptr;
            const int32_t* const after = j + 1 < m_rows ? Row(plan, j + 1) : nullptr;
            ChooseRow(j, before, 1, after, 1, m_row.data());
            const uint32_t chosenBefore = before ? Between(before, m_row.data()) : 0;
            const uint32_t chosenAfter = after ? Between(m_row.data(), after) : 0;
            if (chosenBefore + chosenAfter < now) {
                std::copy(m_row.begin(), m_row.end(), Row(plan, j));
                m_between[j] = chosenBefore;
                m_between[j + 1] = chosenAfter;
                better = true;
            }
        }
        return better;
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
    std::vector<SlotChoices> choices;
    ContinuitySolver solver;
    SlotOutcome outcome;
    for (uint32_t j = 0; j < rows; ++j) {
        if (firstEqual[j] != j) {
            choiceOf[j] = choiceOf[firstEqual[j]];
            continue;
        }
        choiceOf[j] = static_cast<uint32_t>(choices.size());
        choices.emplace_back();
        solver.Gather(input, j, choices.back(), outcome);
    }

    DaySearch search(choices, choiceOf, workers, pins, solver);
    std::vector<int32_t> backward, hinted;
    search.PlanInTurn(backward, false, nullptr);
    search.PlanInTurn(hinted, true, &backward);
    search.Improve(hinted);
    // Slot-by-slot greedy, in the backward plan's storage, improved too only should it start out better;
    // nothing is better than no switch.
    const std::vector<int32_t>* best = &hinted;
    const uint64_t kept = search.Count(hinted);
    std::vector<int32_t>& greedy = backward;
    if (kept > 0) {
        search.PlanInTurn(greedy, true, nullptr);
        if (search.Count(greedy) < kept) {
            search.Improve(greedy);
            if (search.Count(greedy) < kept)
                best = &greedy;
        }
    }

    grid.Resize(rows, workers);
    failedRows.clear();
    for (uint32_t j = 0; j < rows; ++j) {
        const bool shortOfStaff = search.ChoicesAt(j).verdict == SlotVerdict::kShortOfStaff;
        if (shortOfStaff)
            failedRows.push_back(j);
        const int32_t* const tasks = &(*best)[size_t{j} * workers];
        for (uint32_t w = 0; w < workers; ++w) {
            int32_t code = tasks[w] >= 0 ? tasks[w] : shortOfStaff ? CELL_SHORT : CELL_FREE;
            if (input.availability.At(j, w) == CELL_BREAK)
                code = CELL_BREAK;
            grid.SetAt(j, w, code);
        }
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
