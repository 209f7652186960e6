// The continuity mode against independent models: every slot keeps the greatest total level that an
// exhaustive enumeration finds and the verdict of the slot-by-slot plan, every task is filled by
// able, free workers, and on small days the switches are the fewest that trying every plan finds.

#include "engine/continuity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/cell_codes.h"
#include "engine/search.h"
#include "test_support/case_random.h"
#include "test_support/fewest_switches.h"
#include "test_support/shop_day.h"

namespace {

using Rows = std::vector<std::vector<int32_t>>;

struct SmallDay {
    IntMatrix aptitude;      // workers x tasks
    IntMatrix required;      // slots x tasks
    IntMatrix availability;  // slots x workers
};

IntMatrix MatrixOf(const Rows& rows) {
    IntMatrix m;
    m.Resize(static_cast<uint32_t>(rows.size()), rows.empty() ? 0 : static_cast<uint32_t>(rows[0].size()));
    for (uint32_t r = 0; r < rows.size(); ++r) {
        for (uint32_t c = 0; c < rows[r].size(); ++c)
            m.SetAt(r, c, rows[r][c]);
    }
    return m;
}

// `breaks` holds a row per slot, 1 where the worker is on a break; without rows every worker is free.
SmallDay DayOf(const Rows& aptitude, const Rows& required, const Rows& breaks = {}) {
    SmallDay day{MatrixOf(aptitude), MatrixOf(required), {}};
    day.availability.Resize(day.required.Rows(), day.aptitude.Rows());
    for (uint32_t j = 0; j < day.required.Rows(); ++j) {
        for (uint32_t w = 0; w < day.aptitude.Rows(); ++w)
            day.availability.SetAt(j, w, !breaks.empty() && breaks[j][w] ? CELL_BREAK : 0);
    }
    return day;
}

// The slot-by-slot plan as result cell codes, and its rows short of staff.
IntMatrix PlainGrid(const SmallDay& day, std::vector<uint32_t>* failedRows = nullptr) {
    IntMatrix grid;
    grid.Resize(day.required.Rows(), day.aptitude.Rows());
    SlotSolver solver;
    SlotOutcome outcome;
    for (uint32_t j = 0; j < grid.Rows(); ++j) {
        solver.Solve({day.aptitude, day.required, day.availability}, j, outcome);
        if (failedRows && outcome.verdict == SlotVerdict::kShortOfStaff)
            failedRows->push_back(j);
        for (uint32_t w = 0; w < grid.Columns(); ++w) {
            const int32_t fill = outcome.verdict == SlotVerdict::kShortOfStaff ? CELL_SHORT : CELL_FREE;
            grid.SetAt(j, w, day.availability.At(j, w) == CELL_BREAK ? CELL_BREAK : fill);
        }
        for (size_t k = 0; k < outcome.assignment.size(); ++k)
            grid.SetAt(j, static_cast<uint32_t>(outcome.assignment[k]), outcome.slots[k]);
    }
    return grid;
}

// Slot-by-slot greedy: each slot, among its best assignments, one with the fewest switches from the
// slot before as it was chosen.
uint64_t GreedySwitches(const SmallDay& day) {
    ContinuitySolver solver;
    SlotOutcome outcome;
    std::vector<int32_t> before(day.aptitude.Rows(), -1);
    std::vector<int32_t> now(day.aptitude.Rows(), -1);
    uint64_t switches = 0;
    for (uint32_t j = 0; j < day.required.Rows(); ++j) {
        solver.Solve({day.aptitude, day.required, day.availability}, j, j > 0 ? before.data() : nullptr, nullptr,
                     outcome);
        std::fill(now.begin(), now.end(), -1);
        for (size_t k = 0; k < outcome.assignment.size(); ++k)
            now[static_cast<size_t>(outcome.assignment[k])] = outcome.slots[k];
        for (size_t w = 0; w < now.size(); ++w)
            switches += before[w] >= 0 && now[w] >= 0 && before[w] != now[w] ? 1 : 0;
        before.swap(now);
    }
    return switches;
}

IntMatrix KeptGrid(const SmallDay& day, std::vector<uint32_t>& failedRows) {
    IntMatrix grid;
    PlanWithContinuity({day.aptitude, day.required, day.availability}, grid, failedRows);
    return grid;
}

// The greatest total level of one slot, by trying every worker on every task or none.
int64_t BestLevel(const SmallDay& day, uint32_t row, uint32_t worker, std::vector<int32_t>& open) {
    bool done = true;
    for (const int32_t count : open)
        done = done && count == 0;
    if (done)
        return 0;
    if (worker == day.aptitude.Rows())
        return -1;
    int64_t best = BestLevel(day, row, worker + 1, open);
    for (uint32_t t = 0; t < open.size() && day.availability.At(row, worker) == 0; ++t) {
        const int32_t level = day.aptitude.At(worker, t);
        if (open[t] == 0 || level < 2)
            continue;
        --open[t];
        const int64_t rest = BestLevel(day, row, worker + 1, open);
        ++open[t];
        if (rest >= 0)
            best = std::max(best, rest + level);
    }
    return best;
}

// Checks one continuity plan cell by cell against the day and the slot-by-slot plan.
void ExpectSoundPlan(const SmallDay& day,
                     const IntMatrix& kept,
                     const std::vector<uint32_t>& failedRows,
                     bool exhaustive,
                     const std::string& where) {
    std::vector<uint32_t> plainFailed;
    const IntMatrix plain = PlainGrid(day, &plainFailed);
    ASSERT_EQ(kept.Rows(), day.required.Rows()) << where;
    ASSERT_EQ(kept.Columns(), day.aptitude.Rows()) << where;
    EXPECT_EQ(failedRows, plainFailed) << where;
    for (uint32_t j = 0; j < kept.Rows(); ++j) {
        const std::string at = where + ", slot " + std::to_string(j);
        std::vector<int32_t> filled(day.required.Columns(), 0);
        int64_t keptLevel = 0;
        int64_t plainLevel = 0;
        const bool plainShort = std::binary_search(plainFailed.begin(), plainFailed.end(), j);
        for (uint32_t w = 0; w < kept.Columns(); ++w) {
            const int32_t code = kept.At(j, w);
            const bool onBreak = day.availability.At(j, w) == CELL_BREAK;
            ASSERT_EQ(code == CELL_BREAK, onBreak) << at << ", worker " << w;
            if (code >= 0) {
                ASSERT_LT(code, static_cast<int32_t>(day.required.Columns())) << at;
                ASSERT_GE(day.aptitude.At(w, static_cast<uint32_t>(code)), 2) << at << ", worker " << w;
                ++filled[static_cast<size_t>(code)];
                keptLevel += day.aptitude.At(w, static_cast<uint32_t>(code));
            }
            const int32_t plainCode = plain.At(j, w);
            plainLevel += plainCode >= 0 ? day.aptitude.At(w, static_cast<uint32_t>(plainCode)) : 0;
            // A short slot has nobody working, in both plans.
            ASSERT_EQ(code == CELL_SHORT, plainCode == CELL_SHORT) << at << ", worker " << w;
        }
        bool staffed = false;
        for (uint32_t t = 0; t < day.required.Columns(); ++t) {
            staffed = staffed || filled[t] > 0;
            if (!plainShort) {
                ASSERT_EQ(filled[t], std::max(day.required.At(j, t), 0)) << at << ", task " << t;
            }
        }
        ASSERT_FALSE(plainShort && staffed) << at;
        EXPECT_EQ(keptLevel, plainLevel) << at;
        if (exhaustive) {
            std::vector<int32_t> open;
            for (uint32_t t = 0; t < day.required.Columns(); ++t)
                open.push_back(std::max(day.required.At(j, t), 0));
            const int64_t best = BestLevel(day, j, 0, open);
            EXPECT_EQ(plainShort, best < 0) << at;
            if (best >= 0) {
                EXPECT_EQ(keptLevel, best) << at;
            }
        }
    }
}

SmallDay Shop(const ShopShape& shape, uint64_t seed) {
    ShopDay shop = MakeShopDay(shape, seed);
    return {std::move(shop.aptitude), std::move(shop.required), std::move(shop.availability)};
}

}  // namespace

