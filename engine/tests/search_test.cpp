/*
 * Checks the slot search on small slots whose answers can be worked out by hand. Solve builds
 * one-row matrices from plain lists and sends them through SolveTimeSlot; the last tests call
 * SearchAssignments directly with their own worker and slot lists. Entry k of an assignment is the
 * worker for slot k, and the slot list repeats a task once per needed position, in task order.
 * Among equal totals the expected answer is the one met first when the last slot is filled first
 * and workers are tried in ascending order.
 */
#include "engine/search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/cell_codes.h"
#include "test_support/text_tables.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// One time slot: levels per worker, head counts per task, and which workers are on break.
SlotOutcome Solve(const std::vector<std::vector<int32_t>>& levels,
                  const std::vector<int32_t>& counts,
                  const std::vector<int32_t>& availability = {}) {
    // The width comes from the head counts, not from the levels, because a slot without workers
    // has no level row to measure.
    const uint32_t tasks = static_cast<uint32_t>(counts.size());
    const IntMatrix aptitude = IntMatrixOf(tasks, levels);
    const IntMatrix required = IntMatrixOf(tasks, {counts});
    std::vector<int32_t> free = availability;
    // Workers past the end of the given list count as available, so a test lists breaks just up to
    // the last worker it cares about.
    free.resize(levels.size(), 0);
    const IntMatrix available = IntMatrixOf(static_cast<uint32_t>(levels.size()), {free});
    return SolveTimeSlot({aptitude, required, available}, 0);
}

using Assignment = std::vector<int32_t>;

}  // namespace

