/*
 * Pins down pixel scaling between DPI values, the width a column needs for its text, and the
 * choice of which texts to measure. The scaling and width tests compare exact integers, so they
 * fix the rounding and the results for an unusable DPI. The selection tests fix the order only
 * when nothing has to be left out; past the limit they compare sorted copies or look just at
 * count, lengths and the one longest text.
 */
#include "core/display_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// The pixels are multiplied by dpi / 96 and rounded: at 120, 10 comes to 12.5 and gives 13, 9
// comes to 11.25 and gives 11, and -3 comes to -3.75 and gives -4. A DPI of 0 or less leaves the
// value as it is. The product 2,000,000,000 * 96 does not fit in 32 bits, though the result does.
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

// The value is multiplied by the last argument and divided by the middle one: 75 * 144 / 120 = 90.
// A middle argument of 0 returns the value unchanged.
TEST(Rescaled, GoesBackAndForthBetweenTwoScales) {
    EXPECT_EQ(Rescaled(240, 144, 96), 160);
    EXPECT_EQ(Rescaled(160, 96, 192), 320);
    EXPECT_EQ(Rescaled(320, 192, 120), 200);
    EXPECT_EQ(Rescaled(75, 120, 144), 90);
    EXPECT_EQ(Rescaled(100, 0, 144), 100);
    // Large widths do not overflow on the way.
    EXPECT_EQ(Rescaled(1'000'000'000, 96, 192), 2'000'000'000);
}

// The width is the larger of the given one and the text plus its padding: 48 + 12 = 60 just fits,
// 49 + 12 widens the column to 61.
TEST(ColumnWidthForText, KeepsTheGivenWidthWhereTheTextFits) {
    EXPECT_EQ(ColumnWidthForText(60, 30, 12), 60);
    EXPECT_EQ(ColumnWidthForText(60, 48, 12), 60);
    EXPECT_EQ(ColumnWidthForText(60, 49, 12), 61);
    EXPECT_EQ(ColumnWidthForText(40, 66, 12), 78);
    EXPECT_EQ(ColumnWidthForText(0, 0, 12), 12);
}

std::vector<std::string> Sorted(const std::vector<std::string_view>& texts) {
    std::vector<std::string> sorted(texts.begin(), texts.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

TEST(TextsToMeasure, TakesEachTextOnceAndNoEmptyOne) {
    EXPECT_EQ(TextsToMeasure({"9:00", "", "9:30", "9:00", "", "10:00"}, 100),
              (std::vector<std::string_view>{"9:00", "9:30", "10:00"}));
    EXPECT_TRUE(TextsToMeasure({"", ""}, 100).empty());
    EXPECT_TRUE(TextsToMeasure({}, 100).empty());
}

TEST(TextsToMeasure, OfTooManyTakesTheLongest) {
    struct Case {
        std::vector<std::string_view> texts;
        size_t most;
        std::vector<std::string> expected;
    };
    // Of the two one-letter texts, the limit of 4 keeps "a", the earlier one.
    const Case cases[] = {
        {{"a", "bbb", "cc", "dddd", "e"}, 2, {"bbb", "dddd"}},
        {{"a", "bbb", "cc", "dddd", "e"}, 4, {"a", "bbb", "cc", "dddd"}},
        // Repeats count once, so a shorter text still finds room.
        {{"dddd", "dddd", "dddd", "a", "cc"}, 2, {"cc", "dddd"}},
        {{"人数不足", "休憩", "x", "人数不足"}, 1, {"人数不足"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sorted(TextsToMeasure(c.texts, c.most)), c.expected) << c.most;
}

// A long table of labels of one length keeps its one longer label, wherever it stands.
TEST(TextsToMeasure, KeepsTheLongestAmongManyOfOneLength) {
    std::vector<std::string> labels;
    for (int h = 10; h < 100; ++h)
        for (int m = 10; m < 60; ++m)
            labels.push_back(std::to_string(h) + ":" + std::to_string(m));
    // The 4500 labels are all five characters long, so only "100:00", with six, has to be among
    // the eight; it is tried first, in the middle and last.
    for (const size_t at : {size_t{0}, labels.size() / 2, labels.size()}) {
        std::vector<std::string_view> texts(labels.begin(), labels.end());
        texts.insert(texts.begin() + static_cast<std::ptrdiff_t>(at), "100:00");
        const std::vector<std::string_view> measured = TextsToMeasure(texts, 8);
        EXPECT_EQ(measured.size(), 8U);
        EXPECT_NE(std::find(measured.begin(), measured.end(), "100:00"), measured.end()) << at;
        for (const std::string_view text : measured)
            EXPECT_GE(text.size(), 5U) << text;
    }
}

}  // namespace