// Small days where the fewest switches are known by trying every plan: the slot-by-slot plan switches,
// continuity does not switch more than it must.
TEST(Continuity, SmallDaysHaveTheFewestSwitches) {
    struct Case {
        const char* name;
        Rows aptitude;
        Rows required;
        Rows breaks;
        uint64_t plainSwitches;
        uint64_t greedySwitches;  // slot by slot, each as close to the one before as it may be
        uint64_t fewest;
    };
    const Case cases[] = {
        // Both workers tie for both tasks; the tie-break gives worker 0 the later task B at 10:00.
        {"tie-break moves the first worker", {{3, 3}, {3, 3}}, {{1, 0}, {1, 1}}, {}, 1, 0, 0},
        // Only worker 0 can do B at 10:00, so continuity must give 9:00's A to worker 1 already.
        {"the next slot decides", {{3, 3}, {3, 0}}, {{1, 0}, {1, 1}}, {}, 1, 1, 0},
        // A one-slot detour: B is needed once in the middle and worker 0 is the first for it.
        {"detour", {{3, 3, 0}, {3, 3, 0}, {3, 0, 3}}, {{1, 0, 1}, {1, 1, 1}, {1, 0, 1}}, {}, 2, 0, 0},
        // A and B swap their head counts: one worker has to change each time.
        {"swap of head counts", {{3, 3}, {3, 3}, {3, 3}}, {{2, 1}, {1, 2}, {2, 1}}, {}, 2, 2, 2},
        // Worker 0 keeps 9:00's level only on A, and at 10:00 only B leaves A to worker 1.
        {"level forces a switch", {{4, 3}, {3, 0}}, {{1, 0}, {1, 1}}, {}, 1, 1, 1},
        // Worker 1 must take B at 9:00. At 10:00 either worker may take either task; worker 0 had nothing
        // at 9:00, which is no reason to give it the task worker 1 keeps.
        {"a worker idle before keeps nothing", {{2, 2}, {3, 3}}, {{0, 1}, {1, 1}, {1, 1}}, {}, 1, 0, 0},
        // B once and A twice in turn: worker 1 keeps B every other slot, workers 0 and 2 take A.
        {"alternating tasks", {{3, 2}, {2, 2}, {2, 0}}, {{0, 1}, {2, 0}, {0, 1}, {2, 0}, {0, 1}, {2, 0}}, {}, 5, 5, 0},
        // At 11:00 worker 1 is away and worker 2 can only do A, so worker 0 must do B then; the plan
        // has to start that way two slots before.
        {"two slots ahead",
         {{3, 3}, {3, 3}, {3, 0}},
         {{1, 1}, {1, 1}, {1, 1}},
         {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}},
         0,
         1,
         0},
        // Six workers over four slots with breaks: the first slot has no slot before it to lean on.
        {"six workers, four slots",
         {{3, 4, 4}, {0, 3, 3}, {3, 4, 3}, {0, 0, 2}, {2, 4, 4}, {0, 4, 0}},
         {{2, 2, 1}, {1, 2, 0}, {0, 1, 2}, {1, 2, 1}},
         {{0, 0, 0, 0, 0, 0}, {0, 1, 0, 1, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 1, 0}},
         5,
         3,
         1},
    };
    for (const Case& c : cases) {
        const SmallDay day = DayOf(c.aptitude, c.required, c.breaks);
        std::vector<uint32_t> failed;
        const IntMatrix kept = KeptGrid(day, failed);
        ExpectSoundPlan(day, kept, failed, true, c.name);
        EXPECT_EQ(FewestTaskSwitches(day.aptitude, day.required, day.availability), c.fewest) << c.name;
        EXPECT_EQ(CountTaskSwitches(PlainGrid(day)), c.plainSwitches) << c.name;
        EXPECT_EQ(CountTaskSwitches(kept), c.fewest) << c.name;
        EXPECT_EQ(GreedySwitches(day), c.greedySwitches) << c.name;
    }
}

