/*
 * These tests check how a chart is built from a finished plan and what is then read off it: cell
 * codes, pinned cells, open positions, presence, break texts, totals per worker and titles. Charts
 * come by two routes, from a planned day through MakeDayChart, or by hand through ChartOf where a
 * test needs exact codes without running the planner. Code matrices hold slots as rows and workers
 * as columns, while the chart's cell accessors take the worker first. The totals depend on two
 * other parts of the chart: the slot labels decide between clock times and plain slot counts, and
 * the shifts decide which unavailable cells count as breaks.
 */
#include "chart/day_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "chart/titles.h"
#include "core/table_load.h"
#include "engine/cell_codes.h"
#include "engine/plan.h"
#include "engine/shift.h"
#include "engine/tests/tables.h"
#include "test_support/text_tables.h"

namespace {

// The sample tables of the repository, every row ticked, and their run.
TablesRun RunSamples() {
    Day day;
    const std::string folder = KOLVANE_SAMPLES;
    // Each pair holds a pointer into `day`, so the loop fills the day's own tables although the
    // pairs themselves are copies.
    for (auto [name, table] : {std::pair{"/tekisei.csv", &day.aptitude}, std::pair{"/timeline.csv", &day.timeline},
                               std::pair{"/break.csv", &day.breaks}}) {
        // A fatal assertion cannot be used in a function that returns a value, so a failed load is
        // reported here and the run goes on with whatever the table holds.
        EXPECT_EQ(LoadTable((folder + name).c_str(), *table), LoadStatus::kLoaded) << name;
    }
    // The ticks are sized by the loaded rows, one for each, so this has to come after the loading.
    day.aptitudeTicks.assign(day.aptitude.cells.Rows(), 1);
    day.timelineTicks.assign(day.timeline.cells.Rows(), 1);
    return TablesRun(std::move(day));
}

// The outer vector is the slots, the inner one the workers. Shifts, break texts and open positions
// stay empty, and the slot labels are plain numbers ("0", "1"), so a test that needs hours or
// shifts has to set them itself.
DayChart ChartOf(uint32_t tasks, const std::vector<std::vector<int32_t>>& slotsByWorkers) {
    DayChart chart;
    for (uint32_t t = 0; t < tasks; ++t)
        chart.tasks.push_back("t" + std::to_string(t));
    chart.codes = IntMatrixOf(slotsByWorkers);
    for (uint32_t w = 0; w < chart.codes.Columns(); ++w)
        chart.workers.push_back("w" + std::to_string(w));
    for (uint32_t j = 0; j < chart.codes.Rows(); ++j)
        chart.slots.push_back(std::to_string(j));
    chart.shortSlots.assign(chart.codes.Rows(), 0);
    return chart;
}

}  // namespace

TEST(DayChart, TakesWorkersSlotsTasksAndShortSlotsFromTheRun) {
    const Table aptitude = MakeTable({"name", "A", "B"}, {{"p1", "3", "0"}, {"p2", "2", "4"}, {"p3", "1", "2"}});
    const Table timeline = MakeTable({"time", "A", "B"}, {{"9:00", "1", "1"}, {"10:00", "2", "0"}});
    const Table breaks = MakeTable({"time", "p1", "p2", "p3"}, {{"9:00", "", "", ""}, {"10:00", "", "x", ""}});
    // At 10:00 task A needs two workers, but p2 has a break entry and only p1 can be placed, which
    // makes this slot the short one.
    const TablesRun out = RunTables(aptitude, {1, 1, 1}, timeline, {1, 1}, breaks);
    const DayChart chart = MakeDayChart(out.plan);
    EXPECT_EQ(chart.workers, (Names{"p1", "p2", "p3"}));
    EXPECT_EQ(chart.slots, (Names{"9:00", "10:00"}));
    EXPECT_EQ(chart.tasks, (Names{"A", "B"}));
    EXPECT_EQ(chart.shortSlots, (std::vector<char>{0, 1}));
    // Code takes the worker and then the slot; OpenPositions below takes the slot and then the
    // task. Mixing them up still compiles, as both are plain indexes.
    EXPECT_EQ(chart.Code(0, 0), 0);
    EXPECT_EQ(chart.Code(1, 0), 1);
    EXPECT_EQ(chart.Code(2, 0), CELL_FREE);
    EXPECT_EQ(chart.Code(1, 1), CELL_BREAK);
    // The short slot holds its staffing: p1 on A, p3 (unskilled) left free, one position of A open.
    EXPECT_EQ(chart.Code(0, 1), 0);
    EXPECT_EQ(chart.Code(2, 1), CELL_FREE);
    EXPECT_EQ(chart.OpenPositions(1, 0), 1);
    EXPECT_EQ(chart.OpenPositions(1, 1), 0);
    EXPECT_EQ(chart.OpenPositions(0, 0), 0);
    EXPECT_TRUE(chart.HasOpenPositions(1));
    EXPECT_FALSE(chart.HasOpenPositions(0));
}

