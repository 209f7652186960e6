/*
 * Runs small aptitude, timeline and break tables through RunTables and compares the plan and its
 * result table with outcomes worked out by hand. A run either stops with a message and an empty
 * result, or has a null message and a grid with one row per ticked time slot and one column per
 * ticked worker. Slots short of staff show up twice, as marks in the grid and as row indexes in
 * shortRows. Several tests share one example day of three workers, two tasks and two slots; the
 * others build smaller tables for a single edge case.
 */
#include "engine/plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tests/tables.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Result cells are compared byte for byte, so the marks are spelled as escapes that do not depend
// on the encoding of this source file.
const std::string kShort = "\x90\x6c\x90\x94\x95\x73\x91\xab";  // 人数不足 in code page 932
const std::string kBreak = "\x8b\x78\x8c\x65";                  // 休憩

// The first three messages report tables of different shape: workers in aptitude against breaks,
// tasks in aptitude against timeline, rows in breaks against timeline. The last two report that no
// worker or no time slot is ticked.
const std::string kWorkersMismatch = "技能表の名簿行数と、休憩表の名簿列数が一致しません。";
const std::string kTasksMismatch = "技能表の工程数と、タイムラインの工程数が一致しません。";
const std::string kSlotsMismatch = "休憩表の行数と、タイムラインの行数が一致しません。";
const std::string kNoWorkerTicked = "技能表にチェックが付いていません。";
const std::string kNoSlotTicked = "タイムラインにチェックが付いていません。";

// A level of 2 is enough to do a task and 1 is not, so p1 can do A only, p3 can do B only, and p2
// can do both.
Table ExampleAptitude() {
    return MakeTable({"name", "A", "B"}, {{"p1", "3", "0"}, {"p2", "2", "4"}, {"p3", "1", "2"}});
}

Table ExampleTimeline() {
    return MakeTable({"time", "A", "B"}, {{"9:00", "1", "1"}, {"10:00", "2", "0"}});
}

// The break takes p2 away at 10:00, when two people are needed for A. That leaves p1 as the one
// able worker, which makes the slot short.
Table ExampleBreaks() {
    return MakeTable({"time", "p1", "p2", "p3"}, {{"9:00", "", "", ""}, {"10:00", "", "x", ""}});
}

// A null message means success. It is replaced by a visible word because building a std::string
// from a null pointer is undefined, and a test expecting an error then fails with readable output.
std::string MessageOf(const TablesRun& run) {
    return run.plan.message ? run.plan.message : "<result>";
}

}  // namespace

// At 9:00 p1 on A and p2 on B total 3 + 4 = 7, more than p1 with p3 (5) or p2 with p3 (4), so p3
// stays blank.
TEST(PlanDay, WholeRunGivesTheResultTable) {
    const TablesRun out = RunTables(ExampleAptitude(), {1, 1, 1}, ExampleTimeline(), {1, 1}, ExampleBreaks());
    ASSERT_EQ(out.plan.message, nullptr);
    EXPECT_EQ(out.result.header, (Names{"", "p1", "p2", "p3"}));
    // A short slot is not partly staffed: p1 could do A at 10:00, yet both free workers get the
    // short mark, while p2 keeps the break mark.
    EXPECT_EQ(GridOf(out.result.cells), (Rows{{"9:00", "A", "B", ""}, {"10:00", kShort, kBreak, kShort}}));
    EXPECT_EQ(out.plan.shortRows, (std::vector<uint32_t>{1}));
}

TEST(PlanDay, RebuildsTheMainWindowMatricesFromTheTickedRows) {
    const TablesRun out = RunTables(ExampleAptitude(), {1, 0, 1}, ExampleTimeline(), {0, 1}, ExampleBreaks());
    ASSERT_EQ(out.plan.message, nullptr);
    // Asserted before the matrices are read, since a run that stops early can leave them unbuilt.
    ASSERT_TRUE(out.plan.levelsBuilt && out.plan.requiredBuilt);
    const IntMatrix& levels = out.plan.levels;
    const IntMatrix& required = out.plan.required;
    ASSERT_EQ(levels.Rows(), 2u);
    ASSERT_EQ(levels.Columns(), 2u);
    // The rows are p1 and p3 with their levels as entered; the 1 of p3 for A is kept although it
    // is too low for staffing.
    EXPECT_EQ((std::vector<int32_t>{levels.At(0, 0), levels.At(0, 1), levels.At(1, 0), levels.At(1, 1)}),
              (std::vector<int32_t>{3, 0, 1, 2}));
    ASSERT_EQ(required.Rows(), 1u);
    ASSERT_EQ(required.Columns(), 2u);
    EXPECT_EQ(required.At(0, 0), 2);
    EXPECT_EQ(required.At(0, 1), 0);
}