TEST(Continuity, KeepsEverySlotsLevelOnRandomSmallDays) {
    const uint64_t seed = CaseSeed("KOLVANE_ENGINE_SEED");
    CaseRandom random(seed);
    uint64_t plainTotal = 0;
    uint64_t keptTotal = 0;
    uint64_t fewestTotal = 0;
    int daysAbove = 0;
    for (int i = 0; i < 150; ++i) {
        const ShopShape shape{static_cast<uint32_t>(4 + random.Below(5)), static_cast<uint32_t>(2 + random.Below(3)),
                              static_cast<uint32_t>(4 + random.Below(13)), random.Chance(50)};
        const SmallDay day = Shop(shape, random.Below(1 << 30));
        const std::string where = "seed " + std::to_string(seed) + " (KOLVANE_ENGINE_SEED), day " + std::to_string(i);
        std::vector<uint32_t> failed;
        const IntMatrix kept = KeptGrid(day, failed);
        ExpectSoundPlan(day, kept, failed, true, where);
        const uint64_t fewest = FewestTaskSwitches(day.aptitude, day.required, day.availability);
        const uint64_t switches = CountTaskSwitches(kept);
        EXPECT_GE(switches, fewest) << where;
        EXPECT_LE(switches, GreedySwitches(day)) << where;
        daysAbove += switches > fewest ? 1 : 0;
        plainTotal += CountTaskSwitches(PlainGrid(day));
        keptTotal += switches;
        fewestTotal += fewest;
    }
    // The days must switch in the slot-by-slot plan, or the comparison would prove little.
    EXPECT_GT(plainTotal, fewestTotal + 20);
    EXPECT_LE(keptTotal, fewestTotal + (plainTotal - fewestTotal) / 5);
    // The day-wide search is no exhaustive one, but on days this small it finds the fewest nearly always.
    EXPECT_LE(keptTotal, fewestTotal + fewestTotal / 20);
    EXPECT_LE(daysAbove, 3);
}

