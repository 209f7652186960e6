#include "core/matrix.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

TEST(Matrix, NewMatrixIsEmptyAndRefusesEveryAccess) {
    TextMatrix m;
    EXPECT_EQ(m.Rows(), 0u);
    EXPECT_EQ(m.Columns(), 0u);
    std::string value = "kept";
    EXPECT_FALSE(m.SetAt(0, 0, "x"));
    EXPECT_FALSE(m.GetAt(0, 0, value));
    EXPECT_EQ(value, "kept");
}

TEST(Matrix, ZeroSidedShapesKeepTheirCountsButHaveNoCells) {
    struct Case {
        uint32_t rows, columns;
    };
    for (const Case c : {Case{0, 5}, Case{5, 0}}) {
        IntMatrix m;
        m.Resize(c.rows, c.columns);
        EXPECT_EQ(m.Rows(), c.rows);
        EXPECT_EQ(m.Columns(), c.columns);
        int32_t value = 7;
        EXPECT_FALSE(m.SetAt(0, 0, 1));
        EXPECT_FALSE(m.GetAt(0, 0, value));
        EXPECT_EQ(value, 7);
    }
}

TEST(Matrix, ResizeToTheSameShapeEmptiesEveryCell) {
    TextMatrix m;
    m.Resize(2, 3);
    ASSERT_TRUE(m.SetAt(1, 2, "\x95\x5c"));  // a CP932 character with a backslash trail byte
    m.Resize(2, 3);
    std::string value = "x";
    ASSERT_TRUE(m.GetAt(1, 2, value));
    EXPECT_EQ(value, "");
}

TEST(Matrix, AccessIsBoundsTestedOnEachAxis) {
    IntMatrix m;
    m.Resize(2, 3);
    EXPECT_TRUE(m.SetAt(1, 2, 42));
    EXPECT_FALSE(m.SetAt(2, 0, 1));
    EXPECT_FALSE(m.SetAt(0, 3, 1));
    EXPECT_FALSE(m.SetAt(static_cast<uint32_t>(-1), 0, 1));
    EXPECT_FALSE(m.SetAt(0, static_cast<uint32_t>(-1), 1));
    int32_t value = 0;
    EXPECT_TRUE(m.GetAt(1, 2, value));
    EXPECT_EQ(value, 42);
}

TEST(Matrix, ReadingPastTheShapeKeepsTheLastValueRead) {
    TextMatrix m;
    m.Resize(1, 2);
    m.SetAt(0, 0, "first");
    std::string value;
    m.GetAt(0, 0, value);
    m.GetAt(0, 2, value);
    EXPECT_EQ(value, "first");
}

TEST(Matrix, ClearReleasesTheShape) {
    TextMatrix m;
    m.Resize(3, 4);
    m.Clear();
    EXPECT_EQ(m.Rows(), 0u);
    EXPECT_EQ(m.Columns(), 0u);
    EXPECT_FALSE(m.SetAt(0, 0, "x"));
}

TEST(Matrix, CopyIsIndependentOfItsSource) {
    IntMatrix source;
    source.Resize(2, 2);
    for (uint32_t r = 0; r < 2; ++r)
        for (uint32_t c = 0; c < 2; ++c)
            source.SetAt(r, c, static_cast<int32_t>(r * 10 + c));
    IntMatrix copy(source);
    copy.SetAt(1, 1, -5);
    int32_t value = 0;
    source.GetAt(1, 1, value);
    EXPECT_EQ(value, 11);
    copy.GetAt(1, 0, value);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(copy.Rows(), 2u);
    EXPECT_EQ(copy.Columns(), 2u);
}

TEST(Matrix, ShapesBeyondThirtyTwoBitsFailAsOutOfMemoryAndLeaveTheMatrixEmpty) {
    struct Case {
        uint32_t rows, columns;
    };
    // The first overflows the cell count, the second only the byte size of string cells.
    for (const Case c : {Case{65536, 65536}, Case{1u << 16, 1u << 12}}) {
        TextMatrix m;
        m.Resize(2, 2);
        EXPECT_THROW(m.Resize(c.rows, c.columns), std::bad_alloc);
        EXPECT_EQ(m.Rows(), 0u);
        EXPECT_EQ(m.Columns(), 0u);
    }
}
