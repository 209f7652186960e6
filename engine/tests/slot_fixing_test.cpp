// The tight pairs that the ordered fixing walks, against the matching's own word on each pair, with
// potentials both small and too great for 32 bits.

#include "engine/slot_fixing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "test_support/case_random.h"

// Each of the 2000 cases builds a random level matrix, matches it, and asks the matching about
// every task and worker pair. The pairs it calls tight are the expected answer for the lists in
// both directions, by task and by worker.
TEST(TightPairs, ListEveryPairTheMatchingHoldsTight) {
    const uint64_t seed = CaseSeed("KOLVANE_ENGINE_SEED");
    CaseRandom random(seed);
    CompactSlot slot;
    LevelMatching matching;
    TightPairs tight;
    int great = 0;
    int small = 0;
    for (int i = 0; i < 2000; ++i) {
        // Seed and case number go into the failure messages because the tables are random and a
        // failing case could not be told from its lists alone.
        const std::string where = "seed " + std::to_string(seed) + " (KOLVANE_ENGINE_SEED), case " + std::to_string(i);
        // Up to 40 workers, as the lists are made four at a time from 16 on.
        const auto rows = 1 + static_cast<uint32_t>(random.Below(40));
        const auto columns = 1 + static_cast<uint32_t>(random.Below(6));
        // Levels beyond 2^30 give potentials that 32 bits cannot add up.
        const int32_t offset = random.Chance(30) ? (int32_t{1} << 30) + random.Below(1000) : 0;
        IntMatrix levels;
        levels.Resize(rows, columns);
        for (uint32_t w = 0; w < rows; ++w) {
            for (uint32_t t = 0; t < columns; ++t) {
                const int32_t level = random.Below(5);
                // Only levels from kAbleLevel up are raised. Adding the offset to a lower one
                // would turn a worker who cannot do the task into one who can.
                levels.SetAt(w, t, level >= kAbleLevel ? level + offset : level);
            }
        }
        std::vector<int32_t> available;
        for (uint32_t w = 0; w < rows; ++w)
            available.push_back(static_cast<int32_t>(w));
        std::vector<int32_t> slots;
        for (uint32_t t = 0; t < columns; ++t) {
            // The slot asks for a random subset of the columns, so a task index c below counts the
            // problem's tasks and not the matrix columns.
            if (random.Chance(70))
                slots.push_back(static_cast<int32_t>(t));
        }
        // The order matters: Match reads the problem that Gather has just filled. A case that
        // either one refuses has no matching to compare with and is skipped.
        if (slots.empty() || !slot.Gather(levels, available, slots) || !matching.Match(slot.Problem()))
            continue;
        ++(offset != 0 ? great : small);
        tight.Build(levels, slot, matching);
        const MatchingProblem& problem = slot.Problem();
        size_t count = 0;
        // Both loops run upwards, so the vectors compare the order of the lists as well as their
        // content. A worker's list is complete only after the last task, hence the second loop.
        std::vector<std::vector<uint32_t>> tasksOf(problem.workerCount);
        for (uint32_t c = 0; c < problem.TaskCount(); ++c) {
            std::vector<uint32_t> workers;
            for (uint32_t j = 0; j < problem.workerCount; ++j) {
                if (matching.Tight(c, j)) {
                    workers.push_back(j);
                    tasksOf[j].push_back(c);
                }
            }
            count += workers.size();
            const std::span<const uint32_t> listed = tight.WorkersOf(c);
            ASSERT_EQ(std::vector<uint32_t>(listed.begin(), listed.end()), workers) << where << ", task " << c;
        }
        EXPECT_EQ(tight.Count(), count) << where;
        for (uint32_t j = 0; j < problem.workerCount; ++j) {
            const std::span<const uint32_t> listed = tight.TasksOf(j);
            ASSERT_EQ(std::vector<uint32_t>(listed.begin(), listed.end()), tasksOf[j]) << where << ", worker " << j;
            EXPECT_EQ(tight.Freeable(j), matching.Freeable(j)) << where << ", worker " << j;
        }
    }
    // Skipped cases count towards neither total, so these floors keep the test from passing with
    // hardly any case of one kind compared.
    EXPECT_GT(great, 200);
    EXPECT_GT(small, 500);
}
