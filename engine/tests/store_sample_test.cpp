// The store day in samples/store: a day with shifts as planners fill the break table, read and planned
// as both programs read and plan it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cell_codes.h"
#include "engine/day.h"
#include "engine/plan.h"

namespace {

constexpr std::string_view kOutside = "勤務外";

// The day and its plan, loaded once for all the cases; the plan points into the day, which stays put.
struct StoreRun {
    Day day;
    Plan plan;
    bool loaded = false;

    StoreRun() {
        loaded = LoadDay(std::string(KOLVANE_SAMPLES) + "/store", day).Loaded();
        PlanDay(day, PlanMode::kSlotBySlot, plan);
    }
};

class StoreSample : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(Run().loaded); }
    static const StoreRun& Run() {
        static const StoreRun run;
        return run;
    }
    static const Day& TheDay() { return Run().day; }
    static const Plan& ThePlan() { return Run().plan; }
};

// The break table's cell of worker w in slot j.
std::string_view BreakCell(const Day& day, uint32_t j, uint32_t w) {
    return std::string_view(day.breaks.cells.At(j, w + 1));
}

}  // namespace

// 40 workers, 10 tasks and half-hour slots from 9:00 to 21:30, every one of them in the run.
TEST_F(StoreSample, IsADayOfFortyWorkersAndTenTasks) {
    const Plan& plan = ThePlan();
    ASSERT_EQ(plan.message, nullptr);
    EXPECT_EQ(plan.Workers(), 40u);
    EXPECT_EQ(TheDay().aptitude.header.size(), 11u);
    ASSERT_EQ(plan.Slots(), 26u);
    for (uint32_t j = 0; j < plan.Slots(); ++j) {
        const uint32_t minutes = 9 * 60 + 30 * j;
        EXPECT_EQ(plan.SlotLabel(j), std::to_string(minutes / 60) + (minutes % 60 == 0 ? ":00" : ":30")) << j;
    }
}

// Each worker is at work in one stretch of 4 to 9 hours: 勤務外 before and after it and nowhere inside,
// where the other marks are breaks with at work slots on both sides.
TEST_F(StoreSample, EveryWorkerHasAShiftOfFourToNineHours) {
    const Plan& plan = ThePlan();
    for (uint32_t w = 0; w < plan.Workers(); ++w) {
        std::vector<uint32_t> atWork;
        for (uint32_t j = 0; j < plan.Slots(); ++j) {
            if (plan.availability.At(j, w) == 0)
                atWork.push_back(j);
        }
        ASSERT_FALSE(atWork.empty()) << plan.WorkerName(w);
        const uint32_t first = atWork.front(), last = atWork.back();
        EXPECT_GE(last - first + 1, 8u) << plan.WorkerName(w);
        EXPECT_LE(last - first + 1, 18u) << plan.WorkerName(w);
        for (uint32_t j = 0; j < plan.Slots(); ++j) {
            const std::string_view cell = BreakCell(TheDay(), j, w);
            const bool inside = first <= j && j <= last;
            EXPECT_EQ(cell == kOutside, !inside) << plan.WorkerName(w) << " " << plan.SlotLabel(j);
            EXPECT_EQ(cell.empty(), plan.availability.At(j, w) == 0) << plan.WorkerName(w) << " " << plan.SlotLabel(j);
        }
    }
}

// Breaks fall in the shifts at lunch and in the afternoon and evening, so some are inside the short slots.
TEST_F(StoreSample, HasBreaksInsideTheShifts) {
    const Plan& plan = ThePlan();
    uint32_t breaks = 0, breaksInShortSlots = 0;
    for (uint32_t j = 0; j < plan.Slots(); ++j) {
        uint32_t here = 0;
        for (uint32_t w = 0; w < plan.Workers(); ++w) {
            const std::string_view cell = BreakCell(TheDay(), j, w);
            here += !cell.empty() && cell != kOutside ? 1 : 0;
        }
        breaks += here;
        for (const uint32_t row : plan.shortRows)
            breaksInShortSlots += row == j ? here : 0;
    }
    EXPECT_GT(breaks, 0u);
    EXPECT_GT(breaksInShortSlots, 0u);
}

// A few slots at the peaks are short by one or two positions: the staffing leaves exactly those open and
// the result marks the rest of the column short, the others are staffed in full.
TEST_F(StoreSample, IsShortAtTheLunchAndEveningPeaks) {
    const Plan& plan = ThePlan();
    std::vector<std::string> shortLabels;
    for (const uint32_t row : plan.shortRows)
        shortLabels.emplace_back(plan.SlotLabel(row));
    EXPECT_EQ(shortLabels, (std::vector<std::string>{"12:00", "12:30", "18:00"}));
    const std::vector<SlotShortage>& shortages = plan.Shortages();
    ASSERT_EQ(shortages.size(), plan.shortRows.size());
    for (const SlotShortage& shortage : shortages) {
        int64_t open = 0;
        for (const TaskStaffing& task : shortage.staffing)
            open += task.open;
        EXPECT_GE(open, 1) << plan.SlotLabel(shortage.row);
        EXPECT_LE(open, 2) << plan.SlotLabel(shortage.row);
        EXPECT_EQ(shortage.positions - shortage.fillable, open) << plan.SlotLabel(shortage.row);
    }
    for (uint32_t j = 0; j < plan.Slots(); ++j) {
        bool isShort = false;
        for (const uint32_t row : plan.shortRows)
            isShort = isShort || row == j;
        int64_t required = 0, staffed = 0;
        for (uint32_t t = 0; t < plan.required.Columns(); ++t)
            required += plan.required.At(j, t);
        for (uint32_t w = 0; w < plan.Workers(); ++w) {
            const int32_t code = plan.codes.At(j, w);
            staffed += code >= 0 ? 1 : 0;
            if (plan.availability.At(j, w) != 0) {
                EXPECT_EQ(code, CELL_BREAK) << plan.WorkerName(w) << " " << plan.SlotLabel(j);
            } else if (isShort) {
                EXPECT_EQ(code, CELL_SHORT) << plan.WorkerName(w) << " " << plan.SlotLabel(j);
            }
        }
        if (!isShort) {
            EXPECT_EQ(staffed, required) << plan.SlotLabel(j);
        }
    }
}
