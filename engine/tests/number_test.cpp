/*
 * Checks the number CellNumber reads at the start of a cell text, for blanks, signs, trailing text
 * and values beyond the 32-bit range.
 */
#include "engine/number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

TEST(CellNumber, ReadsTheLeadingNumberLikeAtoi) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        std::string text;
        int32_t expected;
    };
    // Values outside the range stop at its ends: 2147483648 gives kMax. A sign counts when a digit
    // follows directly, so "- 4" gives 0.
    const Case cases[] = {
        {"3", 3},
        {" 3", 3},
        {"\t\n\v\f\r 7", 7},
        {"2.9", 2},
        {"3人", 3},
        {"-1", -1},
        {"", 0},
        {"a", 0},
        {"abc12", 0},
        {"+5", 5},
        {"  -0012x", -12},
        {"- 4", 0},
        {"+-4", 0},
        {"4 5", 4},
        {"\x81\x40"
         "5",
         0},  // an ideographic space is not a blank
        {"2147483647", kMax},
        {"-2147483648", kMin},
        {"2147483648", kMax},
        {"-2147483649", kMin},
        {"99999999999", kMax},
        {"-99999999999", kMin},
        {"000000000000000000000042", 42},
        {"123456789012345678901234567890", kMax},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellNumber(c.text), c.expected) << "text: \"" << c.text << "\"";
}

TEST(CellNumber, StopsAtTheEndOfAViewWithoutATerminator) {
    const std::string text = "123456";
    // The view ends before the 4, so reading past its end would give 123456.
    EXPECT_EQ(CellNumber(std::string_view(text).substr(0, 3)), 123);
}
