// The slot search against the earlier, slot-by-slot search on large random time slots made to tie
// often: slots no enumeration can reach, and one solver reused across all of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/cell_codes.h"
#include "engine/levels.h"
#include "engine/search.h"
#include "engine/tests/reference_search.h"
#include "test_support/case_random.h"
#include "test_support/slot_families.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Several time slots over one set of workers and tasks.
struct Day {
    IntMatrix aptitude;      // workers x tasks
    IntMatrix required;      // rows x tasks
    IntMatrix availability;  // rows x workers
};

int32_t RandomLevel(CaseRandom& random, int32_t style) {
    switch (style) {
        case 0:
            return random.Below(5);  // the levels of the tables, many ties
        case 1:
            return random.Chance(30) ? 0 : 2 + random.Below(2);  // two able levels, ties everywhere
        case 2:
            return 2 + random.Below(100);  // few ties
        default: {
            const int32_t levels[] = {0, 1, 2, 9, kMax - 1, kMax};  // sums past 32 bits
            return levels[random.Below(6)];
        }
    }
}

Day RandomDay(CaseRandom& random) {
    // Mostly moderate sizes, so that the earlier search keeps the test quick; now and then the largest.
    const bool large = random.Chance(15);
    const int32_t workers = 1 + random.Below(large ? 400 : 120);
    const int32_t tasks = 1 + random.Below(large ? 30 : 12);
    const int32_t rows = 1 + random.Below(3);
    const int32_t style = random.Below(4);
    Day day;
    day.aptitude.Resize(static_cast<uint32_t>(workers), static_cast<uint32_t>(tasks));
    for (int32_t w = 0; w < workers; ++w) {
        for (int32_t t = 0; t < tasks; ++t)
            day.aptitude.SetAt(static_cast<uint32_t>(w), static_cast<uint32_t>(t), RandomLevel(random, style));
    }
    day.required.Resize(static_cast<uint32_t>(rows), static_cast<uint32_t>(tasks));
    day.availability.Resize(static_cast<uint32_t>(rows), static_cast<uint32_t>(workers));
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t breakPercent = random.Below(30);
        int32_t free = 0;
        for (int32_t w = 0; w < workers; ++w) {
            const bool onBreak = random.Chance(breakPercent);
            free += onBreak ? 0 : 1;
            day.availability.SetAt(static_cast<uint32_t>(r), static_cast<uint32_t>(w), onBreak ? CELL_BREAK : 0);
        }
        // Up to all free workers (at most 200 positions), sometimes one more, so that some slots are
        // just short and others need long exchange paths to be filled.
        int32_t positions = random.Below(std::min(free, 200) + 2);
        const int32_t shape = random.Below(3);
        for (int32_t t = 0; t < tasks; ++t)
            day.required.SetAt(static_cast<uint32_t>(r), static_cast<uint32_t>(t), random.Chance(10) ? -1 : 0);
        for (; positions > 0; --positions) {
            // Shapes: a few tasks take many positions each, one position per task, or an even spread.
            const int32_t t = random.Below(shape == 0 ? std::min(tasks, 3) : tasks);
            const int32_t count = day.required.At(static_cast<uint32_t>(r), static_cast<uint32_t>(t));
            day.required.SetAt(static_cast<uint32_t>(r), static_cast<uint32_t>(t),
                               shape == 1 ? 1 : std::max(count, 0) + 1);
        }
    }
    return day;
}

// The outcome the earlier search gives, with the slot list and verdicts built as the engine builds them.
SlotOutcome ReferenceOutcome(const Day& day, uint32_t row) {
    SlotOutcome outcome;
    std::vector<int32_t> available;
    for (uint32_t w = 0; w < day.aptitude.Rows(); ++w) {
        if (day.availability.At(row, w) == 0)
            available.push_back(static_cast<int32_t>(w));
    }
    for (uint32_t t = 0; t < day.required.Columns(); ++t)
        outcome.slots.insert(outcome.slots.end(), static_cast<size_t>(std::max(day.required.At(row, t), 0)),
                             static_cast<int32_t>(t));
    if (outcome.slots.empty())
        return outcome;
    outcome.verdict = SlotVerdict::kShortOfStaff;
    if (outcome.slots.size() <= available.size() &&
        ReferenceSearchAssignments(day.aptitude, available, outcome.slots, outcome.assignment))
        outcome.verdict = SlotVerdict::kChosen;
    else
        outcome.slots.clear();
    return outcome;
}