TEST(PlanDay, ChecksComeInOrderAndOnlyTheFirstFailureIsReported) {
    const Table aptitude = ExampleAptitude();
    const Table timeline = ExampleTimeline();
    const Table breaks = ExampleBreaks();
    // Its first column is taken for the labels, which leaves two worker columns against three
    // aptitude rows.
    const Table noLabelColumn = MakeTable({"p1", "p2", "p3"}, {{"", "", ""}, {"", "", ""}});
    const Table oneTask = MakeTable({"time", "A"}, {{"9:00", "1"}, {"10:00", "1"}});
    const Table oneBreakRow = MakeTable({"time", "p1", "p2", "p3"}, {{"9:00", "", "", ""}});
    // The tables are held by reference. The one built inside the second case lives as long as the
    // array, because brace initialisation of an aggregate extends the life of a temporary bound to
    // its member.
    struct Case {
        const char* what;
        const Table& aptitude;
        std::vector<char> aptitudeTicks;
        const Table& timeline;
        std::vector<char> timelineTicks;
        const Table& breaks;
        const std::string& expected;
    };
    // The cases follow the order of the checks: workers, tasks, time slots, worker ticks, slot
    // ticks. Where several would fail, the expected message belongs to the earliest.
    const Case cases[] = {
        {"break table without label column", aptitude, {1, 1, 1}, timeline, {1, 1}, noLabelColumn, kWorkersMismatch},
        {"all three disagree", aptitude, {1, 1, 1}, oneTask, {1, 1}, MakeTable({"time"}, {{"9:00"}}), kWorkersMismatch},
        {"tasks and time slots disagree", aptitude, {1, 1, 1}, oneTask, {1, 1}, oneBreakRow, kTasksMismatch},
        {"time slots disagree", aptitude, {1, 1, 1}, timeline, {1, 1}, oneBreakRow, kSlotsMismatch},
        {"nothing ticked at all", aptitude, {0, 0, 0}, timeline, {0, 0}, breaks, kNoWorkerTicked},
        {"missing ticks count as unticked", aptitude, {}, timeline, {1, 1}, breaks, kNoWorkerTicked},
        {"no time slot ticked", aptitude, {0, 1, 0}, timeline, {0, 0}, breaks, kNoSlotTicked},
    };
    for (const Case& c : cases) {
        const TablesRun out = RunTables(c.aptitude, c.aptitudeTicks, c.timeline, c.timelineTicks, c.breaks);
        EXPECT_EQ(MessageOf(out), c.expected) << c.what;
        EXPECT_TRUE(out.result.header.empty()) << c.what;
        EXPECT_EQ(out.result.cells.Rows(), 0u) << c.what;
        EXPECT_TRUE(out.plan.shortRows.empty()) << c.what;
    }
}

TEST(PlanDay, AStopBeforeTheWorkersAreTakenLeavesBothMatricesAlone) {
    const Table aptitude = ExampleAptitude();
    const Table timeline = ExampleTimeline();
    const Table noLabelColumn = MakeTable({"p1", "p2", "p3"}, {{"", "", ""}, {"", "", ""}});
    const Table breaks = ExampleBreaks();
    // Reaches the early stop in two ways: a break table of the wrong shape with everyone ticked,
    // then matching shapes with nobody ticked.
    for (const bool shapeFailure : {true, false}) {
        const TablesRun out =
            RunTables(aptitude, shapeFailure ? std::vector<char>{1, 1, 1} : std::vector<char>{0, 0, 0}, timeline,
                      {1, 1}, shapeFailure ? noLabelColumn : breaks);
        ASSERT_NE(out.plan.message, nullptr);
        EXPECT_FALSE(out.plan.levelsBuilt);
        EXPECT_FALSE(out.plan.requiredBuilt);
    }
}

TEST(PlanDay, AStopAtTheTimelineTicksHasRebuiltOnlyTheAptitudeMatrix) {
    const TablesRun out = RunTables(ExampleAptitude(), {0, 1, 0}, ExampleTimeline(), {0, 0}, ExampleBreaks());
    EXPECT_EQ(MessageOf(out), kNoSlotTicked);
    ASSERT_TRUE(out.plan.levelsBuilt);
    ASSERT_EQ(out.plan.levels.Rows(), 1u);
    // Level 4 for B belongs to p2, which shows that the single row comes from the ticked worker
    // and not from the first one in the table.
    EXPECT_EQ(out.plan.levels.At(0, 1), 4);
    EXPECT_FALSE(out.plan.requiredBuilt);
}

