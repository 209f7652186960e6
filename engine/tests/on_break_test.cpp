// On generated days with shifts and breaks, the breakdown's 休憩中で対応可能 names exactly the able workers
// whose break table cell is marked in a slot between two unmarked ones, counted here from the tables.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/day.h"
#include "engine/plan.h"
#include "engine/shift.h"
#include "engine/shortage_table.h"
#include "engine/tests/tables.h"
#include "test_support/case_random.h"
#include "test_support/shift_day.h"

namespace {

const BreakdownColumn& ColumnOf(std::string_view heading) {
    for (const BreakdownColumn& column : BreakdownColumns()) {
        if (column.heading == heading)
            return column;
    }
    ADD_FAILURE() << heading;
    return BreakdownColumns().front();
}

// Ticks for most rows, never none.
std::vector<char> SomeTicks(CaseRandom& random, uint32_t rows, int32_t unticked) {
    std::vector<char> ticks(rows, 1);
    for (char& tick : ticks)
        tick = random.Chance(unticked) ? 0 : 1;
    if (rows > 0)
        ticks[static_cast<size_t>(random.Below(static_cast<int32_t>(rows)))] = 1;
    return ticks;
}

std::vector<uint32_t> TickedRows(const std::vector<char>& ticks) {
    std::vector<uint32_t> rows;
    for (uint32_t r = 0; r < ticks.size(); ++r) {
        if (ticks[r])
            rows.push_back(r);
    }
    return rows;
}

// What a day's check counted: able workers listed as on a break, and able workers left out because the
// slot is outside their hours.
struct OnBreakCount {
    int64_t listed = 0;
    int64_t outsideLeftOut = 0;
};

// Compares every group's 休憩中で対応可能, in the table, in its column's text and in the JSON's list, with
// the able workers whose break cell is marked in the slot and unmarked in some run slot before it and
// some after it, read from the tables alone.
OnBreakCount ExpectOnBreakListsMatch(const Day& day, const Plan& plan, const std::string& where) {
    const BreakdownColumn& onBreakColumn = ColumnOf("休憩中で対応可能");
    const std::vector<uint32_t> workerRows = TickedRows(day.aptitudeTicks);
    const std::vector<uint32_t> slotRows = TickedRows(day.timelineTicks);
    const auto marked = [&](uint32_t j, uint32_t p) {
        return !day.breaks.cells.At(slotRows[j], workerRows[p] + 1).empty();
    };
    const auto onBreak = [&](uint32_t j, uint32_t p) {
        bool before = false, after = false;
        for (uint32_t k = 0; k < j; ++k)
            before |= !marked(k, p);
        for (uint32_t k = j + 1; k < slotRows.size(); ++k)
            after |= !marked(k, p);
        return marked(j, p) && before && after;
    };
    OnBreakCount count;
    const Table breakdown = BuildShortageTable(plan);
    uint32_t r = 0;
    for (const SlotShortage& shortage : plan.Shortages()) {
        for (const ShortGroup& group : shortage.groups) {
            const auto able = [&](uint32_t p) {
                for (const int32_t t : group.tasks) {
                    const std::string level(day.aptitude.cells.At(workerRows[p], static_cast<uint32_t>(t) + 1));
                    if (std::atoi(level.c_str()) >= 2)
                        return true;
                }
                return false;
            };
            std::vector<int32_t> expected;
            std::string names;
            for (uint32_t p = 0; p < workerRows.size(); ++p) {
                if (!able(p) || !marked(shortage.row, p))
                    continue;
                if (!onBreak(shortage.row, p)) {
                    ++count.outsideLeftOut;
                    continue;
                }
                expected.push_back(static_cast<int32_t>(p));
                names += (names.empty() ? "" : "・") + std::string(day.aptitude.cells.At(workerRows[p], 0));
            }
            const std::string at = where + ", " + std::string(plan.SlotLabel(shortage.row));
            EXPECT_EQ(std::string(breakdown.cells.At(r, 0)), plan.SlotLabel(shortage.row)) << at;
            EXPECT_EQ(std::string(breakdown.cells.At(r, 5)), names) << at;
            EXPECT_EQ(onBreakColumn.text(BreakdownRow{plan, shortage, group}), names) << at;
            // The JSON's list is the same.
            EXPECT_EQ(*onBreakColumn.value(group).items, expected) << at;
            count.listed += static_cast<int64_t>(expected.size());
            ++r;
        }
    }
    EXPECT_EQ(r, breakdown.cells.Rows()) << where;
    return count;
}

}  // namespace

