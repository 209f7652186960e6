/*
 * Checks the table of short slots that is built from a finished plan. Small tables written in
 * place, or the sample files, go through RunTables, and the plan that comes out feeds both
 * BuildStaffingTable and StaffingColourCodes. The expected grids fix the row layout: the time, one
 * cell per worker, then the open positions. Slots staffed in full give no row.
 */
#include "engine/staffing_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/table_load.h"
#include "engine/cell_codes.h"
#include "engine/tests/tables.h"
#include "test_support/text_tables.h"

namespace {}  // namespace

// 10:00 of the worked example: A needs two, p1 takes one, p2 is on break, p3 (level 1) stays free.
TEST(StaffingTable, EachShortSlotAsAResultRowWithItsOpenPositions) {
    const Table aptitude = MakeTable({"name", "A", "B"}, {{"p1", "3", "0"}, {"p2", "2", "4"}, {"p3", "1", "2"}});
    // At 9:00 p1 can take A and p2 can take B, so that slot is full and only 10:00 reaches the
    // table.
    const Table timeline = MakeTable({"time", "A", "B"}, {{"9:00", "1", "1"}, {"10:00", "2", "0"}});
    const Table breaks = MakeTable({"time", "p1", "p2", "p3"}, {{"9:00", "", "", ""}, {"10:00", "", "x", ""}});
    const TablesRun out = RunTables(aptitude, {1, 1, 1}, timeline, {1, 1}, breaks);
    ASSERT_EQ(out.plan.message, nullptr);
    const Table table = BuildStaffingTable(out.plan);
    EXPECT_EQ(table.header, (Names{"時間帯", "p1", "p2", "p3", "欠員"}));
    EXPECT_EQ(GridOf(table.cells), (Grid{{"10:00", "A", "休憩", "", "A 1"}}));
    // The codes have the shape of the text cells, time and open positions included. The 0 under p1
    // is the index of task A, not an empty cell.
    EXPECT_EQ(IntGridOf(StaffingColourCodes(out.plan)),
              (std::vector<std::vector<int32_t>>{{CELL_SHORT, 0, CELL_BREAK, CELL_FREE, CELL_SHORT}}));
}

TEST(StaffingTable, OpenPositionsOfSeveralTasksAndManyOfOne) {
    const Table aptitude = MakeTable({"name", "発注", "レジ"}, {{"佐藤", "2", "0"}, {"鈴木", "0", "3"}});
    // Each worker can do just one of the tasks, so at 11:30 one position of each is filled: 100000
    // - 1 leaves 99999 and 3 - 1 leaves 2. At 12:00 the same two workers cover everything.
    const Table timeline = MakeTable({"time", "発注", "レジ"}, {{"11:30", "100000", "3"}, {"12:00", "1", "1"}});
    const Table breaks = MakeTable({"time", "佐藤", "鈴木"}, {{"11:30", "", ""}, {"12:00", "", ""}});
    const TablesRun out = RunTables(aptitude, {1, 1}, timeline, {1, 1}, breaks);
    const Table table = BuildStaffingTable(out.plan);
    EXPECT_EQ(GridOf(table.cells), (Grid{{"11:30", "発注", "レジ", "発注 99999・レジ 2"}}));
}

TEST(StaffingTable, ARunWithoutShortSlotsHasTheColumnsOnly) {
    const Table aptitude = MakeTable({"name", "A"}, {{"p1", "3"}});
    const Table timeline = MakeTable({"time", "A"}, {{"9:00", "1"}});
    const Table breaks = MakeTable({"time", "p1"}, {{"9:00", ""}});
    const TablesRun out = RunTables(aptitude, {1}, timeline, {1}, breaks);
    const Table table = BuildStaffingTable(out.plan);
    // The header comes from the workers and not from the short slots, so it is complete even with
    // no rows.
    EXPECT_EQ(table.header, (Names{"時間帯", "p1", "欠員"}));
    EXPECT_EQ(table.cells.Rows(), 0u);
    EXPECT_EQ(StaffingColourCodes(out.plan).Rows(), 0u);
}

// The samples' one short slot: four workers at lunch, 発注 left open.
TEST(StaffingTable, TheSampleDay) {
    Table aptitude, timeline, breaks;
    const std::string folder = KOLVANE_SAMPLES;
    ASSERT_EQ(LoadTable((folder + "/tekisei.csv").c_str(), aptitude), LoadStatus::kLoaded);
    ASSERT_EQ(LoadTable((folder + "/timeline.csv").c_str(), timeline), LoadStatus::kLoaded);
    ASSERT_EQ(LoadTable((folder + "/break.csv").c_str(), breaks), LoadStatus::kLoaded);
    // The flags go one per worker and one per time row, so 12 and 18 must match the sample files.
    // The expected row has 14 cells: the time, 12 workers and the open positions.
    const TablesRun out = RunTables(aptitude, std::vector<char>(12, 1), timeline, std::vector<char>(18, 1), breaks);
    const Table table = BuildStaffingTable(out.plan);
    EXPECT_EQ(GridOf(table.cells), (Grid{{"11:30", "休憩", "休憩", "休憩", "休憩", "", "レジ", "調理", "接客", "調理",
                                          "レジ", "品出し", "接客", "発注 1"}}));
}

// Every column has its text and colour, and exactly one stands for the worker positions.
TEST(StaffingColumns, EveryEntryIsComplete) {
    size_t workerColumns = 0;
    for (const StaffingColumn& column : StaffingColumns()) {
        EXPECT_NE(column.text, nullptr);
        EXPECT_NE(column.colour, nullptr);
        // A null heading marks the column that is repeated for the workers, whose headings are
        // their names.
        workerColumns += column.heading ? 0 : 1;
    }
    EXPECT_EQ(workerColumns, 1u);
}