// The pinned cells, those that hold even in a short slot, and none without a pins table.
TEST(DayChart, MarksThePinnedCells) {
    const Table aptitude = MakeTable({"name", "A", "B"}, {{"p1", "3", "0"}, {"p2", "2", "4"}, {"p3", "1", "2"}});
    const Table timeline = MakeTable({"time", "A", "B"}, {{"9:00", "1", "1"}, {"10:00", "2", "0"}});
    const Table breaks = MakeTable({"time", "p1", "p2", "p3"}, {{"9:00", "", "", ""}, {"10:00", "", "x", ""}});
    Day day = DayOf(aptitude, {1, 1, 1}, timeline, {1, 1}, breaks);
    // The plan is a temporary that is gone after this statement, so the checks below also need the
    // chart to hold its data itself.
    const DayChart plain = MakeDayChart(PlanDay(day));
    EXPECT_EQ(plain.pinned.Rows(), 0u);
    EXPECT_FALSE(plain.Pinned(2, 0));
    // Three cells are pinned, but p2's at 10:00 meets the x in the break table and is expected to
    // stay unmarked. That leaves p3 at 9:00 and p1 at 10:00.
    day.pins = MakeTable({"time", "p1", "p2", "p3"}, {{"9:00", "", "", "B"}, {"10:00", "空き", "A", ""}});
    day.pinsGiven = true;
    const Plan plan = PlanDay(day);
    const DayChart chart = MakeDayChart(plan);
    for (uint32_t w = 0; w < 3; ++w) {
        // All six cells are compared, so a pin marked in the wrong place fails as well as one that
        // is missing.
        for (uint32_t j = 0; j < 2; ++j)
            EXPECT_EQ(chart.Pinned(w, j), (w == 2 && j == 0) || (w == 0 && j == 1)) << w << " " << j;
    }
    // Without pins the same tables leave p3 free at 9:00 and put p1 on A at 10:00; the pins turn
    // these into B and free, the latter although the slot is short.
    EXPECT_EQ(chart.Code(2, 0), 1);
    EXPECT_EQ(chart.Code(0, 1), CELL_FREE);
}

