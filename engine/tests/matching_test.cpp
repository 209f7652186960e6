// The matching that the slot search, the continuity plan and the shortage staffing share, against an
// enumeration of every complete assignment of small problems: the greatest total, and the tight pairs
// and freeable workers that tell exactly which assignments reach it.

#include "engine/matching.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "test_support/case_random.h"

namespace {

// Every complete assignment of a problem: per worker its task, or the task count for none.
void Enumerate(const MatchingProblem& problem,
               std::vector<uint32_t>& place,
               std::vector<uint32_t>& open,
               size_t worker,
               std::vector<std::vector<uint32_t>>& out) {
    if (worker == problem.workerCount) {
        for (const uint32_t count : open) {
            if (count != 0)
                return;
        }
        out.push_back(place);
        return;
    }
    place[worker] = problem.TaskCount();
    Enumerate(problem, place, open, worker + 1, out);
    for (uint32_t t = 0; t < problem.TaskCount(); ++t) {
        if (open[t] == 0 || problem.LevelsOf(t)[worker] < kAbleLevel)
            continue;
        --open[t];
        place[worker] = t;
        Enumerate(problem, place, open, worker + 1, out);
        ++open[t];
    }
}

int64_t Total(const MatchingProblem& problem, const std::vector<uint32_t>& place) {
    int64_t total = 0;
    for (size_t j = 0; j < place.size(); ++j) {
        if (place[j] != problem.TaskCount())
            total += problem.LevelsOf(place[j])[j];
    }
    return total;
}

// Levels from `choices` when given, else small ones with many ties or a few more without.
MatchingProblem RandomProblem(CaseRandom& random, const std::vector<int32_t>& choices = {}) {
    MatchingProblem problem;
    const uint32_t tasks = 1 + static_cast<uint32_t>(random.Below(4));
    problem.workerCount = 1 + static_cast<size_t>(random.Below(7));
    for (uint32_t t = 0; t < tasks; ++t)
        problem.demand.push_back(1 + static_cast<uint32_t>(random.Below(2)));
    const bool fewTies = random.Chance(30);
    for (size_t k = 0; k < tasks * problem.workerCount; ++k) {
        if (!choices.empty())
            problem.levels.push_back(choices[static_cast<size_t>(random.Below(static_cast<int32_t>(choices.size())))]);
        else
            problem.levels.push_back(fewTies ? random.Below(12) : random.Below(5));
    }
    problem.FindBestLevels();
    return problem;
}

// Checks the matching of problems from `make` against the enumeration of every complete assignment.
template <typename Make>
void ExpectEveryBestAssignmentTold(const char* what, Make make) {
    const uint64_t seed = CaseSeed("KOLVANE_ENGINE_SEED");
    CaseRandom random(seed);
    LevelMatching matching;
    int matched = 0;
    int unmatched = 0;
    for (int i = 0; i < 1500; ++i) {
        const MatchingProblem problem = make(random);
        const std::string where =
            std::string(what) + ", seed " + std::to_string(seed) + " (KOLVANE_ENGINE_SEED), case " + std::to_string(i);
        std::vector<uint32_t> place(problem.workerCount);
        std::vector<uint32_t> open = problem.demand;
        std::vector<std::vector<uint32_t>> complete;
        Enumerate(problem, place, open, 0, complete);
        const bool found = matching.Match(problem);
        ASSERT_EQ(found, !complete.empty()) << where;
        if (!found) {
            ++unmatched;
            continue;
        }
        ++matched;
        int64_t best = Total(problem, complete.front());
        for (const std::vector<uint32_t>& assignment : complete)
            best = std::max(best, Total(problem, assignment));
        ASSERT_TRUE(std::find(complete.begin(), complete.end(), matching.Places()) != complete.end()) << where;
        ASSERT_EQ(Total(problem, matching.Places()), best) << where;
        for (const std::vector<uint32_t>& assignment : complete) {
            bool keeps = true;
            for (uint32_t j = 0; j < assignment.size(); ++j) {
                const uint32_t t = assignment[j];
                keeps = keeps && (t == problem.TaskCount() ? matching.Freeable(j) : matching.Tight(t, j));
            }
            ASSERT_EQ(keeps, Total(problem, assignment) == best) << where;
        }
    }
    // Both outcomes must be common, or the comparison would prove little.
    EXPECT_GT(matched, 300) << what;
    EXPECT_GT(unmatched, 100) << what;
}

}  // namespace

TEST(LevelMatching, ItsTightPairsAndFreeableWorkersTellEveryBestAssignment) {
    ExpectEveryBestAssignmentTold("small levels", [](CaseRandom& random) { return RandomProblem(random); });
}

