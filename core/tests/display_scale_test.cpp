#include "core/display_scale.h"

#include <gtest/gtest.h>

namespace {

struct ScaleCase {
    int pixels;
    int dpi;
    int expected;
};

class ScaledToDpiTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaledToDpiTest, ScalesToTheNearestPixel) {
    const ScaleCase& c = GetParam();
    EXPECT_EQ(ScaledToDpi(c.pixels, c.dpi), c.expected) << c.pixels << " px at " << c.dpi << " dpi";
}

INSTANTIATE_TEST_SUITE_P(Scales,
                         ScaledToDpiTest,
                         testing::Values(ScaleCase{160, 96, 160},
                                         ScaleCase{160, 120, 200},
                                         ScaleCase{160, 144, 240},
                                         ScaleCase{160, 192, 320},
                                         ScaleCase{10, 120, 13},
                                         ScaleCase{9, 120, 11},
                                         ScaleCase{1, 144, 2},
                                         ScaleCase{3, 120, 4},
                                         ScaleCase{0, 192, 0},
                                         ScaleCase{-4, 144, -6},
                                         ScaleCase{-3, 120, -4},
                                         ScaleCase{44, 72, 33},
                                         ScaleCase{2'000'000'000, 96, 2'000'000'000},
                                         ScaleCase{160, 0, 160},
                                         ScaleCase{160, -96, 160}));

TEST(Rescaled, GoesBackAndForthBetweenTwoScales) {
    EXPECT_EQ(Rescaled(240, 144, 96), 160);
    EXPECT_EQ(Rescaled(160, 96, 192), 320);
    EXPECT_EQ(Rescaled(320, 192, 120), 200);
    EXPECT_EQ(Rescaled(75, 120, 144), 90);
    EXPECT_EQ(Rescaled(100, 0, 144), 100);
    // Large widths do not overflow on the way.
    EXPECT_EQ(Rescaled(1'000'000'000, 96, 192), 2'000'000'000);
}

TEST(ColumnWidthForText, KeepsTheGivenWidthWhereTheTextFits) {
    EXPECT_EQ(ColumnWidthForText(60, 30, 12), 60);
    EXPECT_EQ(ColumnWidthForText(60, 48, 12), 60);
    EXPECT_EQ(ColumnWidthForText(60, 49, 12), 61);
    EXPECT_EQ(ColumnWidthForText(40, 66, 12), 78);
    EXPECT_EQ(ColumnWidthForText(0, 0, 12), 12);
}

TEST(LastColumnWidth, TakesTheRestOfTheListUnlessItsTextNeedsMore) {
    EXPECT_EQ(LastColumnWidth(160, 100, 20, 12), 60);
    EXPECT_EQ(LastColumnWidth(160, 100, 90, 12), 102);
    // A list narrower than its other columns still shows the text.
    EXPECT_EQ(LastColumnWidth(80, 100, 10, 12), 22);
}

}  // namespace
