#include "chart/chart_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cell_codes.h"
#include "engine/shift.h"
#include "test_support/text_tables.h"

namespace {

constexpr int32_t B = CELL_BREAK;
constexpr int32_t F = CELL_FREE;

// Five slots (rows) of four workers (columns) over tasks A and B; `texts` gives each unavailable cell's
// text in the break table. Slot 3 is short.
//   w0: outside (遅番), A, A, A (short slot), A
//   w1: A, break (休), break (休), break (会議), B
//   w2: B, B, free, free, outside (早退)
//   w3: outside all day
DayChart Chart() {
    DayChart chart;
    chart.workers = {"w0", "w1", "w2", "w3"};
    chart.slots = {"9:00", "9:30", "10:00", "10:30", "11:00"};
    chart.tasks = {"A", "B"};
    chart.codes = IntMatrixOf({{B, 0, 1, B}, {0, B, 1, B}, {0, B, F, B}, {0, B, F, B}, {0, 1, B, B}});
    chart.shortSlots = {0, 0, 0, 1, 0};
    chart.shifts = WorkerShifts(chart.codes);
    chart.breakTexts = {"", "遅番", "休", "会議", "早退", "x"};
    chart.breakText = IntMatrixOf({{1, 0, 0, 5}, {0, 2, 0, 5}, {0, 2, 0, 5}, {0, 3, 0, 5}, {0, 0, 4, 5}});
    chart.open.assign(5, {});
    chart.open[3] = {2, 1};
    return chart;
}

struct Stretch {
    uint32_t first, end;
    CellLook look;
    std::string label;
};

std::vector<Stretch> Stretches(const DayChart& chart, uint32_t worker, uint32_t first, uint32_t end) {
    std::vector<Stretch> stretches;
    for (uint32_t j = first; j < end;) {
        const ChartStretch stretch = StretchAt(chart, worker, j, end);
        stretches.push_back({stretch.first, stretch.end, stretch.look, std::string(stretch.label)});
        j = stretch.end;
    }
    return stretches;
}

bool operator==(const Stretch& a, const Stretch& b) {
    return a.first == b.first && a.end == b.end && a.look == b.look && a.label == b.label;
}

void PrintTo(const Stretch& s, std::ostream* out) {
    *out << "[" << s.first << "," << s.end << ") look " << static_cast<int>(s.look) << " '" << s.label << "'";
}

}  // namespace

TEST(ChartCells, RowsReadAsStretchesOfOneLookAndLabel) {
    using enum CellLook;
    const DayChart chart = Chart();
    const struct {
        uint32_t worker, first, end;
        std::vector<Stretch> expected;
    } cases[] = {
        // The hours before the shift carry no label; a task in the short slot stands apart.
        {0, 0, 5, {{0, 1, kOutsideHours, ""}, {1, 3, kTask, "A"}, {3, 4, kTask, "A"}, {4, 5, kTask, "A"}}},
        // A break is labelled with its own text, each text a stretch of its own, short slot or not.
        {1, 0, 5, {{0, 1, kTask, "A"}, {1, 3, kOnBreak, "休"}, {3, 4, kOnBreak, "会議"}, {4, 5, kTask, "B"}}},
        {2, 0, 5, {{0, 2, kTask, "B"}, {2, 4, kIdle, ""}, {4, 5, kOutsideHours, ""}}},
        // A worker off for the day is outside the hours throughout.
        {3, 0, 5, {{0, 5, kOutsideHours, ""}}},
        // A stretch ends where the span asked for ends.
        {1, 2, 3, {{2, 3, kOnBreak, "休"}}},
        {2, 1, 3, {{1, 2, kTask, "B"}, {2, 3, kIdle, ""}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Stretches(chart, c.worker, c.first, c.end), c.expected) << "w" << c.worker << " from " << c.first;
}

TEST(ChartCells, TipsNameTheWorkerTheSlotAndWhatTheCellHolds) {
    const DayChart chart = Chart();
    const struct {
        uint32_t worker, slot;
        std::string tip;
    } cases[] = {
        {0, 0, "w0　9:00　勤務外（遅番）"},
        {0, 1, "w0　9:30　A"},
        {1, 1, "w1　9:30　休憩（休）"},
        {1, 3, "w1　10:30　休憩（会議）"},
        {2, 2, "w2　10:00　空き"},
        {2, 4, "w2　11:00　勤務外（早退）"},
        {3, 2, "w3　10:00　勤務外（x）"},
        {4, 0, ""},
        {0, 5, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CellTip(chart, c.worker, c.slot), c.tip) << c.worker << "," << c.slot;
}

TEST(ChartCells, TheOpenPositionsOfEachSlotInTaskOrder) {
    DayChart chart = Chart();
    ASSERT_EQ(OpenTasks(chart, 3).size(), 2u);
    EXPECT_EQ(OpenTasks(chart, 3)[0].task, 0);
    EXPECT_EQ(OpenTasks(chart, 3)[0].positions, 2);
    EXPECT_EQ(OpenTasks(chart, 3)[1].task, 1);
    EXPECT_TRUE(OpenTasks(chart, 0).empty());
    EXPECT_EQ(OpenLines(chart), 2u);
    EXPECT_EQ(OpenTaskText(chart, OpenTasks(chart, 3)[1]), "B 1");
    EXPECT_EQ(OpenTaskInitial(chart, OpenTasks(chart, 3)[1]), "B1");
    // The first character whole, of one byte or two.
    chart.tasks = {"調理", "Bake", "ソース"};
    EXPECT_EQ(OpenTaskInitial(chart, {0, 3}), "調3");
    EXPECT_EQ(OpenTaskInitial(chart, {1, 12}), "B12");
    EXPECT_EQ(OpenTaskInitial(chart, {2, 1}), "ソ1");
    chart.tasks = {"A", "B"};
    EXPECT_EQ(OpenTip(chart, 3), "欠員　10:30　A 2・B 1");
    EXPECT_EQ(OpenTip(chart, 2), "");
    EXPECT_EQ(OpenTip(chart, 9), "");
    // A task with none open takes no line.
    chart.open[3] = {0, 3};
    EXPECT_EQ(OpenLines(chart), 1u);
    EXPECT_EQ(OpenTip(chart, 3), "欠員　10:30　B 3");
    chart.open.clear();
    EXPECT_EQ(OpenLines(chart), 0u);
}
