#include "engine/search.h"

#include <algorithm>

// The assignment wanted is, among all complete assignments of greatest total level, the first in the
// order of an enumeration that fills slots from the last to the first and tries workers in ascending
// position. Enumerating is exponential, so it is found in polynomial time instead. The positions of
// one task are interchangeable, so the slot is a transportation problem: tasks with head counts on
// one side, workers of capacity 1 on the other (CompactSlot).
//
// 0. Shortcut. Where every task can have all its positions filled at its own best level, taking those
//    workers from the last task down, each task its lowest ones, is already the assignment wanted
//    (OrderedFixing::TakeBestInOrder).
// 1. Matching. One assignment of greatest total level, with potentials that tell which pairs the
//    other best assignments may use (LevelMatching).
// 2. Fixing. The slots are fixed from the last to the first, each to the lowest worker that still
//    admits a best assignment (OrderedFixing::FixInOrder).
//
// A slot of S positions, T tasks and n able workers costs O(S x T x n) at most, and the working
// lists live in the solver for the next slot.

SlotVerdict GatherSlot(const SlotInput& input,
                       uint32_t row,
                       std::vector<int32_t>& available,
                       std::vector<int32_t>& slots) {
    const IntMatrix& required = input.required;
    const IntMatrix& availability = input.availability;
    slots.clear();
    const uint32_t tasks = required.Columns();
    // A worker outside the availability matrix is not free.
    const uint32_t workers = row < availability.Rows() ? std::min(input.levels.Rows(), availability.Columns()) : 0;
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

void SlotSolver::Solve(const SlotInput& input, uint32_t row, SlotOutcome& outcome) {
    outcome.assignment.clear();
    outcome.verdict = GatherSlot(input, row, m_available, outcome.slots);
    if (outcome.verdict != SlotVerdict::kChosen)
        return;
    if (!Search(input.levels, m_available, outcome.slots, outcome.assignment)) {
        outcome.verdict = SlotVerdict::kShortOfStaff;
        outcome.slots.clear();
    }
}

bool SlotSolver::Search(const IntMatrix& levels,
                        const std::vector<int32_t>& available,
                        const std::vector<int32_t>& slots,
                        std::vector<int32_t>& assignment) {
    assignment.clear();
    if (!m_slot.Gather(levels, available, slots))
        return false;
    if (m_fixing.TakeBestInOrder(m_slot, slots, assignment))
        return true;
    assignment.clear();
    if (!m_matching.Match(m_slot.Problem()))
        return false;
    m_fixing.FixInOrder(levels, m_slot, m_matching, slots, assignment);
    return true;
}

namespace {

// The one-slot entries keep one solver per thread for slots of up to this many worker and task pairs,
// so that calls in a row allocate nothing; a larger slot gets a solver of its own, freed with it, so that
// no thread keeps more than a few megabytes. Neither entry calls the other, so the kept one is never in
// use twice.
constexpr uint64_t kKeptPairs = uint64_t{1} << 18;

template <typename Call>
auto WithSolver(uint64_t pairs, const Call& call) {
    if (pairs > kKeptPairs) {
        SlotSolver solver;
        return call(solver);
    }
    thread_local SlotSolver kept;
    return call(kept);
}

}  // namespace

bool SearchAssignments(const IntMatrix& levels,
                       const std::vector<int32_t>& available,
                       const std::vector<int32_t>& slots,
                       std::vector<int32_t>& assignment) {
    return WithSolver(uint64_t{available.size()} * slots.size(),
                      [&](SlotSolver& solver) { return solver.Search(levels, available, slots, assignment); });
}

SlotOutcome SolveTimeSlot(const SlotInput& input, uint32_t row) {
    return WithSolver(uint64_t{input.levels.Rows()} * input.required.Columns(), [&](SlotSolver& solver) {
        SlotOutcome outcome;
        solver.Solve(input, row, outcome);
        return outcome;
    });
}