TEST(WorkerTotals, CountEachKindOfCellApart) {
    // Four slots (rows) of three workers (columns).
    const DayChart chart = ChartOf(2, {{0, CELL_FREE, CELL_BREAK},
                                       {0, 1, CELL_BREAK},
                                       {CELL_SHORT, CELL_SHORT, CELL_BREAK},
                                       {1, CELL_FREE, CELL_FREE}});
    // The chart has no shifts, so the third worker's three unavailable slots all count as breaks:
    // 1 at work and 3 on break make the 4 slots.
    const std::vector<WorkerTotals> totals = TotalWorkers(chart);
    ASSERT_EQ(totals.size(), 3u);
    const struct {
        uint32_t atWork, worked, idle, onBreak, unplanned;
        std::vector<uint32_t> perTask;
        // The text has no figure for unplanned slots, so the first worker reads 4 at work but 3
        // worked and 0 idle. Tasks with a count of zero are left out, and with none left the text
        // ends at the breaks.
        const char* text;
    } expected[] = {
        {4, 3, 0, 0, 1, {2, 1}, "勤務 4 / 稼働 3 / 空き 0 / 休憩 0 / t0 2・t1 1"},
        {4, 1, 2, 0, 1, {0, 1}, "勤務 4 / 稼働 1 / 空き 2 / 休憩 0 / t1 1"},
        {1, 0, 1, 3, 0, {0, 0}, "勤務 1 / 稼働 0 / 空き 1 / 休憩 3"},
    };
    // The labels are no clock times, so the figures are slots.
    EXPECT_EQ(SlotMinutes(chart.slots), 0u);
    const std::vector<std::string> texts = TotalsTexts(chart);
    for (size_t w = 0; w < totals.size(); ++w) {
        SCOPED_TRACE(w);
        EXPECT_EQ(totals[w].atWork, expected[w].atWork);
        EXPECT_EQ(totals[w].worked, expected[w].worked);
        EXPECT_EQ(totals[w].idle, expected[w].idle);
        EXPECT_EQ(totals[w].onBreak, expected[w].onBreak);
        EXPECT_EQ(totals[w].unplanned, expected[w].unplanned);
        EXPECT_EQ(totals[w].perTask, expected[w].perTask);
        EXPECT_EQ(TotalsText(totals[w], chart.tasks, 0), expected[w].text);
        EXPECT_EQ(texts[w], expected[w].text);
    }
}

// Half-hour slots from 9:00 give hours and minutes; the slots before the first at work and after the
// last count as no break.
TEST(WorkerTotals, HoursAndMinutesWhenTheLabelsAreClockTimes) {
    // Read by columns, the first worker is at work in all five slots, the second only at 10:00,
    // and the third from 9:30 up to 11:00 with a break at 10:00. Thus the third has two slots at
    // work, 1:00, and one of break, 0:30.
    DayChart chart = ChartOf(2, {{0, CELL_BREAK, CELL_BREAK},
                                 {0, CELL_BREAK, 1},
                                 {1, 1, CELL_BREAK},
                                 {CELL_FREE, CELL_BREAK, 0},
                                 {1, CELL_BREAK, CELL_BREAK}});
    chart.slots = {"9:00", "9:30", "10:00", "10:30", "11:00"};
    // The shifts are what sets a break apart from hours outside. Without them the second worker's
    // four unavailable slots would count as breaks, 2:00 instead of 0:00.
    chart.shifts = WorkerShifts(chart.codes);
    EXPECT_EQ(TotalsTexts(chart), (Names{"勤務 2:30 / 稼働 2:00 / 空き 0:30 / 休憩 0:00 / t0 1:00・t1 1:00",
                                         "勤務 0:30 / 稼働 0:30 / 空き 0:00 / 休憩 0:00 / t1 0:30",
                                         "勤務 1:00 / 稼働 1:00 / 空き 0:00 / 休憩 0:30 / t0 0:30・t1 0:30"}));
    // A long day in slots of 25 minutes: the hours pass 9 and the minutes carry.
    WorkerTotals day;
    // At 25 minutes a slot, 23 slots are 575 minutes or 9:35, 22 are 550 or 9:10, and 3 are 75 or
    // 1:15.
    day.atWork = 23;
    day.worked = 22;
    day.idle = 1;
    day.onBreak = 3;
    day.perTask = {22, 0};
    EXPECT_EQ(TotalsText(day, {"t0", "t1"}, 25), "勤務 9:35 / 稼働 9:10 / 空き 0:25 / 休憩 1:15 / t0 9:10");
}

