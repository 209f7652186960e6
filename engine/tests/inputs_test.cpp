/*
 * Checks the two steps that prepare the engine's input: CopyRows picks rows by index, and
 * ToIntMatrix turns text cells into numbers from a given column on. Some outputs start at a wrong
 * size, so the size checks also show that the calls resize them.
 */
#include "engine/inputs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/text_tables.h"

namespace {

std::string Text(const TextMatrix& m, uint32_t r, uint32_t c) {
    // The start text differs from an empty cell, so a read that fills nothing does not pass for
    // one.
    std::string s = "<outside>";
    m.GetAt(r, c, s);
    return s;
}

}  // namespace

TEST(CopyRows, CopiesTheListedRowsInListOrder) {
    const TextMatrix source = MatrixOf({{"a0", "a1"}, {"b0", "b1"}, {"c0", "c1"}});
    TextMatrix out;
    out.Resize(5, 5);
    // Index 2 is listed twice, so its row appears twice.
    CopyRows(source, {2, 0, 2}, out);
    ASSERT_EQ(out.Rows(), 3u);
    ASSERT_EQ(out.Columns(), 2u);
    EXPECT_EQ(Text(out, 0, 0), "c0");
    EXPECT_EQ(Text(out, 0, 1), "c1");
    EXPECT_EQ(Text(out, 1, 0), "a0");
    EXPECT_EQ(Text(out, 1, 1), "a1");
    EXPECT_EQ(Text(out, 2, 1), "c1");
}

TEST(CopyRows, AnEmptyListGivesNoRowsButKeepsTheWidth) {
    const TextMatrix source = MatrixOf({{"a0", "a1", "a2"}});
    TextMatrix out;
    CopyRows(source, {}, out);
    EXPECT_EQ(out.Rows(), 0u);
    EXPECT_EQ(out.Columns(), 3u);
}

TEST(ToIntMatrix, ConvertsFromTheStartColumnOn) {
    const TextMatrix source = MatrixOf({{"name", "3", " 2"}, {"x", "2.9", "-1"}});
    IntMatrix out;
    out.Resize(7, 7);
    ToIntMatrix(source, out, 1);
    ASSERT_EQ(out.Rows(), 2u);
    ASSERT_EQ(out.Columns(), 2u);
    int32_t v = 0;
    EXPECT_TRUE(out.GetAt(0, 0, v));
    EXPECT_EQ(v, 3);
    out.GetAt(0, 1, v);
    EXPECT_EQ(v, 2);
    out.GetAt(1, 0, v);
    EXPECT_EQ(v, 2);
    out.GetAt(1, 1, v);
    EXPECT_EQ(v, -1);
}

TEST(ToIntMatrix, StartColumnZeroConvertsEveryColumn) {
    const TextMatrix source = MatrixOf({{"0", "-3"}});
    IntMatrix out;
    ToIntMatrix(source, out, 0);
    ASSERT_EQ(out.Columns(), 2u);
    EXPECT_EQ(out.At(0, 0), 0);
    EXPECT_EQ(out.At(0, 1), -3);
}

TEST(ToIntMatrix, ASourceNarrowerThanTheStartColumnGivesNoColumns) {
    TextMatrix source;
    // Width 0 less start column 1 must come out as 0, not wrap round as an unsigned number.
    source.Resize(2, 0);
    IntMatrix out;
    ToIntMatrix(source, out, 1);
    EXPECT_EQ(out.Rows(), 2u);
    EXPECT_EQ(out.Columns(), 0u);
}