uint64_t Seed() {
    const char* text = std::getenv("KOLVANE_ENGINE_SEED");
    return text ? std::strtoull(text, nullptr, 0) : 20261221;
}

constexpr int kDays = 400;

// A family's slot as a day of one row, every worker free.
Day FamilyDay(SlotFamily family, uint32_t size, uint64_t seed) {
    FamilySlot slot = MakeFamilySlot(family, size, seed);
    Day day;
    day.aptitude = std::move(slot.aptitude);
    day.required = std::move(slot.required);
    day.availability.Resize(1, day.aptitude.Rows());
    return day;
}

// Every complete assignment, filling the last slot first and trying workers in ascending order; the
// first of the greatest total. False when there is none.
bool FirstBestByEnumeration(const IntMatrix& aptitude, const std::vector<int32_t>& slots, std::vector<int32_t>& best) {
    std::vector<int32_t> partial(slots.size());
    std::vector<char> taken(aptitude.Rows(), 0);
    int64_t bestTotal = -1;
    const auto walk = [&](const auto& self, size_t left, int64_t total) -> void {
        if (left == 0) {
            if (total > bestTotal) {
                bestTotal = total;
                best = partial;
            }
            return;
        }
        const uint32_t task = static_cast<uint32_t>(slots[left - 1]);
        for (uint32_t w = 0; w < aptitude.Rows(); ++w) {
            const int32_t level = aptitude.At(w, task);
            if (taken[w] || level < kAbleLevel)
                continue;
            taken[w] = 1;
            partial[left - 1] = static_cast<int32_t>(w);
            self(self, left - 1, total + level);
            taken[w] = 0;
        }
    };
    walk(walk, slots.size(), 0);
    return bestTotal >= 0;
}

}  // namespace

TEST(SearchDifferential, MatchesTheEarlierSearchOnLargeRandomSlots) {
    const uint64_t seed = Seed();
    CaseRandom random(seed);
    SlotSolver solver;
    SlotOutcome outcome;
    int chosen = 0;
    int shortOfStaff = 0;
    for (int i = 0; i < kDays; ++i) {
        const Day day = RandomDay(random);
        for (uint32_t row = 0; row < day.required.Rows(); ++row) {
            const std::string where = "seed " + std::to_string(seed) + " (KOLVANE_ENGINE_SEED), day " +
                                      std::to_string(i) + ", row " + std::to_string(row);
            const SlotOutcome expected = ReferenceOutcome(day, row);
            solver.Solve({day.aptitude, day.required, day.availability}, row, outcome);
            ASSERT_EQ(outcome.verdict, expected.verdict) << where;
            ASSERT_EQ(outcome.slots, expected.slots) << where;
            ASSERT_EQ(outcome.assignment, expected.assignment) << where;
            chosen += outcome.verdict == SlotVerdict::kChosen ? 1 : 0;
            shortOfStaff += outcome.verdict == SlotVerdict::kShortOfStaff ? 1 : 0;
        }
    }
    // The random days must reach both verdicts often, or the comparison would prove little.
    EXPECT_GT(chosen, kDays / 4);
    EXPECT_GT(shortOfStaff, kDays / 40);
}

TEST(SearchDifferential, OneCallMatchesTheReusedSolver) {
    // The one-slot entry keeps a solver of its own between calls, so a new solver is asked as well.
    CaseRandom random(Seed() + 1);
    SlotSolver solver;
    SlotOutcome reused;
    for (int i = 0; i < 40; ++i) {
        const Day day = RandomDay(random);
        for (uint32_t row = 0; row < day.required.Rows(); ++row) {
            solver.Solve({day.aptitude, day.required, day.availability}, row, reused);
            SlotSolver newSolver;
            SlotOutcome fresh;
            newSolver.Solve({day.aptitude, day.required, day.availability}, row, fresh);
            const SlotOutcome once = SolveTimeSlot({day.aptitude, day.required, day.availability}, row);
            for (const SlotOutcome* other : std::vector<const SlotOutcome*>{&fresh, &once}) {
                ASSERT_EQ(other->verdict, reused.verdict) << "day " << i << ", row " << row;
                ASSERT_EQ(other->slots, reused.slots) << "day " << i << ", row " << row;
                ASSERT_EQ(other->assignment, reused.assignment) << "day " << i << ", row " << row;
            }
        }
    }
}