TEST(Continuity, KeepsEverySlotsLevelAndVerdictOnShopDays) {
    const uint64_t seed = CaseSeed("KOLVANE_ENGINE_SEED") + 1;
    CaseRandom random(seed);
    for (int i = 0; i < 12; ++i) {
        const ShopShape shape{static_cast<uint32_t>(20 + random.Below(60)), static_cast<uint32_t>(2 + random.Below(12)),
                              static_cast<uint32_t>(10 + random.Below(90)), random.Chance(50)};
        SmallDay day = Shop(shape, random.Below(1 << 30));
        // Now and then a slot asks for more than its workers can give.
        for (uint32_t j = 0; j < day.required.Rows(); j += 7)
            day.required.SetAt(j, 0, day.required.At(j, 0) + 5);
        const std::string where = "seed " + std::to_string(seed) + " (KOLVANE_ENGINE_SEED), day " + std::to_string(i);
        std::vector<uint32_t> failed;
        const IntMatrix kept = KeptGrid(day, failed);
        ExpectSoundPlan(day, kept, failed, false, where);
    }
}

// Slots of more tasks than one word of tight marks holds, at their best levels and not: every slot keeps
// its level and verdict, and the day switches no more than greedy.
TEST(Continuity, KeepsEverySlotsLevelWithMoreTasksThanAWordOfMarks) {
    const uint64_t seed = CaseSeed("KOLVANE_ENGINE_SEED") + 4;
    CaseRandom random(seed);
    for (int i = 0; i < 4; ++i) {
        const auto workers = static_cast<uint32_t>(110 + random.Below(30));
        const auto tasks = static_cast<uint32_t>(65 + random.Below(35));
        const auto slots = static_cast<uint32_t>(6 + random.Below(6));
        // Ties on every other day fill every task at its best level; the other days' few workers at 4 do not.
        const bool ties = i % 2 == 0;
        Rows aptitude(workers, std::vector<int32_t>(tasks));
        for (auto& row : aptitude) {
            for (int32_t& level : row)
                level = random.Chance(50) ? random.Below(2) : ties ? 3 : random.Chance(8) ? 4 : 2 + random.Below(2);
        }
        Rows required(slots, std::vector<int32_t>(tasks));
        Rows breaks(slots, std::vector<int32_t>(workers));
        for (uint32_t j = 0; j < slots; ++j) {
            for (int32_t& count : required[j])
                count = random.Chance(70) ? 1 + (random.Chance(20) ? 1 : 0) : 0;
            for (int32_t& off : breaks[j])
                off = random.Chance(25) ? 1 : 0;
        }
        const SmallDay day = DayOf(aptitude, required, breaks);
        const std::string where = "seed " + std::to_string(seed) + " (KOLVANE_ENGINE_SEED), day " + std::to_string(i);
        std::vector<uint32_t> failed;
        const IntMatrix kept = KeptGrid(day, failed);
        ExpectSoundPlan(day, kept, failed, false, where);
        EXPECT_LE(CountTaskSwitches(kept), GreedySwitches(day)) << where;
        EXPECT_LT(failed.size(), slots) << where;
    }
}