// Header names are not checked against the aptitude rows, just the number of columns. The mark of
// p2 sits in the middle column either way, so the 10:00 row reads as in the whole run.
TEST(PlanDay, ABreakColumnWithTheWrongWorkerOrderStillPasses) {
    Table breaks = ExampleBreaks();
    breaks.header = {"time", "p3", "p2", "p1"};
    const TablesRun out = RunTables(ExampleAptitude(), {1, 1, 1}, ExampleTimeline(), {1, 1}, breaks);
    ASSERT_EQ(out.plan.message, nullptr);
    EXPECT_EQ(GridOf(out.result.cells)[1], (Names{"10:00", kShort, kBreak, kShort}));
}

TEST(PlanDay, UntickedWorkersAndTimeSlotsLeaveTheResult) {
    // Without p1, p2 and p3 share 9:00; p2 keeps its own break column at 10:00.
    const TablesRun noP1 = RunTables(ExampleAptitude(), {0, 1, 1}, ExampleTimeline(), {1, 1}, ExampleBreaks());
    ASSERT_EQ(noP1.plan.message, nullptr);
    EXPECT_EQ(noP1.result.header, (Names{"", "p2", "p3"}));
    // p2 is better at B but moves to A, since p3 has level 1 there and the slot could not be
    // filled otherwise.
    EXPECT_EQ(GridOf(noP1.result.cells), (Rows{{"9:00", "A", "B"}, {"10:00", kBreak, kShort}}));
    EXPECT_EQ(noP1.plan.shortRows, (std::vector<uint32_t>{1}));

    const TablesRun late = RunTables(ExampleAptitude(), {1, 1, 1}, ExampleTimeline(), {0, 1}, ExampleBreaks());
    ASSERT_EQ(late.plan.message, nullptr);
    EXPECT_EQ(GridOf(late.result.cells), (Rows{{"10:00", kShort, kBreak, kShort}}));
    // Short rows are counted among the ticked slots: 10:00 is row 1 of the timeline but row 0
    // here.
    EXPECT_EQ(late.plan.shortRows, (std::vector<uint32_t>{0}));
}

// With one worker and one task, a mark that counts as a break always makes the slot short, so each
// case shows in both the grid and shortRows. Even a space or a zero is a break.
TEST(PlanDay, OnlyAnEmptyBreakCellMeansFree) {
    const Table aptitude = MakeTable({"name", "A"}, {{"p1", "3"}});
    const Table timeline = MakeTable({"time", "A"}, {{"9:00", "1"}});
    struct Case {
        std::string mark;
        Rows expected;
        std::vector<uint32_t> failed;
    };
    const Case cases[] = {
        {"", {{"9:00", "A"}}, {}},      {"0", {{"9:00", kBreak}}, {0}}, {"-", {{"9:00", kBreak}}, {0}},
        {" ", {{"9:00", kBreak}}, {0}}, {"x", {{"9:00", kBreak}}, {0}},
    };
    for (const Case& c : cases) {
        const Table breaks = MakeTable({"time", "p1"}, {{"9:00", c.mark}});
        const TablesRun out = RunTables(aptitude, {1}, timeline, {1}, breaks);
        ASSERT_EQ(out.plan.message, nullptr) << '"' << c.mark << '"';
        EXPECT_EQ(GridOf(out.result.cells), c.expected) << '"' << c.mark << '"';
        EXPECT_EQ(out.plan.shortRows, c.failed) << '"' << c.mark << '"';
    }
}

// Tables with a label column alone still match in shape, at zero tasks. Nothing is demanded, so
// free workers stay blank and no slot is short.
TEST(PlanDay, WithoutTasksOnlyBreaksAreMarked) {
    const Table aptitude = MakeTable({"name"}, {{"p1"}, {"p2"}});
    const Table timeline = MakeTable({"time"}, {{"9:00"}, {"10:00"}});
    const Table breaks = MakeTable({"time", "p1", "p2"}, {{"9:00", "", "x"}, {"10:00", "", ""}});
    const TablesRun out = RunTables(aptitude, {1, 1}, timeline, {1, 1}, breaks);
    ASSERT_EQ(out.plan.message, nullptr);
    EXPECT_EQ(GridOf(out.result.cells), (Rows{{"9:00", "", kBreak}, {"10:00", "", ""}}));
    EXPECT_TRUE(out.plan.shortRows.empty());
}