TEST(SearchDifferential, MatchesTheEarlierSearchOnDenseOneWorkerTasks) {
    // Every task needs one worker and the levels seldom tie: long exchange paths, few tight pairs.
    CaseRandom random(Seed() + 2);
    SlotSolver solver;
    SlotOutcome outcome;
    for (int i = 0; i < 20; ++i) {
        const int32_t tasks = 20 + random.Below(100);
        const int32_t workers = tasks + random.Below(3) * random.Below(20);
        Day day;
        day.aptitude.Resize(static_cast<uint32_t>(workers), static_cast<uint32_t>(tasks));
        for (int32_t w = 0; w < workers; ++w) {
            for (int32_t t = 0; t < tasks; ++t)
                day.aptitude.SetAt(static_cast<uint32_t>(w), static_cast<uint32_t>(t), 2 + random.Below(100));
        }
        day.required.Resize(1, static_cast<uint32_t>(tasks));
        for (int32_t t = 0; t < tasks; ++t)
            day.required.SetAt(0, static_cast<uint32_t>(t), 1);
        day.availability.Resize(1, static_cast<uint32_t>(workers));
        for (int32_t w = 0; w < workers; ++w)
            day.availability.SetAt(0, static_cast<uint32_t>(w), 0);
        const SlotOutcome expected = ReferenceOutcome(day, 0);
        solver.Solve({day.aptitude, day.required, day.availability}, 0, outcome);
        ASSERT_EQ(outcome.verdict, SlotVerdict::kChosen) << "case " << i;
        ASSERT_EQ(outcome.assignment, expected.assignment) << "case " << i;
    }
}

TEST(SearchDifferential, MatchesTheEarlierSearchWhereFixingCutsGroupsApart) {
    // Groups of one-position tasks tied together by a few workers able across groups: fixing a slot
    // takes such a worker and leaves groups that can reach each other one way only.
    CaseRandom random(Seed() + 3);
    SlotSolver solver;
    SlotOutcome outcome;
    for (int i = 0; i < 60; ++i) {
        const int32_t groups = 2 + random.Below(4);
        const int32_t groupSize = 3 + random.Below(30);
        const int32_t tasks = groups * groupSize;
        const int32_t workers = tasks + random.Below(3);
        Day day;
        day.aptitude.Resize(static_cast<uint32_t>(workers), static_cast<uint32_t>(tasks));
        const auto able = [&](int32_t w, int32_t t) {
            day.aptitude.SetAt(static_cast<uint32_t>(w), static_cast<uint32_t>(t), random.Chance(80) ? 3 : 2);
        };
        for (int32_t w = 0; w < workers; ++w) {
            const int32_t t = w % tasks;
            const int32_t first = t - t % groupSize;
            able(w, t);
            for (int32_t k = random.Below(4); k > 0; --k)
                able(w, first + random.Below(groupSize));
            if (random.Chance(8))
                able(w, random.Below(tasks));
        }
        day.required.Resize(1, static_cast<uint32_t>(tasks));
        for (int32_t t = 0; t < tasks; ++t)
            day.required.SetAt(0, static_cast<uint32_t>(t), 1);
        day.availability.Resize(1, static_cast<uint32_t>(workers));
        for (int32_t w = 0; w < workers; ++w)
            day.availability.SetAt(0, static_cast<uint32_t>(w), 0);
        const SlotOutcome expected = ReferenceOutcome(day, 0);
        solver.Solve({day.aptitude, day.required, day.availability}, 0, outcome);
        ASSERT_EQ(outcome.verdict, expected.verdict) << "case " << i;
        ASSERT_EQ(outcome.assignment, expected.assignment) << "case " << i;
    }
}

