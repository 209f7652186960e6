/*
 * Checks how choices leave rows out of a table and how ticks turn into row numbers. TickRows takes
 * a table and choices made by ByRow or ByName, and fills one tick per row, 1 for kept and 0 for
 * left out. A choice that fits no row, or a name that fits several, makes it return false with a
 * message.
 */
#include "cli/plan_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/text_encoding.h"

namespace {

using Ticks = std::vector<char>;

// Column 0 holds the names; a CP932 name, a digit name and a repeated name.
TextMatrix Workers() {
    const char* names[] = {"山田", "12", "p3", "p3", "表"};
    TextMatrix cells;
    cells.Resize(5, 2);
    for (uint32_t r = 0; r < 5; ++r) {
        cells.SetAt(r, 0, names[r]);
        cells.SetAt(r, 1, "2");
    }
    return cells;
}

// Row 0 marks a choice by name, as row numbers count from one. An empty name is still looked up as
// a name.
RowChoice ByName(const std::string& utf8) {
    return RowChoice{0, utf8};
}

RowChoice ByRow(uint32_t row) {
    return RowChoice{row, ""};
}

TEST(PlanSelection, EveryRowCountsUnlessLeftOut) {
    Ticks ticks;
    std::string error;
    ASSERT_TRUE(TickRows(Workers(), {}, "--skip-worker-row", ticks, error));
    EXPECT_EQ(ticks, (Ticks{1, 1, 1, 1, 1}));
}

TEST(PlanSelection, LeavesOutByRowNumberCountedFromOneAndByName) {
    struct Case {
        std::vector<RowChoice> skipped;
        Ticks ticks;
    };
    // The table holds code page 932 and a choice holds UTF-8, so the Japanese names are converted
    // before they are compared.
    const Case cases[] = {
        {{ByRow(1)}, {0, 1, 1, 1, 1}},
        {{ByRow(5)}, {1, 1, 1, 1, 0}},
        {{ByName(Cp932ToUtf8("山田"))}, {0, 1, 1, 1, 1}},
        {{ByName("12")}, {1, 0, 1, 1, 1}},               // a digit string as a name
        {{ByName(Cp932ToUtf8("表"))}, {1, 1, 1, 1, 0}},  // trail byte 0x5C
        {{ByRow(3), ByRow(4)}, {1, 1, 0, 0, 1}},         // a repeated name by its rows
        {{ByRow(2), ByName("12")}, {1, 0, 1, 1, 1}},     // twice the same row
    };
    for (const Case& c : cases) {
        Ticks ticks;
        std::string error;
        ASSERT_TRUE(TickRows(Workers(), c.skipped, "--skip-worker-row", ticks, error)) << error;
        EXPECT_EQ(ticks, c.ticks);
    }
}

TEST(PlanSelection, ChoicesThatNameNoSingleRowAreRefused) {
    struct Case {
        RowChoice choice;
        std::string inMessage;
    };
    const Case cases[] = {
        {ByName("nobody"), "not in the table"},
        {ByName(""), "not in the table"},
        {ByName("\xF0\x9F\x98\x80"), "outside code page 932"},
        {ByName("p3"), "several rows; give the row number with --skip-worker-row"},
        {ByRow(6), "no such row"},
        {ByName(" p3"), "not in the table"},  // matched exactly, blanks included
    };
    for (const Case& c : cases) {
        Ticks ticks;
        std::string error;
        EXPECT_FALSE(TickRows(Workers(), {c.choice}, "--skip-worker-row", ticks, error)) << c.choice.name;
        EXPECT_NE(error.find(c.inMessage), std::string::npos) << error;
    }
}

TEST(PlanSelection, TickedRowNumbersCountFromOne) {
    // Ticks at indexes 1, 2 and 4 give the rows 2, 3 and 5.
    EXPECT_EQ(TickedRowNumbers({0, 1, 1, 0, 1}), (std::vector<uint32_t>{2, 3, 5}));
    EXPECT_TRUE(TickedRowNumbers({0, 0}).empty());
}

}  // namespace