// A slot of 70 tasks, each with two workers at level 4 and the others below: every task is filled at its
// best level, so a worker may have exactly the tasks where it is at 4, or none.
TEST(Continuity, AllowsTheTasksAtTheirBestLevelsBeyondAWordOfMarks) {
    constexpr uint32_t kTasks = 70;
    CaseRandom random(CaseSeed("KOLVANE_ENGINE_SEED") + 5);
    Rows aptitude(2 * kTasks, std::vector<int32_t>(kTasks));
    for (uint32_t w = 0; w < aptitude.size(); ++w) {
        for (uint32_t t = 0; t < kTasks; ++t)
            aptitude[w][t] = t == w / 2 || random.Chance(3) ? 4 : random.Below(4);
    }
    const SmallDay day = DayOf(aptitude, Rows{std::vector<int32_t>(kTasks, 1)});
    ContinuitySolver solver;
    SlotChoiceStore store;
    store.Clear(day.aptitude.Rows(), kTasks);
    SlotOutcome outcome;
    solver.Gather({day.aptitude, day.required, day.availability}, 0, store, outcome);
    ASSERT_EQ(outcome.verdict, SlotVerdict::kChosen);
    const SlotChoices choices = store.At(0);
    for (uint32_t w = 0; w < aptitude.size(); ++w) {
        EXPECT_TRUE(choices.Allows(static_cast<int32_t>(w), -1)) << "worker " << w;
        for (uint32_t t = 0; t < kTasks; ++t)
            EXPECT_EQ(choices.Allows(static_cast<int32_t>(w), static_cast<int32_t>(t)), aptitude[w][t] == 4)
                << "worker " << w << ", task " << t;
    }
}