TEST(SearchDifferential, MatchesTheEarlierSearchWhereTasksShareTheirBestWorkers) {
    // Few workers, each at the top level for several tasks and one below for others, and head counts near
    // the number of top workers: the tasks' best workers overlap, so taking them from the last task down
    // sometimes serves every task and sometimes runs out, where a task must settle for a lower level.
    CaseRandom random(Seed() + 4);
    SlotSolver solver;
    SlotOutcome outcome;
    for (int i = 0; i < 300; ++i) {
        const int32_t workers = 2 + random.Below(10);
        const int32_t tasks = 1 + random.Below(5);
        Day day;
        day.aptitude.Resize(static_cast<uint32_t>(workers), static_cast<uint32_t>(tasks));
        for (int32_t w = 0; w < workers; ++w) {
            for (int32_t t = 0; t < tasks; ++t) {
                const int32_t level = random.Chance(45) ? 4 : random.Chance(50) ? 3 : random.Below(2);
                day.aptitude.SetAt(static_cast<uint32_t>(w), static_cast<uint32_t>(t), level);
            }
        }
        day.required.Resize(1, static_cast<uint32_t>(tasks));
        for (int32_t t = 0; t < tasks; ++t)
            day.required.SetAt(0, static_cast<uint32_t>(t), random.Below(3));
        day.availability.Resize(1, static_cast<uint32_t>(workers));
        for (int32_t w = 0; w < workers; ++w)
            day.availability.SetAt(0, static_cast<uint32_t>(w), random.Chance(15) ? CELL_BREAK : 0);
        const SlotOutcome expected = ReferenceOutcome(day, 0);
        solver.Solve({day.aptitude, day.required, day.availability}, 0, outcome);
        ASSERT_EQ(outcome.verdict, expected.verdict) << "case " << i;
        ASSERT_EQ(outcome.slots, expected.slots) << "case " << i;
        ASSERT_EQ(outcome.assignment, expected.assignment) << "case " << i;
    }
}

TEST(SearchDifferential, MatchesTheEarlierSearchOnShapedFamilies) {
    // Sizes on both sides of 64 tasks, where the components are found in machine words or by Tarjan's
    // method; one solver for all, so that each slot also starts from the storage of a different one.
    SlotSolver solver;
    SlotOutcome outcome;
    for (const SlotFamily family : AllSlotFamilies()) {
        for (const uint32_t size : {8u, 13u, 30u, 62u, 63u, 64u, 66u, 101u, 160u}) {
            for (uint64_t round = 0; round < 2; ++round) {
                const Day day = FamilyDay(family, size, Seed() + 5 + round);
                const std::string where =
                    MakeFamilySlot(family, size, Seed() + 5 + round).name + ", round " + std::to_string(round);
                const SlotOutcome expected = ReferenceOutcome(day, 0);
                solver.Solve({day.aptitude, day.required, day.availability}, 0, outcome);
                // Every family can be staffed, so the assignments are compared, not only the verdicts.
                ASSERT_EQ(expected.verdict, SlotVerdict::kChosen) << where;
                ASSERT_EQ(outcome.verdict, expected.verdict) << where;
                ASSERT_EQ(outcome.slots, expected.slots) << where;
                ASSERT_EQ(outcome.assignment, expected.assignment) << where;
            }
        }
    }
}

TEST(SearchDifferential, MatchesEveryAssignmentTriedOnSmallShapedFamilies) {
    SlotSolver solver;
    SlotOutcome outcome;
    for (const SlotFamily family : AllSlotFamilies()) {
        for (uint32_t size = 4; size <= 7; ++size) {
            const Day day = FamilyDay(family, size, Seed() + 7);
            const std::string where = MakeFamilySlot(family, size, Seed() + 7).name;
            std::vector<int32_t> slots;
            for (uint32_t t = 0; t < day.required.Columns(); ++t)
                slots.insert(slots.end(), static_cast<size_t>(day.required.At(0, t)), static_cast<int32_t>(t));
            std::vector<int32_t> expected;
            const bool found = FirstBestByEnumeration(day.aptitude, slots, expected);
            solver.Solve({day.aptitude, day.required, day.availability}, 0, outcome);
            ASSERT_TRUE(found) << where;
            ASSERT_EQ(outcome.verdict, SlotVerdict::kChosen) << where;
            ASSERT_EQ(outcome.assignment, expected) << where;
        }
    }
}