TEST(SlotMinutes, ClockTimesOneFixedStepApart) {
    // A step counts only if it is the same between all neighbours, above zero and at most 720
    // minutes. It may pass midnight: 23:30 to 0:00 is 30. The upper bound tells that from going
    // backwards, as 10:00 to 9:00 would be 1380 minutes forward. Hours have one or two ASCII
    // digits and run to 47, minutes exactly two digits below 60. One label that breaks this makes
    // the whole result 0, and so does a list too short to have a step.
    const struct {
        Names labels;
        uint32_t minutes;
    } cases[] = {
        {{"9:00", "9:30", "10:00", "21:30"}, 0},
        {{"9:00", "9:30", "10:00", "10:30"}, 30},
        {{"09:00", "09:15", "09:30"}, 15},
        {{"8:00", "9:00"}, 60},
        {{"23:30", "0:00", "0:30"}, 30},
        {{"23:00", "24:00", "25:00"}, 60},
        {{"47:00", "47:30"}, 30},
        {{"9:00"}, 0},
        {{}, 0},
        {{"9:00", "9:30", "10:30"}, 0},
        {{"9:00", "9:00"}, 0},
        {{"10:00", "9:00"}, 0},
        {{"9:00", "9:30", "9:00"}, 0},
        {{"9:00", "21:00"}, 720},
        {{"9:00", "21:01"}, 0},
        {{"朝", "昼"}, 0},
        {{"9:00", "9:30", "A"}, 0},
        {{"9:0", "9:30"}, 0},
        {{"9:60", "10:30"}, 0},
        {{"48:00", "48:30"}, 0},
        {{"9:00 ", "9:30"}, 0},
        {{"9.00", "9.30"}, 0},
        {{"900", "930"}, 0},
        {{"１０:００", "１０:３０"}, 0},
        {{"123:00", "123:30"}, 0},
        {{":00", ":30"}, 0},
    };
    for (const auto& c : cases) {
        // The brackets make a stray space in a label visible in the failure message.
        std::string what;
        for (const std::string& label : c.labels)
            what += "[" + label + "]";
        EXPECT_EQ(SlotMinutes(c.labels), c.minutes) << what;
    }
}

// What a planner reads off the samples' chart: who works most of the day and who hardly at all. The
// short slot's staffing counts as work.
TEST(WorkerTotals, TheSampleDay) {
    const TablesRun samples = RunSamples();
    // A null message means the day could be planned; with anything else the figures below would
    // say nothing.
    ASSERT_EQ(samples.plan.message, nullptr);
    const DayChart chart = MakeDayChart(samples.plan);
    EXPECT_EQ(chart.Workers(), 12u);
    EXPECT_EQ(chart.Slots(), 18u);
    std::vector<char> expectedShort(18, 0);
    expectedShort[5] = 1;  // 11:30
    EXPECT_EQ(chart.shortSlots, expectedShort);
    EXPECT_EQ(chart.slots[5], "11:30");
    const std::vector<WorkerTotals> totals = TotalWorkers(chart);
    // These figures belong to the sample tables and change with them or with the planner's
    // choices.
    const struct {
        const char* name;
        uint32_t worked;
    } expected[] = {{"佐藤太郎", 16}, {"田中美咲", 16}, {"山本大輔", 3}, {"能登さくら", 2}};  // 11:30 staffed
    for (const auto& e : expected) {
        const auto at = std::find(chart.workers.begin(), chart.workers.end(), e.name) - chart.workers.begin();
        // A name that is not found gives an index equal to the size, so this must stop the test
        // before the index is used.
        ASSERT_LT(static_cast<size_t>(at), chart.workers.size()) << at;
        EXPECT_EQ(totals[static_cast<size_t>(at)].worked, e.worked) << at;
        const WorkerTotals& t = totals[static_cast<size_t>(at)];
        // Each slot at work is exactly one of worked, idle or unplanned, so the three add up with
        // nothing counted twice.
        EXPECT_EQ(t.worked + t.idle + t.unplanned, t.atWork) << at;
        uint32_t outside = 0;
        for (uint32_t j = 0; j < chart.Slots(); ++j)
            outside += chart.PresenceAt(static_cast<uint32_t>(at), j) == Presence::kOutsideHours ? 1 : 0;
        // Work, breaks and outside hours together have to cover the whole day of 18 slots.
        EXPECT_EQ(t.atWork + t.onBreak + outside, 18u) << at;
    }
}