TEST(PlanDay, NothingToStaffLeavesTheRowEmptyAndTicked) {
    const Table aptitude = MakeTable({"name", "A", "B"}, {{"p1", "4", "4"}, {"p2", "4", "4"}});
    // A negative head count asks for nobody, just as zero does. Both workers could do either task,
    // so the blank cell of p1 comes from the missing demand.
    const Table timeline = MakeTable({"time", "A", "B"}, {{"9:00", "0", "-2"}});
    const Table breaks = MakeTable({"time", "p1", "p2"}, {{"9:00", "", "x"}});
    const TablesRun out = RunTables(aptitude, {1, 1}, timeline, {1}, breaks);
    ASSERT_EQ(out.plan.message, nullptr);
    EXPECT_EQ(GridOf(out.result.cells), (Rows{{"9:00", "", kBreak}}));
    EXPECT_TRUE(out.plan.shortRows.empty());
}

TEST(PlanDay, TaskNamesComeFromTheAptitudeHeader) {
    const Table aptitude = MakeTable({"name", "", "B"}, {{"p1", "3", "0"}, {"p2", "0", "2"}});
    const Table timeline = MakeTable({"time", "X", "Y"}, {{"9:00", "1", "1"}});
    const Table breaks = MakeTable({"time", "p1", "p2"}, {{"9:00", "", ""}});
    const TablesRun out = RunTables(aptitude, {1, 1}, timeline, {1}, breaks);
    ASSERT_EQ(out.plan.message, nullptr);
    // The blank cell is an assignment: p1 does the first task, whose name in the aptitude header
    // is empty. The timeline names X and Y do not appear.
    EXPECT_EQ(GridOf(out.result.cells), (Rows{{"9:00", "", "B"}}));
}

TEST(PlanDay, CellsAreReadAsLeadingNumbers) {
    // " 3" and "3人" are 3, "2.9" is 2 and "x" is 0, so p2 can do A only and p1 takes B.
    const Table aptitude = MakeTable({"name", "A", "B"}, {{"p1", " 3", "3人"}, {"p2", "2.9", "x"}});
    // Each count reads as 1, so both rows need one person for A and one for B.
    const Table timeline = MakeTable({"time", "A", "B"}, {{"9:00", "1", "+1"}, {"10:00", "1人", "1.5"}});
    const Table breaks = MakeTable({"time", "p1", "p2"}, {{"9:00", "", ""}, {"10:00", "", ""}});
    const TablesRun out = RunTables(aptitude, {1, 1}, timeline, {1, 1}, breaks);
    ASSERT_EQ(out.plan.message, nullptr);
    EXPECT_EQ(GridOf(out.result.cells), (Rows{{"9:00", "B", "A"}, {"10:00", "B", "A"}}));
}

// The shortage has to be noticed before a count is expanded into one entry per person, as two
// billion 32-bit entries would need about 8 GB. The second count does not even fit in 32 bits.
TEST(PlanDay, AHugeHeadCountIsShortOfStaffAtOnce) {
    const Table aptitude = MakeTable({"name", "A"}, {{"p1", "4"}, {"p2", "4"}});
    const Table timeline = MakeTable({"time", "A"}, {{"9:00", "2000000000"}, {"10:00", "99999999999"}});
    const Table breaks = MakeTable({"time", "p1", "p2"}, {{"9:00", "", "x"}, {"10:00", "", ""}});
    const TablesRun out = RunTables(aptitude, {1, 1}, timeline, {1, 1}, breaks);
    ASSERT_EQ(out.plan.message, nullptr);
    EXPECT_EQ(GridOf(out.result.cells), (Rows{{"9:00", kShort, kBreak}, {"10:00", kShort, kShort}}));
    EXPECT_EQ(out.plan.shortRows, (std::vector<uint32_t>{0, 1}));
}

// Two levels of 2147483647 add up to 4294967294, beyond a signed 32-bit sum, and the level of p2
// is itself too large for that type. Both workers must still count as able.
TEST(PlanDay, HugeLevelsStillStaffTheSlot) {
    const Table aptitude = MakeTable({"name", "A"}, {{"p1", "2147483647"}, {"p2", "99999999999"}});
    const Table timeline = MakeTable({"time", "A"}, {{"9:00", "2"}});
    const Table breaks = MakeTable({"time", "p1", "p2"}, {{"9:00", "", ""}});
    const TablesRun out = RunTables(aptitude, {1, 1}, timeline, {1}, breaks);
    ASSERT_EQ(out.plan.message, nullptr);
    EXPECT_EQ(GridOf(out.result.cells), (Rows{{"9:00", "A", "A"}}));
    EXPECT_TRUE(out.plan.shortRows.empty());
}
