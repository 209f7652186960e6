/*
 * Checks how workers' hours are read from an availability matrix with one row per time slot and
 * one column per worker. WorkerShifts gives each column its first and last available slot, or
 * marks it off when there is none; unavailable slots between those two are breaks, and slots
 * before or after them lie outside the hours. Most cases write a column as a string, turn it into
 * a matrix with ColumnOf and read the result back as letters through PresencesOf.
 */
#include "engine/shift.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cell_codes.h"

namespace {

// One worker's column written slot by slot: '.' available, 'x' unavailable.
IntMatrix ColumnOf(const std::string& marks) {
    IntMatrix column;
    column.Resize(static_cast<uint32_t>(marks.size()), 1);
    for (uint32_t j = 0; j < marks.size(); ++j)
        column.SetAt(j, 0, marks[j] == 'x' ? CELL_BREAK : 0);
    return column;
}

// The presences as letters: 'a' at work, 'b' on a break, 'o' outside the hours.
std::string PresencesOf(const WorkerShift& shift, const std::string& marks) {
    std::string letters;
    for (uint32_t j = 0; j < marks.size(); ++j) {
        // At is also told whether the slot is available; inside the hours that flag separates work
        // from a break.
        switch (shift.At(j, marks[j] != 'x')) {
            case Presence::kAtWork:
                letters += 'a';
                break;
            case Presence::kOnBreak:
                letters += 'b';
                break;
            case Presence::kOutsideHours:
                letters += 'o';
                break;
        }
    }
    return letters;
}

}  // namespace

TEST(WorkerShifts, ClassifyEachColumn) {
    // In x.x.xx.x the available slots are 1, 3 and 6, so the hours run from 1 to 6: slots 2, 4 and
    // 5 are breaks, slots 0 and 7 are outside.
    const struct {
        const char* what;
        const char* marks;
        bool off;
        uint32_t first, last;
        const char* presences;
    } cases[] = {
        {"no marks at all", "....", false, 0, 3, "aaaa"},
        {"marked first", "x...", false, 1, 3, "oaaa"},
        {"marked last", "...x", false, 0, 2, "aaao"},
        {"before and after the hours", "xx..xxx", false, 2, 3, "ooaaooo"},
        {"a break in the middle", "..x..", false, 0, 4, "aabaa"},
        {"a long break", ".xxx.", false, 0, 4, "abbba"},
        {"several breaks inside hours", "x.x.xx.x", false, 1, 6, "oababbao"},
        {"off all day", "xxxx", true, 0, 0, "oooo"},
        {"one slot of the day", ".", false, 0, 0, "a"},
        {"one unavailable slot", "x", true, 0, 0, "o"},
        {"one available slot", "xx.x", false, 2, 2, "ooao"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<WorkerShift> shifts = WorkerShifts(ColumnOf(c.marks));
        ASSERT_EQ(shifts.size(), 1u);
        EXPECT_EQ(shifts[0].off, c.off);
        // A worker who is off has no first or last slot, so those fields are left unchecked.
        if (!c.off) {
            EXPECT_EQ(shifts[0].first, c.first);
            EXPECT_EQ(shifts[0].last, c.last);
        }
        EXPECT_EQ(PresencesOf(shifts[0], c.marks), c.presences);
    }
}

// Every column is classified on its own, and every cell other than CELL_BREAK counts as available, so
// that the result's codes read as the availability does.
TEST(WorkerShifts, ColumnsAreApartAndOnlyBreakMarksCount) {
    IntMatrix marks;
    marks.Resize(3, 3);
    const int32_t cells[3][3] = {
        {CELL_BREAK, 0, CELL_BREAK}, {CELL_FREE, CELL_BREAK, CELL_BREAK}, {CELL_SHORT, 2, CELL_BREAK}};
    for (uint32_t j = 0; j < 3; ++j) {
        for (uint32_t w = 0; w < 3; ++w)
            marks.SetAt(j, w, cells[j][w]);
    }
    const std::vector<WorkerShift> shifts = WorkerShifts(marks);
    ASSERT_EQ(shifts.size(), 3u);
    EXPECT_FALSE(shifts[0].off);
    EXPECT_EQ(shifts[0].first, 1u);
    EXPECT_EQ(shifts[0].last, 2u);
    EXPECT_FALSE(shifts[1].off);
    EXPECT_EQ(shifts[1].first, 0u);
    EXPECT_EQ(shifts[1].last, 2u);
    // Slot 1 is a break for this worker, yet it lies within slots 0 to 2 and so is covered.
    EXPECT_TRUE(shifts[1].Covers(1));
    EXPECT_TRUE(shifts[2].off);
    EXPECT_FALSE(shifts[2].Covers(0));
}

TEST(WorkerShifts, AnEmptyDayHasOneOffShiftPerWorker) {
    IntMatrix marks;
    // With no rows but two columns, the number of shifts follows the columns.
    marks.Resize(0, 2);
    const std::vector<WorkerShift> shifts = WorkerShifts(marks);
    ASSERT_EQ(shifts.size(), 2u);
    EXPECT_TRUE(shifts[0].off);
    EXPECT_TRUE(shifts[1].off);
}