// Levels whose potentials come near the limits of 32 bits or pass them: every sum must stay exact.
TEST(LevelMatching, TellsEveryBestAssignmentWithLevelsNearTheLimitsOf32Bits) {
    constexpr int32_t kBound = int32_t{1} << 28;
    const std::vector<int32_t> below = {0, 1, 2, kBound / 2 + 3, kBound - 1, kBound - 2, 7};
    const std::vector<int32_t> across = {0, 2, kBound - 1, kBound, 2 * kBound + 7, 4 * kBound, 3};
    ExpectEveryBestAssignmentTold("levels below the bound",
                                  [&](CaseRandom& random) { return RandomProblem(random, below); });
    ExpectEveryBestAssignmentTold("levels across the bound",
                                  [&](CaseRandom& random) { return RandomProblem(random, across); });
}

TEST(CompactSlot, GathersTheSlotsTasksAndTheWorkersAbleForOne) {
    // Four workers over three tasks: worker 1 is able for none of the slot's tasks (task 1 is not one).
    IntMatrix levels;
    levels.Resize(4, 3);
    const int32_t cells[4][3] = {{3, 0, 2}, {1, 4, 0}, {0, 0, 4}, {2, 2, 1}};
    for (uint32_t w = 0; w < 4; ++w) {
        for (uint32_t t = 0; t < 3; ++t)
            levels.SetAt(w, t, cells[w][t]);
    }
    struct Case {
        const char* what;
        std::vector<int32_t> available;
        std::vector<int32_t> slots;
        bool gathered;
        std::vector<int32_t> workers;
        std::vector<int32_t> tasks;
        std::vector<uint32_t> demand;
        std::vector<int32_t> taskLevels;  // task x worker
    };
    const std::vector<Case> cases = {
        {"both tasks", {0, 1, 2, 3}, {0, 2, 2}, true, {0, 2, 3}, {0, 2}, {1, 2}, {3, 0, 2, 2, 4, 1}},
        {"only the free workers", {1, 2}, {2}, true, {2}, {2}, {1}, {4}},
        {"more positions than able workers", {0, 1, 2}, {0, 0, 2}, false, {0, 2}, {0, 2}, {2, 1}, {3, 0, 2, 4}},
    };
    CompactSlot slot;
    for (const Case& c : cases) {
        EXPECT_EQ(slot.Gather(levels, c.available, c.slots), c.gathered) << c.what;
        EXPECT_EQ(slot.Workers(), c.workers) << c.what;
        EXPECT_EQ(slot.Tasks(), c.tasks) << c.what;
        EXPECT_EQ(slot.Problem().demand, c.demand) << c.what;
        EXPECT_EQ(slot.Problem().levels, c.taskLevels) << c.what;
        EXPECT_EQ(slot.Problem().workerCount, c.workers.size()) << c.what;
        for (size_t k = 0; k < c.tasks.size(); ++k)
            EXPECT_EQ(slot.CompactTask(c.tasks[k]), k) << c.what;
    }
}

// Slots of every small shape, their tasks one run of the columns or not, against the levels read
// one by one: the workers able for some task of the slot, each task's levels over them and its best.
TEST(CompactSlot, GathersSlotsOfEveryShapeAsTheLevelsRead) {
    const uint64_t seed = CaseSeed("KOLVANE_ENGINE_SEED");
    CaseRandom random(seed);
    CompactSlot slot;
    int runs = 0;
    int gapped = 0;
    for (int i = 0; i < 2000; ++i) {
        const std::string where = "seed " + std::to_string(seed) + " (KOLVANE_ENGINE_SEED), case " + std::to_string(i);
        const auto rows = 1 + static_cast<uint32_t>(random.Below(14));
        const auto columns = 1 + static_cast<uint32_t>(random.Below(11));
        IntMatrix levels;
        levels.Resize(rows, columns);
        const bool wide = random.Chance(20);
        for (uint32_t w = 0; w < rows; ++w) {
            for (uint32_t t = 0; t < columns; ++t)
                levels.SetAt(w, t, wide ? random.Below(2000000) - 1000000 : random.Below(5));
        }
        std::vector<int32_t> available;
        for (uint32_t w = 0; w < rows; ++w) {
            if (random.Chance(80))
                available.push_back(static_cast<int32_t>(w));
        }
        // A run of the columns, or columns picked at random.
        std::vector<int32_t> tasks;
        if (random.Chance(50)) {
            const auto first = static_cast<uint32_t>(random.Below(static_cast<int32_t>(columns)));
            const auto count = 1 + static_cast<uint32_t>(random.Below(static_cast<int32_t>(columns - first)));
            for (uint32_t t = first; t < first + count; ++t)
                tasks.push_back(static_cast<int32_t>(t));
        } else {
            for (uint32_t t = 0; t < columns; ++t) {
                if (random.Chance(50))
                    tasks.push_back(static_cast<int32_t>(t));
            }
            if (tasks.empty())
                tasks.push_back(static_cast<int32_t>(columns - 1));
        }
        const bool oneRun = tasks.back() - tasks.front() + 1 == static_cast<int32_t>(tasks.size());
        ++(oneRun ? runs : gapped);
        std::vector<int32_t> slots;
        for (const int32_t t : tasks) {
            const int32_t count = 1 + random.Below(3);
            for (int32_t k = 0; k < count; ++k)
                slots.push_back(t);
        }
        std::vector<int32_t> workers;
        for (const int32_t w : available) {
            bool able = false;
            for (const int32_t t : tasks)
                able = able || levels.At(static_cast<uint32_t>(w), static_cast<uint32_t>(t)) >= kAbleLevel;
            if (able)
                workers.push_back(w);
        }
        ASSERT_EQ(slot.Gather(levels, available, slots), slots.size() <= workers.size()) << where;
        ASSERT_EQ(slot.Workers(), workers) << where;
        ASSERT_EQ(slot.Tasks(), tasks) << where;
        const MatchingProblem& problem = slot.Problem();
        ASSERT_EQ(problem.workerCount, workers.size()) << where;
        for (uint32_t c = 0; c < tasks.size(); ++c) {
            int32_t best = std::numeric_limits<int32_t>::min();
            for (size_t j = 0; j < workers.size(); ++j) {
                const int32_t level = levels.At(static_cast<uint32_t>(workers[j]), static_cast<uint32_t>(tasks[c]));
                ASSERT_EQ(problem.LevelsOf(c)[j], level) << where << ", task " << c << ", worker " << j;
                best = std::max(best, level);
            }
            // Only an able best level counts, and it must be exact.
            if (best >= kAbleLevel)
                EXPECT_EQ(problem.taskBest[c], best) << where << ", task " << c;
            else
                EXPECT_LT(problem.taskBest[c], kAbleLevel) << where << ", task " << c;
        }
    }
    EXPECT_GT(runs, 500);
    EXPECT_GT(gapped, 500);
}

