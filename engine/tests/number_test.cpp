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

// Code page 932 bytes: \x82\x4f to \x82\x58 are the full-width digits 0 to 9, \x81\x40 the full-width
// space, \x83\x31 a katakana whose trail byte equals the ASCII digit 1.
TEST(ReadsAsZeroButHoldsDigit, TellsTheCellsThatHideADigit) {
    struct Case {
        std::string text;
        bool hides;
    };
    const Case cases[] = {
        {"", false},
        {"0", false},
        {"00", false},
        {"3", false},
        {" 3", false},
        {"3人", false},
        {"-", false},
        {"abc", false},
        {"\x82\x52", true},          // a full-width 3
        {"\x82\x4f", false},         // a full-width 0 reads as the 0 it is
        {"\x82\x50\x82\x4f", true},  // a full-width 10
        {"\x81\x40\x32", true},      // a 2 after a full-width space
        {"人3", true},               // a digit after a unit
        {"\"1,2\"", true},           // quotes kept in the cell
        {"0\x82\x51", true},         // a zero, then a full-width 2
        {"\x83\x31", false},         // a trail byte that equals an ASCII digit
        {"-0", false},
        {"-3", false},  // reads as -3, not 0
        {"+\x82\x52", true},
        {std::string("\x82", 1), false},  // a lone lead byte at the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadsAsZeroButHoldsDigit(c.text), c.hides) << "text: \"" << c.text << "\"";
}