// Every short slot of the chart holds the breakdown's staffing, cell for cell, and its open positions.
TEST(DayChart, ShortSlotsHoldTheStaffingAndItsOpenPositions) {
    const TablesRun samples = RunSamples();
    ASSERT_EQ(samples.plan.message, nullptr);
    const DayChart chart = MakeDayChart(samples.plan);
    ASSERT_FALSE(samples.plan.Shortages().empty());
    for (const SlotShortage& shortage : samples.plan.Shortages()) {
        SCOPED_TRACE(chart.slots[shortage.row]);
        // The expected row is built in layers: everyone free, then the unavailable workers, then
        // the staffed ones with their task. Whoever is in neither of the last two stays free.
        std::vector<int32_t> expected(chart.Workers(), CELL_FREE);
        for (uint32_t w = 0; w < chart.Workers(); ++w) {
            if (samples.plan.availability.At(shortage.row, w) == CELL_BREAK)
                expected[w] = CELL_BREAK;
        }
        // Tasks without a staffing entry keep zero here, so the chart must not show open positions
        // for them either.
        std::vector<int64_t> open(chart.tasks.size(), 0);
        for (const TaskStaffing& entry : shortage.staffing) {
            for (const int32_t w : entry.workers)
                expected[static_cast<size_t>(w)] = entry.task;
            open[static_cast<size_t>(entry.task)] = entry.open;
        }
        for (uint32_t w = 0; w < chart.Workers(); ++w)
            EXPECT_EQ(chart.Code(w, shortage.row), expected[w]) << chart.workers[w];
        bool anyOpen = false;
        for (uint32_t t = 0; t < chart.tasks.size(); ++t) {
            EXPECT_EQ(chart.OpenPositions(shortage.row, t), open[t]) << chart.tasks[t];
            // The slot as a whole counts as open as soon as one task has a position left,
            // whichever task it is.
            anyOpen |= open[t] > 0;
        }
        EXPECT_EQ(chart.HasOpenPositions(shortage.row), anyOpen);
    }
    // Slots that are not short keep the result's codes and have nothing open.
    for (uint32_t j = 0; j < chart.Slots(); ++j) {
        // The short slots were compared with their staffing above; the plan's own codes are the
        // measure only for the others.
        if (chart.shortSlots[j])
            continue;
        EXPECT_FALSE(chart.HasOpenPositions(j)) << j;
        for (uint32_t w = 0; w < chart.Workers(); ++w)
            EXPECT_EQ(chart.Code(w, j), samples.plan.codes.At(j, w)) << j << ", " << w;
    }
}