TEST(OnBreak, GeneratedDaysListExactlyTheAbleWorkersOnABreakInsideTheirHours) {
    const uint64_t seed = CaseSeed("KOLVANE_SHIFT_DAY_SEED");
    CaseRandom random(seed);
    OnBreakCount total;
    for (int day = 0; day < 150; ++day) {
        ShiftDayShape shape;
        if (day % 3 == 1) {
            shape.workers = 12 + static_cast<uint32_t>(random.Below(20));
            shape.tasks = 1 + static_cast<uint32_t>(random.Below(6));
            shape.stepMinutes = 15;
            shape.slots = 40 + static_cast<uint32_t>(random.Below(20));
        }
        const ShiftDayTables tables = MakeShiftDay(shape, seed + static_cast<uint64_t>(day));
        // Some days are run with a few workers and slots left out; the hours are those of the run's slots.
        const bool allTicked = day % 2 == 0;
        const std::vector<char> workerTicks = SomeTicks(random, shape.workers, allTicked ? 0 : 10);
        const std::vector<char> slotTicks = SomeTicks(random, shape.slots, allTicked ? 0 : 15);
        const TablesRun run(DayOf(tables.aptitude, workerTicks, tables.timeline, slotTicks, tables.breaks));
        const std::string where =
            "seed " + std::to_string(seed) + " (KOLVANE_SHIFT_DAY_SEED), day " + std::to_string(day);
        ASSERT_EQ(run.plan.message, nullptr) << where;
        const OnBreakCount count = ExpectOnBreakListsMatch(run.day, run.plan, where);
        total.listed += count.listed;
        total.outsideLeftOut += count.outsideLeftOut;
    }
    // The days must reach both sides: able workers on a break, and able workers outside their hours.
    EXPECT_GT(total.listed, 0);
    EXPECT_GT(total.outsideLeftOut, 0);
}

// The store day of the samples, every row ticked.
TEST(OnBreak, TheStoreSampleListsExactlyTheAbleWorkersOnABreakInsideTheirHours) {
    Day day;
    ASSERT_TRUE(LoadDay(std::string(KOLVANE_SAMPLES) + "/store", day).Loaded());
    const Plan plan = PlanDay(day);
    ASSERT_EQ(plan.message, nullptr);
    ASSERT_FALSE(plan.Shortages().empty());
    const OnBreakCount count = ExpectOnBreakListsMatch(day, plan, "samples/store");
    EXPECT_GT(count.listed, 0);
    EXPECT_GT(count.outsideLeftOut, 0);
}

// The generated days look like a store's: each worker at work from 4 to 9 hours, or off all day, and
// some slots short.
TEST(OnBreak, GeneratedShiftsLastFourToNineHours) {
    size_t shortSlots = 0, off = 0;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        const ShiftDayShape shape;
        const ShiftDayTables tables = MakeShiftDay(shape, seed);
        const TablesRun run(DayOf(tables.aptitude, std::vector<char>(shape.workers, 1), tables.timeline,
                                  std::vector<char>(shape.slots, 1), tables.breaks));
        ASSERT_EQ(run.plan.message, nullptr);
        ASSERT_EQ(run.plan.Slots(), 26u);
        EXPECT_EQ(run.plan.SlotLabel(0), "9:00");
        EXPECT_EQ(run.plan.SlotLabel(25), "21:30");
        for (const WorkerShift& shift : WorkerShifts(run.plan.availability)) {
            off += shift.off;
            if (!shift.off) {
                EXPECT_GE(shift.last - shift.first + 1, 8u) << seed;
                EXPECT_LE(shift.last - shift.first + 1, 18u) << seed;
            }
        }
        shortSlots += run.plan.shortRows.size();
    }
    EXPECT_GT(shortSlots, 0u);
    EXPECT_GT(off, 0u);
}
