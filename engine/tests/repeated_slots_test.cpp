// Time slots that repeat an earlier one take its outcome; the result must be what solving each slot
// on its own gives.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/first_equal_rows.h"
#include "engine/plan.h"
#include "engine/search.h"
#include "engine/shortage_table.h"
#include "engine/tests/tables.h"

// A row with no earlier equal points at itself, and later repeats point at the first occurrence,
// not at the previous one: the repeats case gives 0, 1, 0, 1, 0.
TEST(FirstEqualRows, PointsEachRowAtTheFirstWithTheSameCountsAndFreeWorkers) {
    struct Case {
        const char* what;
        std::vector<std::vector<int32_t>> required;
        std::vector<std::vector<int32_t>> availability;
        std::vector<uint32_t> expected;
    };
    // Rows match on exact values in both matrices. In the last case 0 and -1 both ask for nobody,
    // yet the rows stay separate.
    const Case cases[] = {
        {"no rows", {}, {}, {}},
        {"all different", {{1, 0}, {0, 1}, {1, 1}}, {{0, 0}, {0, 0}, {0, 0}}, {0, 1, 2}},
        {"repeats",
         {{1, 2}, {3, 0}, {1, 2}, {3, 0}, {1, 2}},
         {{0, -3}, {0, 0}, {0, -3}, {0, 0}, {0, -3}},
         {0, 1, 0, 1, 0}},
        {"same counts, another break", {{2}, {2}, {2}}, {{0, 0}, {0, -3}, {0, 0}}, {0, 1, 0}},
        {"same breaks, another count", {{2, 1}, {2, 0}, {2, 1}}, {{0}, {0}, {0}}, {0, 1, 0}},
        {"counts alike in effect but not in value", {{0}, {-1}}, {{0}, {0}}, {0, 1}},
    };
    // The first matrix is left empty because the comparison rests on the head counts and the
    // availability alone.
    for (const Case& c : cases)
        EXPECT_EQ(FirstEqualRows({IntMatrix{}, IntMatrixOf(c.required), IntMatrixOf(c.availability)}), c.expected)
            << c.what;
}

TEST(FirstEqualRows, ManyRowsFromAFewPatterns) {
    // A fixed seed with a plain remainder gives the same rows on each platform, which the standard
    // distributions do not promise.
    std::mt19937_64 random(7);
    std::vector<std::vector<int32_t>> required, availability;
    for (int r = 0; r < 5000; ++r) {
        const int32_t pattern = static_cast<int32_t>(random() % 37);
        // The two counts identify the pattern: 23 gives 3 and 4, and 4 * 5 + 3 is 23 again.
        // Availability follows from the pattern too, so rows are equal exactly when their patterns
        // are.
        required.push_back({pattern % 5, pattern / 5});
        availability.push_back({0, pattern % 2 == 0 ? 0 : -3});
    }
    const std::vector<uint32_t> first = FirstEqualRows({IntMatrix{}, IntMatrixOf(required), IntMatrixOf(availability)});
    for (uint32_t r = 0; r < first.size(); ++r) {
        uint32_t expected = 0;
        // The scan needs no bound, since it stops at row r itself at the latest.
        while (required[expected] != required[r] || availability[expected] != availability[r])
            ++expected;
        ASSERT_EQ(first[r], expected) << "row " << r;
    }
}

