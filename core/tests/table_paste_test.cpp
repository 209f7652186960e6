/*
 * Tests pasting rows of text into a table, copying rows out as tab-separated text, and converting
 * pasted text to code page 932. PlanPaste only works out a list of CellChange entries and a count
 * of the values that fall outside; the test applies the entries itself and compares the whole
 * grid.
 */
#include "core/table_paste.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support/text_tables.h"

namespace {

// A 3 x 3 table whose cells name their place.
TextMatrix SmallTable() {
    return MatrixOf(3, {{"a1", "b1", "c1"}, {"a2", "b2", "c2"}, {"a3", "b3", "c3"}});
}

struct PasteCase {
    const char* name;
    uint32_t row;
    uint32_t column;
    TsvRows rows;
    Grid after;
    size_t leftOut;
};

// Pasting 2 x 2 values at row 2, column 2 places only "p": "q" is past the right edge, "r" and "s"
// are below the bottom, so leftOut is 3. A short pasted row leaves the cells after it alone.
const PasteCase kPasteCases[] = {
    {"one cell", 1, 1, {{"x"}}, {{"a1", "b1", "c1"}, {"a2", "x", "c2"}, {"a3", "b3", "c3"}}, 0},
    {"a range in the middle",
     0,
     1,
     {{"p", "q"}, {"r", "s"}},
     {{"a1", "p", "q"}, {"a2", "r", "s"}, {"a3", "b3", "c3"}},
     0},
    {"over the right and bottom edges",
     2,
     2,
     {{"p", "q"}, {"r", "s"}},
     {{"a1", "b1", "c1"}, {"a2", "b2", "c2"}, {"a3", "b3", "p"}},
     3},
    {"rows of different lengths",
     0,
     0,
     {{"p"}, {"q", "r", "s", "t"}},
     {{"p", "b1", "c1"}, {"q", "r", "s"}, {"a3", "b3", "c3"}},
     1},
    {"wholly outside", 3, 0, {{"p", "q"}}, {{"a1", "b1", "c1"}, {"a2", "b2", "c2"}, {"a3", "b3", "c3"}}, 2},
};

}  // namespace

TEST(TablePaste, APlanChangesTheCellsInsideAndCountsTheOthers) {
    for (const PasteCase& c : kPasteCases) {
        TextMatrix cells = SmallTable();
        const PastePlan plan = PlanPaste(cells, c.row, c.column, c.rows);
        EXPECT_EQ(plan.leftOut, c.leftOut) << c.name;
        // Planning must not touch the table; only the loop below changes it.
        EXPECT_EQ(GridOf(cells), GridOf(SmallTable())) << c.name;
        for (const CellChange& change : plan.step) {
            EXPECT_EQ(change.before, std::string(SmallTable().At(change.row, change.column))) << c.name;
            cells.SetAt(change.row, change.column, change.after);
        }
        EXPECT_EQ(GridOf(cells), c.after) << c.name;
    }
}

TEST(TablePaste, RowsOfTheTableAreEveryColumnInOrder) {
    const TextMatrix cells = SmallTable();
    // The rows come out in the order of the list, not of the table.
    EXPECT_EQ(RowsOfTable(cells, {2, 0}), (TsvRows{{"a3", "b3", "c3"}, {"a1", "b1", "c1"}}));
    EXPECT_EQ(FormatTsv(RowsOfTable(cells, {1})), "a2\tb2\tc2\r\n");
}

TEST(TablePaste, TextWithoutACodePage932FormNamesTheFirstSuchCell) {
    // Row 1 holds two cells that cannot be converted, so the result also shows that the leftmost
    // is reported.
    TsvRows rows = {{"\xE8\xA1\xA8", "x"}, {"y", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}};
    PastedCell refused;
    EXPECT_FALSE(ToCp932(rows, refused));
    EXPECT_EQ(refused.row, 1u);
    EXPECT_EQ(refused.column, 1u);
    TsvRows good = {{"\xE8\xA1\xA8", "x"}};
    ASSERT_TRUE(ToCp932(good, refused));
    // ToCp932 converts in place, so the rows passed in now hold the new bytes.
    EXPECT_EQ(good, (TsvRows{{"表", "x"}}));
}