// Raising every able level by the same amount moves every complete assignment's total alike and
// leaves each pair's reduced cost as it was, so the matching must take the same steps: the same places,
// the same worker potentials, task potentials raised by the amount. Raised beyond 2^28 the levels
// leave the 32-bit search; below it, widely spread ones make it widen on the way or leave it.
TEST(LevelMatching, TakesTheSameStepsWithEveryLevelRaisedBeyond32Bits) {
    constexpr int32_t kRaise = int32_t{1} << 29;
    const uint64_t seed = CaseSeed("KOLVANE_ENGINE_SEED");
    CaseRandom random(seed);
    // A chain whose distances pass 2^29 on the way: tasks 0 to 2 hold workers 0 to 2 at a level just
    // below 2^28 and task 3 wants worker 0 too. Task 0 reaches worker 1, task 1 worker 2 at level 4 and
    // the free worker 3 at level 2, so that worker 3 is still out of reach, at a finite distance, when
    // the search from task 2 has to widen. Twelve more workers are able for nothing.
    const auto chain = []() {
        constexpr int32_t kHigh = (int32_t{1} << 28) - 1;
        MatchingProblem problem;
        problem.workerCount = 16;
        problem.demand = {1, 1, 1, 1};
        problem.levels.assign(4 * problem.workerCount, 0);
        const auto set = [&problem](uint32_t task, size_t worker, int32_t level) {
            problem.levels[task * problem.workerCount + worker] = level;
        };
        for (uint32_t t = 0; t < 3; ++t)
            set(t, t, kHigh);
        set(0, 1, 4);
        set(1, 2, 4);
        set(1, 3, kAbleLevel);
        set(3, 0, kHigh);
        return problem;
    };
    // Small levels, or able ones spread over nearly 2^28.
    const auto randomProblem = [&random]() {
        MatchingProblem problem;
        const auto tasks = 1 + static_cast<uint32_t>(random.Below(12));
        problem.workerCount = 16 + static_cast<size_t>(random.Below(70));
        for (uint32_t t = 0; t < tasks; ++t)
            problem.demand.push_back(1 + static_cast<uint32_t>(random.Below(3)));
        const bool spread = random.Chance(50);
        for (size_t k = 0; k < tasks * problem.workerCount; ++k) {
            const int32_t level = random.Below(6);
            const bool wide = spread && level >= kAbleLevel;
            problem.levels.push_back(wide ? random.Below((int32_t{1} << 28) - 8) + kAbleLevel : level);
        }
        return problem;
    };
    LevelMatching low;
    LevelMatching high;
    int matched = 0;
    for (int i = 0; i < 300; ++i) {
        const std::string where = "seed " + std::to_string(seed) + " (KOLVANE_ENGINE_SEED), case " + std::to_string(i);
        MatchingProblem problem = i == 0 ? chain() : randomProblem();
        problem.FindBestLevels();
        MatchingProblem raised = problem;
        for (int32_t& level : raised.levels)
            level += level >= kAbleLevel ? kRaise : 0;
        raised.FindBestLevels();
        const bool found = low.Match(problem);
        ASSERT_EQ(high.Match(raised), found) << where;
        if (!found)
            continue;
        ++matched;
        ASSERT_EQ(low.Places(), high.Places()) << where;
        ASSERT_EQ(low.WorkerPotentials(), high.WorkerPotentials()) << where;
        for (uint32_t t = 0; t < problem.TaskCount(); ++t)
            ASSERT_EQ(low.TaskPotential(t) + kRaise, high.TaskPotential(t)) << where << ", task " << t;
    }
    EXPECT_GT(matched, 100);
}
