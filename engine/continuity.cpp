#include "engine/continuity.h"

#include <algorithm>

#include "engine/cell_codes.h"
#include "engine/levels.h"

// Continuity keeps each time slot's greatest total level and changes tasks as seldom as it can. The
// level search gives the pairs that keep the level (tight pairs, and leaving only freeable workers
// without a task); among those, a second assignment problem weighs each pair by the switches it
// saves: 2 when the worker keeps the task it had before, 1 when it takes the task it is expected to
// have next, each lost as soon as the worker had or will have another task. A worker who must work to
// keep the level weighs more than all of these together, so the second problem can never trade level.
// The second problem is solved by the level search's own matching, on these weights as levels.
//
// The day is planned twice over: a backward pass, each slot leaning towards the slot after it, gives
// every worker the task expected next; the forward pass then leans towards the slot before (certain)
// and the backward pass's next slot (expected).

namespace {

constexpr int32_t kKeepsBefore = 2;
constexpr int32_t kKeepsAfter = 1;

}  // namespace

void ContinuitySolver::Solve(const SlotInput& input,
                             uint32_t row,
                             const int32_t* before,
                             const int32_t* after,
                             SlotOutcome& outcome) {
    outcome.assignment.clear();
    outcome.verdict = GatherSlot(input, row, m_available, outcome.slots);
    if (outcome.verdict != SlotVerdict::kChosen)
        return;
    if (!m_slot.Gather(input.levels, m_available, outcome.slots) || !m_levels.Match(m_slot.Problem())) {
        outcome.verdict = SlotVerdict::kShortOfStaff;
        outcome.slots.clear();
        return;
    }
    WeighSwitches(before, after, outcome.slots.size());
    // The level search's own assignment keeps the level, should the second problem ever fail.
    m_switchProblem.FindBestLevels();
    ListAssignment(m_switches.Match(m_switchProblem) ? m_switches : m_levels, outcome);
}

// The second problem as levels of a slot of its own: every weight raised to an able level, the pairs
// that would lose level unable. Raising all pairs alike keeps which assignments are best.
void ContinuitySolver::WeighSwitches(const int32_t* before, const int32_t* after, size_t positions) {
    const MatchingProblem& levels = m_slot.Problem();
    const std::vector<int32_t>& workers = m_slot.Workers();
    const std::vector<int32_t>& tasks = m_slot.Tasks();
    const size_t workerCount = workers.size();
    const uint32_t taskCount = levels.TaskCount();
    const int32_t mustWork = static_cast<int32_t>((kKeepsBefore + kKeepsAfter) * positions + 1);
    m_switchProblem.workerCount = workerCount;
    m_switchProblem.demand.assign(levels.demand.begin(), levels.demand.end());
    m_switchProblem.levels.resize(size_t{taskCount} * workerCount);
    for (uint32_t c = 0; c < taskCount; ++c) {
        int32_t* const weights = &m_switchProblem.levels[size_t{c} * workerCount];
        for (size_t j = 0; j < workerCount; ++j) {
            if (!m_levels.Tight(c, static_cast<uint32_t>(j))) {
                weights[j] = 0;
                continue;
            }
            const int32_t worker = workers[j];
            int32_t weight = kAbleLevel + kKeepsBefore + kKeepsAfter;
            if (before && before[worker] >= 0 && before[worker] != tasks[c])
                weight -= kKeepsBefore;
            if (after && after[worker] >= 0 && after[worker] != tasks[c])
                weight -= kKeepsAfter;
            weights[j] = weight + (m_levels.Freeable(static_cast<uint32_t>(j)) ? 0 : mustWork);
        }
    }
}

// The slot list holds each task's positions together, in the order of the compact indexes.
void ContinuitySolver::ListAssignment(const LevelMatching& chosen, SlotOutcome& outcome) {
    const MatchingProblem& problem = m_slot.Problem();
    const std::vector<int32_t>& workers = m_slot.Workers();
    const uint32_t taskCount = problem.TaskCount();
    m_next.resize(taskCount);
    uint32_t start = 0;
    for (uint32_t c = 0; c < taskCount; ++c) {
        m_next[c] = start;
        start += problem.demand[c];
    }
    outcome.assignment.assign(outcome.slots.size(), -1);
    for (size_t j = 0; j < workers.size(); ++j) {
        const uint32_t place = chosen.PlaceOf(static_cast<uint32_t>(j));
        if (place != taskCount)
            outcome.assignment[m_next[place]++] = workers[j];
    }
}

namespace {

// Row `row` of `plan` (one entry per worker: its task, or -1) from a time slot's outcome.
void WritePlanRow(const SlotOutcome& outcome, uint32_t row, uint32_t workers, std::vector<int32_t>& plan) {
    int32_t* const tasks = &plan[size_t{row} * workers];
    std::fill(tasks, tasks + workers, -1);
    if (outcome.verdict != SlotVerdict::kChosen)
        return;
    for (size_t k = 0; k < outcome.slots.size(); ++k)
        tasks[outcome.assignment[k]] = outcome.slots[k];
}

// A pinned worker's task stands in its slot's row of `plan` as the search's own choices do.
void WritePinnedRow(std::span<const HeldPin> pins, uint32_t row, uint32_t workers, std::vector<int32_t>& plan) {
    const auto first =
        std::lower_bound(pins.begin(), pins.end(), row, [](const HeldPin& pin, uint32_t r) { return pin.row < r; });
    int32_t* const tasks = &plan[size_t{row} * workers];
    for (auto pin = first; pin != pins.end() && pin->row == row; ++pin)
        tasks[pin->worker] = pin->code >= 0 ? pin->code : -1;
}

}  // namespace

void PlanWithContinuity(const SlotInput& input,
                        IntMatrix& grid,
                        std::vector<uint32_t>& failedRows,
                        std::span<const HeldPin> pins) {
    const uint32_t rows = input.required.Rows();
    const uint32_t workers = input.levels.Rows();
    std::vector<int32_t> backward(size_t{rows} * workers, -1);
    std::vector<int32_t> forward(size_t{rows} * workers, -1);
    const auto rowOf = [workers](const std::vector<int32_t>& plan, uint32_t row) {
        return &plan[size_t{row} * workers];
    };
    ContinuitySolver solver;
    SlotOutcome outcome;
    for (uint32_t j = rows; j-- > 0;) {
        solver.Solve(input, j, j + 1 < rows ? rowOf(backward, j + 1) : nullptr, nullptr, outcome);
        WritePlanRow(outcome, j, workers, backward);
        WritePinnedRow(pins, j, workers, backward);
    }
    grid.Resize(rows, workers);
    failedRows.clear();
    for (uint32_t j = 0; j < rows; ++j) {
        solver.Solve(input, j, j > 0 ? rowOf(forward, j - 1) : nullptr, j + 1 < rows ? rowOf(backward, j + 1) : nullptr,
                     outcome);
        WritePlanRow(outcome, j, workers, forward);
        WritePinnedRow(pins, j, workers, forward);

        const bool shortOfStaff = outcome.verdict == SlotVerdict::kShortOfStaff;
        if (shortOfStaff)
            failedRows.push_back(j);
        const int32_t* const tasks = rowOf(forward, j);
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
