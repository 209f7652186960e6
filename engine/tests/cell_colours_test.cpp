/*
 * Checks the colours of result cells at three levels: the task colours against each other and the
 * cues, the colour given for a cell code, and the codes a small solved plan yields for its grid.
 */
#include "engine/cell_colours.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/cell_codes.h"
#include "engine/plan.h"
#include "engine/tests/tables.h"

namespace {

// Sums the differences of the three channels: colours 20, 10 and 15 apart have distance 45, enough
// for a limit of 40 but not for 60.
int Distance(const Rgb& a, const Rgb& b) {
    return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
}

// Black text must stay readable: every channel light.
bool IsPale(const Rgb& colour) {
    return colour.red >= 0x98 && colour.green >= 0x98 && colour.blue >= 0x98;
}

}  // namespace

TEST(TaskColour, EachOfManyTasksHasAPaleColourOfItsOwnFarFromTheCues) {
    constexpr int32_t kTasks = 64;
    for (int32_t a = 0; a < kTasks; ++a) {
        SCOPED_TRACE(a);
        const Rgb colour = TaskColour(a);
        // Asking twice must give the same colour, so a task keeps its colour from cell to cell.
        EXPECT_EQ(colour, TaskColour(a));
        EXPECT_TRUE(IsPale(colour));
        EXPECT_GT(Distance(colour, kShortColour), 60);
        EXPECT_GT(Distance(colour, kBreakColour), 40);
        // Comparing with earlier tasks only still covers each pair once.
        for (int32_t b = 0; b < a; ++b)
            EXPECT_NE(colour, TaskColour(b)) << b;
    }
}

TEST(TaskColour, NeighbouringTasksAreEasyToTellApart) {
    for (int32_t t = 0; t + 1 < 30; ++t)
        EXPECT_GT(Distance(TaskColour(t), TaskColour(t + 1)), 40) << t;
}

TEST(CodeColour, EachCodeHasItsCue) {
    EXPECT_EQ(CodeColour(CELL_FREE), std::nullopt);
    EXPECT_EQ(CodeColour(CELL_SHORT), kShortColour);
    EXPECT_EQ(CodeColour(CELL_BREAK), kBreakColour);
    EXPECT_EQ(CodeColour(0), TaskColour(0));
    EXPECT_EQ(CodeColour(7), TaskColour(7));
    // A negative code without a cue gets no colour instead of being taken for a task.
    EXPECT_EQ(CodeColour(-9), std::nullopt);
}

// The worked example: 9:00 staffed (p1 A, p2 B, p3 free), 10:00 short with p2 on break.
TEST(ResultColourCodes, ShortRowsAndTheirLabelsAreShortBreaksStayBreaks) {
    const Table aptitude = MakeTable({"name", "A", "B"}, {{"p1", "3", "0"}, {"p2", "2", "4"}, {"p3", "1", "2"}});
    // 10:00 needs two workers on A, but p2 is away and p3's level of 1 is too low, which leaves
    // only p1.
    const Table timeline = MakeTable({"time", "A", "B"}, {{"9:00", "1", "1"}, {"10:00", "2", "0"}});
    const Table breaks = MakeTable({"time", "p1", "p2", "p3"}, {{"9:00", "", "", ""}, {"10:00", "", "x", ""}});
    const TablesRun out = RunTables(aptitude, {1, 1, 1}, timeline, {1, 1}, breaks);
    ASSERT_EQ(out.plan.message, nullptr);
    // Column 0 is the time label, so worker p1 is column 1. In the short row p1 and p3 turn short,
    // while p2 keeps its break.
    EXPECT_EQ(IntGridOf(ResultColourCodes(out.plan)), (std::vector<std::vector<int32_t>>{
                                                          {CELL_FREE, 0, 1, CELL_FREE},
                                                          {CELL_SHORT, CELL_SHORT, CELL_BREAK, CELL_SHORT},
                                                      }));
}