// Who is at work, on a break or outside the hours, and the break table's own text where unavailable.
TEST(DayChart, TellsBreaksFromHoursOutsideTheShiftWithTheCellsText) {
    const Table aptitude = MakeTable({"name", "A"}, {{"p1", "2"}, {"p2", "2"}, {"p3", "2"}});
    const Table timeline = MakeTable({"time", "A"}, {{"9:00", "1"}, {"10:00", "1"}, {"11:00", "1"}, {"12:00", "1"}});
    // p1's entries stand at both ends of the day, p2's lies between slots at work and p3's fill
    // the day: the three cases of hours outside, break and day off. In slot order x comes before
    // 休, in worker order it would come after; the list of texts at the end expects the former.
    const Table breaks = MakeTable(
        {"time", "p1", "p2", "p3"},
        {{"9:00", "勤務外", "", "x"}, {"10:00", "", "休", "x"}, {"11:00", "", "", "x"}, {"12:00", "勤務外", "", "x"}});
    const TablesRun out = RunTables(aptitude, {1, 1, 1}, timeline, {1, 1, 1, 1}, breaks);
    ASSERT_EQ(out.plan.message, nullptr);
    const DayChart chart = MakeDayChart(out.plan);
    const auto presences = [&](uint32_t w) {
        std::string letters;
        for (uint32_t j = 0; j < chart.Slots(); ++j) {
            const Presence p = chart.PresenceAt(w, j);
            // One letter for each slot, a at work, b on a break, o outside, so that a whole day
            // compares as one string.
            letters += p == Presence::kAtWork ? 'a' : p == Presence::kOnBreak ? 'b' : 'o';
        }
        return letters;
    };
    const auto texts = [&](uint32_t w) {
        Names cells;
        for (uint32_t j = 0; j < chart.Slots(); ++j)
            cells.push_back(chart.BreakText(w, j));
        return cells;
    };
    // The same kind of entry reads differently by its place: p1's first and last slots have no
    // work beyond them and are outside, while p2's at 10:00 has work on both sides and is a break.
    EXPECT_EQ(presences(0), "oaao");
    EXPECT_EQ(presences(1), "abaa");
    EXPECT_EQ(presences(2), "oooo");
    // The text is kept for unavailable cells inside and outside the shift alike; a cell at work
    // gives an empty one.
    EXPECT_EQ(texts(0), (Names{"勤務外", "", "", "勤務外"}));
    EXPECT_EQ(texts(1), (Names{"", "休", "", ""}));
    EXPECT_EQ(texts(2), (Names{"x", "x", "x", "x"}));
    // Each text is kept once, in the order first met.
    EXPECT_EQ(chart.breakTexts, (Names{"", "勤務外", "x", "休"}));
}

// A chart made by hand, without shifts, reads every unavailable cell as a break.
TEST(DayChart, WithoutShiftsUnavailableCellsAreBreaks) {
    // The second worker is unavailable all day, which would be outside the hours if the chart had
    // shifts.
    const DayChart chart = ChartOf(1, {{0, CELL_BREAK}, {CELL_FREE, CELL_BREAK}});
    EXPECT_EQ(chart.PresenceAt(0, 0), Presence::kAtWork);
    EXPECT_EQ(chart.PresenceAt(1, 0), Presence::kOnBreak);
    EXPECT_EQ(chart.PresenceAt(1, 1), Presence::kOnBreak);
    // The chart has no table of texts at all here, and asking for one still gives an empty string.
    EXPECT_EQ(chart.BreakText(1, 1), "");
}

TEST(Titles, TheModeFollowsWhatTheTitleNamesAndThePartsStandApart) {
    EXPECT_EQ(ModeTitle("配置図", PlanMode::kSlotBySlot), "配置図");
    EXPECT_EQ(ModeTitle("出力結果", PlanMode::kContinuity), "出力結果（作業の継続を優先）");
    EXPECT_EQ(DatedTitle("配置図", "store-12", "印刷日 2027-01-01"), "配置図　store-12　印刷日 2027-01-01");
    // An empty middle part takes its separator with it, so no two full-width spaces follow each
    // other.
    EXPECT_EQ(DatedTitle("配置図", "", "作成日 2027-01-01"), "配置図　作成日 2027-01-01");
}

TEST(MakeDayChart, KeepsThePlansMode) {
    const TablesRun samples = RunSamples();
    for (const PlanMode mode : {PlanMode::kSlotBySlot, PlanMode::kContinuity}) {
        // The run takes over the day it is given, so each mode gets a copy and the samples stay
        // whole for the next one.
        const TablesRun run(Day(samples.day), mode);
        EXPECT_EQ(MakeDayChart(run.plan).mode, mode);
    }
}