TEST(SolveTimeSlot, EqualScoresGoToTheFirstFoundFillingTheLastSlotFirst) {
    // Both pairings total 6, so the filling order decides: slot 1 is served first and takes worker
    // 0, which leaves worker 1 for slot 0.
    const SlotOutcome outcome = Solve({{3, 3}, {3, 3}}, {1, 1});
    ASSERT_EQ(outcome.verdict, SlotVerdict::kChosen);
    EXPECT_EQ(outcome.slots, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(outcome.assignment, (Assignment{1, 0}));  // worker 0 does task 1, worker 1 task 0
}

TEST(SolveTimeSlot, TheTwoBestOfThreeFillTwoSlotsOfOneTask) {
    const SlotOutcome outcome = Solve({{4}, {3}, {2}}, {2});
    ASSERT_EQ(outcome.verdict, SlotVerdict::kChosen);
    EXPECT_EQ(outcome.slots, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(outcome.assignment, (Assignment{1, 0}));
}

TEST(SolveTimeSlot, AHigherTotalBeatsAnEarlierWorker) {
    const SlotOutcome outcome = Solve({{2}, {3}}, {1});
    ASSERT_EQ(outcome.verdict, SlotVerdict::kChosen);
    EXPECT_EQ(outcome.assignment, (Assignment{1}));
}

TEST(SolveTimeSlot, LevelsAboveFourCountAtFaceValue) {
    const SlotOutcome outcome = Solve({{4, 4}, {9, 0}}, {1, 1});
    ASSERT_EQ(outcome.verdict, SlotVerdict::kChosen);
    EXPECT_EQ(outcome.assignment, (Assignment{1, 0}));  // 9 + 4 beats 4 + 4
}

TEST(SolveTimeSlot, AWorkerOnBreakIsNeverAssigned) {
    // Worker 0 has the higher level but is on break, so the level-2 worker is chosen; without a
    // second worker the slot is short.
    const SlotOutcome outcome = Solve({{4}, {2}}, {1}, {CELL_BREAK, 0});
    ASSERT_EQ(outcome.verdict, SlotVerdict::kChosen);
    EXPECT_EQ(outcome.assignment, (Assignment{1}));
    EXPECT_EQ(Solve({{4}}, {1}, {CELL_BREAK}).verdict, SlotVerdict::kShortOfStaff);
}

TEST(SolveTimeSlot, Verdicts) {
    struct Case {
        const char* what;
        std::vector<std::vector<int32_t>> levels;
        std::vector<int32_t> counts;
        SlotVerdict expected;
    };
    // Slots are short here for different reasons: too few workers, too few able ones, or enough
    // able ones who compete for the same task, as in the matching case, where workers 0 and 1 can
    // both do nothing but task 0.
    const Case cases[] = {
        {"level 1 is not able", {{1}}, {1}, SlotVerdict::kShortOfStaff},
        {"one worker cannot hold two slots", {{3, 3}}, {1, 1}, SlotVerdict::kShortOfStaff},
        {"counts of 0 or less", {{3, 3}, {4, 4}}, {0, -1}, SlotVerdict::kNothingToStaff},
        {"no tasks at all", {{3}}, {}, SlotVerdict::kNothingToStaff},
        {"no workers and nothing needed", {}, {0}, SlotVerdict::kNothingToStaff},
        {"no workers but a count", {}, {1}, SlotVerdict::kShortOfStaff},
        {"one task short spoils the others", {{4, 0}, {0, 2}, {0, 1}}, {1, 2}, SlotVerdict::kShortOfStaff},
        {"a negative count adds nothing", {{2, 0}}, {1, -5}, SlotVerdict::kChosen},
        {"slots outnumber the able workers", {{2, 2}, {2, 2}, {0, 0}}, {2, 1}, SlotVerdict::kShortOfStaff},
        {"able workers exist but not a matching",
         {{2, 0, 0}, {2, 0, 0}, {2, 2, 2}},
         {1, 1, 1},
         SlotVerdict::kShortOfStaff},
        {"the most needed head count", {{2}}, {2000000000}, SlotVerdict::kShortOfStaff},
        {"head counts whose sum wraps in 32 bits",
         {{2, 2, 2}, {2, 2, 2}},
         {2000000000, 2000000000, 2000000000},
         SlotVerdict::kShortOfStaff},
        {"the largest head count", {{2}}, {kMax}, SlotVerdict::kShortOfStaff},
    };
    for (const Case& c : cases) {
        const SlotOutcome outcome = Solve(c.levels, c.counts);
        EXPECT_EQ(outcome.verdict, c.expected) << c.what;
        // A slot that is short or has nothing to staff must come back with both lists empty, so no
        // half-filled assignment reaches the caller.
        if (outcome.verdict != SlotVerdict::kChosen) {
            EXPECT_TRUE(outcome.slots.empty()) << c.what;
            EXPECT_TRUE(outcome.assignment.empty()) << c.what;
        }
    }
}

TEST(SolveTimeSlot, HugeLevelsAreSummedWithoutWrappingAround) {
    // In 32 bits kMax + kMax wraps to -2, which would make the only complete assignment lose.
    const SlotOutcome two = Solve({{kMax}, {kMax}}, {2});
    ASSERT_EQ(two.verdict, SlotVerdict::kChosen);
    EXPECT_EQ(two.assignment, (Assignment{1, 0}));

    // Wrapped, kMax + 2 would beat kMax + kMax.
    const SlotOutcome best = Solve({{kMax, 2}, {kMax, kMax}}, {1, 1});
    ASSERT_EQ(best.verdict, SlotVerdict::kChosen);
    // The exact totals are 4294967294 for this pairing and 2147483649 for the swapped one.
    EXPECT_EQ(best.assignment, (Assignment{0, 1}));
}

TEST(SolveTimeSlot, AFreeWorkerCanTakeOverToLetAnEarlierOneMove) {
    // Task 1 is filled first, and worker 0 can have it when worker 2 takes task 0 and worker 1 stays
    // free. Filling slots in list order would have given task 1 to worker 1 at the same total.
    const SlotOutcome outcome = Solve({{3, 3}, {0, 3}, {3, 0}}, {1, 1});
    ASSERT_EQ(outcome.verdict, SlotVerdict::kChosen);
    EXPECT_EQ(outcome.assignment, (Assignment{2, 0}));
}

TEST(SearchAssignments, WorkersComeFromTheAvailableListOnly) {
    const IntMatrix aptitude = IntMatrixOf(1, {{4}, {3}, {2}});
    std::vector<int32_t> assignment{99};
    // Worker 1 has level 3 but is not listed, so the pair is 0 and 2. The 99 left in the vector
    // must be replaced, not appended to.
    ASSERT_TRUE(SearchAssignments(aptitude, {0, 2}, {0, 0}, assignment));
    EXPECT_EQ(assignment, (Assignment{2, 0}));
    // One worker cannot fill two slots, and the failed call must also clear the result of the
    // previous one.
    EXPECT_FALSE(SearchAssignments(aptitude, {2}, {0, 0}, assignment));
    EXPECT_TRUE(assignment.empty());
}

TEST(SearchAssignments, ManyPositionsAreFilledWithoutEnumerating) {
    // 30 slots over 60 equally able workers: an enumeration would meet about 10^49 assignments.
    const uint32_t workers = 60;
    IntMatrix aptitude;
    aptitude.Resize(workers, 2);
    std::vector<int32_t> available;
    for (uint32_t w = 0; w < workers; ++w) {
        aptitude.SetAt(w, 0, 3);
        aptitude.SetAt(w, 1, w % 2 == 0 ? 3 : 4);
        available.push_back(static_cast<int32_t>(w));
    }
    // Thirty positions match the thirty odd workers exactly, so the best total of 120 takes all of
    // them: slot 29 gets worker 1 and slot 0 gets worker 59.
    const std::vector<int32_t> slots(30, 1);
    std::vector<int32_t> assignment;
    ASSERT_TRUE(SearchAssignments(aptitude, available, slots, assignment));
    // The odd workers are the level-4 ones, taken in ascending order from the last slot back.
    for (size_t k = 0; k < slots.size(); ++k)
        EXPECT_EQ(assignment[k], static_cast<int32_t>(2 * (slots.size() - 1 - k) + 1)) << "slot " << k;
}
