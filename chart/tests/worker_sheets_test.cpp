#include "chart/worker_sheets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cell_codes.h"
#include "engine/shift.h"
#include "test_support/text_tables.h"

namespace {

// Three workers over six half-hour slots from 9:00; slot 3 is short. w0 comes at 9:30 (遅番), does t0,
// breaks (休) for two slots, does t0 in the short slot's staffing and leaves (早退); w1, whose name is
// empty, is idle, then on t1 through the short slot; w2 is away all day.
DayChart ShiftDay(std::vector<std::string> slots) {
    DayChart chart;
    chart.workers = {"w0", "", "w2"};
    chart.slots = std::move(slots);
    chart.tasks = {"t0", "t1"};
    chart.codes = IntMatrixOf({{CELL_BREAK, CELL_FREE, CELL_BREAK},
                               {0, 1, CELL_BREAK},
                               {CELL_BREAK, 1, CELL_BREAK},
                               {CELL_BREAK, 1, CELL_BREAK},
                               {0, 1, CELL_BREAK},
                               {CELL_BREAK, 1, CELL_BREAK}});
    chart.shortSlots = {0, 0, 0, 0, 1, 0};
    chart.shifts = WorkerShifts(chart.codes);
    chart.breakTexts = {"", "遅番", "休", "早退", "休み"};
    chart.breakText = IntMatrixOf({{1, 0, 4}, {0, 0, 4}, {2, 0, 4}, {2, 0, 4}, {0, 0, 4}, {3, 0, 4}});
    return chart;
}

using Lines = std::vector<std::vector<std::string>>;

Lines LinesOf(const WorkerSheet& sheet) {
    Lines lines;
    for (const SheetLine& line : sheet.lines)
        lines.push_back({SheetTimes(line), line.what});
    return lines;
}

}  // namespace

TEST(WorkerSheets, EachWorkerAtWorkHasTheStretchesOfTheDayInTimeOrder) {
    const struct {
        std::vector<std::string> slots;
        Lines first, second;
    } cases[] = {
        // Clock labels: each stretch from its start to the end of its last slot.
        {{"9:00", "9:30", "10:00", "10:30", "11:00", "11:30"},
         {{"9:30～10:00", "t0"}, {"10:00～11:00", "休憩（休）"}, {"11:00～11:30", "t0"}},
         {{"9:00～9:30", "空き"}, {"9:30～12:00", "t1"}}},
        // Past midnight, the clock goes round.
        {{"23:00", "23:30", "0:00", "0:30", "1:00", "1:30"},
         {{"23:30～0:00", "t0"}, {"0:00～1:00", "休憩（休）"}, {"1:00～1:30", "t0"}},
         {{"23:00～23:30", "空き"}, {"23:30～2:00", "t1"}}},
        // Labels that are no clock times: the first and last slot's labels, one label for one slot.
        {{"a", "b", "c", "d", "e", "f"},
         {{"b", "t0"}, {"c～d", "休憩（休）"}, {"e", "t0"}},
         {{"a", "空き"}, {"b～f", "t1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slots.front());
        const std::vector<WorkerSheet> sheets = WorkerSheets(ShiftDay(c.slots));
        // w2 is never at work; the worker without a name has a sheet as any other.
        ASSERT_EQ(sheets.size(), 2u);
        EXPECT_EQ(sheets[0].worker, 0u);
        EXPECT_EQ(sheets[1].worker, 1u);
        EXPECT_EQ(LinesOf(sheets[0]), c.first);
        EXPECT_EQ(LinesOf(sheets[1]), c.second);
    }
}

TEST(WorkerSheets, AShortSlotWithoutStaffingAndABreakWithoutTextReadAsThemselves) {
    DayChart chart = ShiftDay({"9:00", "9:30", "10:00", "10:30", "11:00", "11:30"});
    chart.codes.SetAt(4, 0, CELL_SHORT);
    chart.breakText.SetAt(2, 0, 0);
    chart.breakText.SetAt(3, 0, 0);
    const std::vector<WorkerSheet> sheets = WorkerSheets(chart);
    ASSERT_FALSE(sheets.empty());
    EXPECT_EQ(LinesOf(sheets[0]),
              (Lines{{"9:30～10:00", "t0"}, {"10:00～11:00", "休憩"}, {"11:00～11:30", "人数不足"}}));
}

TEST(SheetsPage, EveryCardHoldsTheNameTheHeadingTheStretchesAndTheFigures) {
    const DayChart chart = ShiftDay({"9:00", "9:30", "10:00", "10:30", "11:00", "11:30"});
    const std::string page = SheetsPageHtml(chart, {"f<0>", "f1", "f2"}, "個人別　store", "個人別 <t>");
    EXPECT_NE(page.find("<title>個人別 &lt;t&gt;</title>"), std::string::npos);
    EXPECT_NE(page.find("break-inside:avoid"), std::string::npos);
    EXPECT_NE(page.find("<div class=\"card\"><h2>w0</h2><p>個人別　store</p><table><tr><td class=\"times\">"
                        "9:30～10:00</td><td>t0</td></tr><tr><td class=\"times\">10:00～11:00</td><td>休憩（休）</td>"
                        "</tr><tr><td class=\"times\">11:00～11:30</td><td>t0</td></tr></table><p class=\"figures\">"
                        "f&lt;0&gt;</p></div>"),
              std::string::npos);
    EXPECT_NE(page.find("<div class=\"card\"><h2></h2>"), std::string::npos);
    EXPECT_EQ(page.find("<h2>w2</h2>"), std::string::npos);
}

TEST(PlaceCards, RowsOfCardsThatNeverSplitOverTwoPages) {
    const struct {
        std::vector<int> heights;
        uint32_t columns;
        int page;
        std::vector<CardPlace> expected;
    } cases[] = {
        {{}, 2, 100, {}},
        // Two a row, each row as tall as its tallest card.
        {{30, 40, 20, 10, 50}, 2, 100, {{0, 0, 0}, {0, 1, 0}, {0, 0, 40}, {0, 1, 40}, {1, 0, 0}}},
        // A card taller than the page has one of its own; the next row starts the next page.
        {{150, 10, 10}, 1, 100, {{0, 0, 0}, {1, 0, 0}, {1, 0, 10}}},
        // No columns is one.
        {{60, 60}, 0, 100, {{0, 0, 0}, {1, 0, 0}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceCards(c.heights, c.columns, c.page), c.expected) << c.heights.size();
}