// Days of stores, with shifts and breaks: never more switches than slot-by-slot greedy makes.
TEST(Continuity, NeverSwitchesMoreThanSlotBySlotGreedy) {
    const uint64_t seed = CaseSeed("KOLVANE_ENGINE_SEED") + 2;
    CaseRandom random(seed);
    uint64_t greedyTotal = 0;
    uint64_t keptTotal = 0;
    for (int i = 0; i < 20; ++i) {
        const ShopShape shape{static_cast<uint32_t>(10 + random.Below(40)), static_cast<uint32_t>(2 + random.Below(8)),
                              static_cast<uint32_t>(10 + random.Below(60)), random.Chance(30),
                              static_cast<uint32_t>(1 + random.Below(3))};
        const SmallDay day = Shop(shape, random.Below(1 << 30));
        const std::string where = "seed " + std::to_string(seed) + " (KOLVANE_ENGINE_SEED), day " + std::to_string(i);
        std::vector<uint32_t> failed;
        const IntMatrix kept = KeptGrid(day, failed);
        ExpectSoundPlan(day, kept, failed, false, where);
        const uint64_t greedy = GreedySwitches(day);
        EXPECT_LE(CountTaskSwitches(kept), greedy) << where;
        greedyTotal += greedy;
        keptTotal += CountTaskSwitches(kept);
    }
    EXPECT_LT(keptTotal, greedyTotal);
}

// A worker pinned to a task in one slot: among the best assignments that give it the task, the one
// closest to the neighbour; none when no best assignment gives it that task.
TEST(Continuity, ChoosesWithAPinnedWorker) {
    // Workers 0 and 1 tie for A and B; worker 2 is at its best on A; one position each for A and B.
    const SmallDay day = DayOf({{3, 3}, {3, 3}, {4, 2}}, {{1, 1}});
    ContinuitySolver solver;
    SlotChoiceStore store;
    store.Clear(day.aptitude.Rows(), day.required.Columns());
    SlotOutcome outcome;
    solver.Gather({day.aptitude, day.required, day.availability}, 0, store, outcome);
    ASSERT_EQ(outcome.verdict, SlotVerdict::kChosen);
    const SlotChoices choices = store.At(0);
    const std::vector<int32_t> before = {1, 0, -1};
    std::vector<int32_t> tasks(3, -2);
    struct Case {
        int32_t worker, task;
        bool kept;
        std::vector<int32_t> tasks;
    };
    const Case cases[] = {
        {-1, -1, true, {1, -1, 0}},  // no pin: worker 2 on A, worker 0 keeps B
        {1, 1, true, {-1, 1, 0}},    // worker 1 on B: worker 0 goes free rather than switch
        {0, -1, true, {-1, 1, 0}},   // worker 0 free
        {2, -1, false, {}},          // worker 2 must work to keep the level
        {2, 1, false, {}},           // worker 2 on B loses level
        {0, 0, false, {}},           // A is worker 2's at the best level
    };
    for (const Case& c : cases) {
        const std::string where = "worker " + std::to_string(c.worker) + " on " + std::to_string(c.task);
        EXPECT_EQ(solver.Choose(choices, before.data(), 1, nullptr, 0, tasks.data(), c.worker, c.task), c.kept)
            << where;
        if (c.kept) {
            EXPECT_EQ(tasks, c.tasks) << where;
        }
    }
}