// Sixty rows drawn from 5 * 3 = 15 combinations must contain repeats. The whole day is planned
// once, then each slot is planned with just its own tick, and both the grids and the shortage
// tables have to agree.
TEST(PlanDay, RepeatedSlotsGiveWhatEachSlotGivesOnItsOwn) {
    // Rows drawn from a few patterns of head counts and breaks, some of them short of staff.
    const std::vector<std::vector<std::string>> counts = {{"1", "1"}, {"2", "0"}, {"0", "3"}, {"0", "0"}, {"1", "2"}};
    const std::vector<std::vector<std::string>> breaks = {{"", "", "", ""}, {"", "x", "", ""}, {"x", "", "", "x"}};
    const Table aptitude =
        MakeTable({"name", "A", "B"}, {{"p1", "3", "0"}, {"p2", "2", "4"}, {"p3", "4", "2"}, {"p4", "2", "3"}});
    std::mt19937_64 random(11);
    std::vector<std::vector<std::string>> timelineRows, breakRows;
    for (int r = 0; r < 60; ++r) {
        const std::string label = "t" + std::to_string(r);
        std::vector<std::string> row{label};
        const auto& c = counts[random() % counts.size()];
        row.insert(row.end(), c.begin(), c.end());
        timelineRows.push_back(row);
        row = {label};
        const auto& b = breaks[random() % breaks.size()];
        row.insert(row.end(), b.begin(), b.end());
        breakRows.push_back(row);
    }
    const Table timeline = MakeTable({"time", "A", "B"}, timelineRows);
    const Table breakTable = MakeTable({"time", "p1", "p2", "p3", "p4"}, breakRows);
    const std::vector<char> workerTicks(4, 1);
    const Day wholeDay = DayOf(aptitude, workerTicks, timeline, std::vector<char>(60, 1), breakTable);
    const Plan whole = PlanDay(wholeDay);
    ASSERT_EQ(whole.message, nullptr);
    const std::vector<std::vector<std::string>> wholeRows = GridOf(ResultTable(whole).cells);
    std::vector<uint32_t> failed;
    Grid breakdowns;
    for (uint32_t r = 0; r < 60; ++r) {
        std::vector<char> onlyThis(60, 0);
        onlyThis[r] = 1;
        const Day aloneDay = DayOf(aptitude, workerTicks, timeline, onlyThis, breakTable);
        const Plan alone = PlanDay(aloneDay);
        ASSERT_EQ(GridOf(ResultTable(alone).cells).at(0), wholeRows.at(r)) << "row " << r;
        // A plan for one slot has a single row 0, so the index within the whole day is recorded
        // instead.
        if (!alone.shortRows.empty())
            failed.push_back(r);
        // Appending in slot order puts the rows in the order in which the whole day lists them.
        const Grid aloneBreakdown = GridOf(BuildShortageTable(alone).cells);
        breakdowns.insert(breakdowns.end(), aloneBreakdown.begin(), aloneBreakdown.end());
    }
    EXPECT_EQ(whole.shortRows, failed);
    // Whether an unavailable worker is on a break or outside the hours depends on the whole day, so a
    // slot alone says nothing of it: that column is counted from the break table instead.
    Grid wholeBreakdown = GridOf(BuildShortageTable(whole).cells);
    // The loop below indexes both grids with the same k, so a difference in size has to end the
    // test here.
    ASSERT_EQ(wholeBreakdown.size(), breakdowns.size());
    const Names names = {"p1", "p2", "p3", "p4"};
    for (size_t k = 0; k < breakdowns.size(); ++k) {
        // The first cell holds the slot label, so "t17" leads back to row 17 of the break table.
        const uint32_t r = static_cast<uint32_t>(std::stoi(breakdowns[k][0].substr(1)));
        std::string onBreak;
        for (uint32_t w = 0; w < names.size(); ++w) {
            const auto marked = [&](uint32_t row) { return !breakRows[row][w + 1].empty(); };
            // A marked worker is on a break only when free in some earlier slot and some later
            // one. Someone marked from the first slot up to r is outside the hours instead.
            bool availableBefore = false, availableAfter = false;
            for (uint32_t other = 0; other < r; ++other)
                availableBefore |= !marked(other);
            for (uint32_t other = r + 1; other < 60; ++other)
                availableAfter |= !marked(other);
            bool able = false;
            for (uint32_t t = 0; t < 2; ++t) {
                // The second cell names the tasks of the group. Searching for one character works
                // because the tasks are called A and B.
                const bool inGroup = breakdowns[k][1].find(t == 0 ? 'A' : 'B') != std::string::npos;
                able |= inGroup && std::stoi(std::string(aptitude.cells.At(w, t + 1))) >= 2;
            }
            // A worker is listed when level 2 or more is reached in at least one task of the
            // group. Names are joined in column order, matching the expected cell.
            if (marked(r) && availableBefore && availableAfter && able)
                onBreak += (onBreak.empty() ? "" : "・") + names[w];
        }
        EXPECT_EQ(wholeBreakdown[k][5], onBreak) << "row " << r;
        // Once checked, the cell is overwritten with the value from the single-slot run, so that
        // the comparison after the loop covers the remaining columns.
        wholeBreakdown[k][5] = breakdowns[k][5];
    }
    EXPECT_EQ(wholeBreakdown, breakdowns);
    EXPECT_FALSE(failed.empty());  // the patterns include slots short of staff
}