// One slot between neighbours, against every best assignment tried: Choose gives one of them, with the
// fewest weighed switches, among those that give a pinned worker its task; none when no best
// assignment does. The slots have tasks of several sizes, ties, workers who must work to keep the
// level and neighbours with tasks the slot does not have.
TEST(Continuity, ChoosesTheBestAssignmentOfFewestWeighedSwitches) {
    const uint64_t seed = CaseSeed("KOLVANE_ENGINE_SEED") + 3;
    CaseRandom random(seed);
    int chosenWithSwitches = 0;
    int refused = 0;
    for (int i = 0; i < 600; ++i) {
        const auto workers = static_cast<uint32_t>(3 + random.Below(6));
        const auto taskCount = static_cast<uint32_t>(1 + random.Below(4));
        Rows aptitude(workers, std::vector<int32_t>(taskCount));
        for (auto& row : aptitude) {
            for (int32_t& level : row)
                level = random.Chance(30) ? random.Below(2) : 2 + random.Below(random.Chance(50) ? 1 : 3);
        }
        Rows required(1, std::vector<int32_t>(taskCount));
        Rows breaks(1, std::vector<int32_t>(workers));
        for (int32_t& count : required[0])
            count = random.Below(3);
        for (int32_t& off : breaks[0])
            off = random.Chance(15) ? 1 : 0;
        const SmallDay day = DayOf(aptitude, required, breaks);
        const auto plans = BestSlotAssignments(day.aptitude, day.required, day.availability, 0);
        ContinuitySolver solver;
        SlotChoiceStore store;
        store.Clear(workers, taskCount);
        SlotOutcome outcome;
        solver.Gather({day.aptitude, day.required, day.availability}, 0, store, outcome);
        const SlotChoices choices = store.At(0);
        // Neighbouring tasks of every kind: none, one of the slot's, one it does not staff.
        const auto neighbour = [&]() {
            std::vector<int32_t> tasks(workers);
            for (int32_t& task : tasks)
                task = random.Chance(30) ? -1 : random.Below(static_cast<int32_t>(taskCount));
            return tasks;
        };
        const std::vector<int32_t> before = neighbour();
        const std::vector<int32_t> after = neighbour();
        const int32_t weights[][2] = {{2, 1}, {1, 1}, {0, 1}, {1, 0}};
        const auto& weight = weights[random.Below(4)];
        const bool withBefore = weight[0] > 0 || random.Chance(50);
        const bool withAfter = weight[1] > 0 || random.Chance(50);
        int32_t pinnedWorker = -1;
        int32_t pinnedTask = -1;
        if (random.Chance(40)) {
            pinnedWorker = random.Below(static_cast<int32_t>(workers));
            pinnedTask = random.Below(static_cast<int32_t>(taskCount) + 1) - 1;
        }
        const auto cost = [&](const std::vector<int32_t>& plan) {
            int32_t switches = 0;
            for (uint32_t w = 0; w < workers; ++w) {
                if (plan[w] < 0)
                    continue;
                switches += withBefore && before[w] >= 0 && before[w] != plan[w] ? weight[0] : 0;
                switches += withAfter && after[w] >= 0 && after[w] != plan[w] ? weight[1] : 0;
            }
            return switches;
        };
        int32_t fewest = -1;
        for (const auto& plan : plans) {
            if (pinnedWorker < 0 || plan[static_cast<size_t>(pinnedWorker)] == pinnedTask)
                fewest = fewest < 0 ? cost(plan) : std::min(fewest, cost(plan));
        }
        const std::string where = "seed " + std::to_string(seed) + " (KOLVANE_ENGINE_SEED), slot " + std::to_string(i);
        std::vector<int32_t> tasks(workers, -2);
        const bool kept =
            solver.Choose(choices, withBefore ? before.data() : nullptr, weight[0], withAfter ? after.data() : nullptr,
                          weight[1], tasks.data(), pinnedWorker, pinnedTask);
        // A slot short of staff or with nothing to staff has its one plan of nobody working.
        ASSERT_EQ(kept, fewest >= 0) << where;
        if (!kept) {
            ++refused;
            continue;
        }
        EXPECT_NE(std::find(plans.begin(), plans.end(), tasks), plans.end()) << where;
        EXPECT_EQ(cost(tasks), fewest) << where;
        chosenWithSwitches += fewest > 0 ? 1 : 0;
    }
    // The cases must reach both kinds of answer, and slots where switches cannot all be avoided.
    EXPECT_GT(chosenWithSwitches, 50);
    EXPECT_GT(refused, 20);
}

TEST(Continuity, CountsASwitchOnlyBetweenTwoTasksInConsecutiveSlots) {
    const IntMatrix grid =
        MatrixOf({{0, 1, CELL_FREE, 2}, {1, 1, 0, CELL_BREAK}, {0, CELL_SHORT, 0, 1}, {0, 2, CELL_FREE, 1}});
    // Worker 0: A, B, A, A (two); worker 1: no switch across the short slot; worker 2: none; worker 3: none.
    EXPECT_EQ(CountTaskSwitches(grid), 2u);
}
