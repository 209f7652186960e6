#include "cli/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// UTF-8 spelled in escapes: this file's literals are code page 932.
const std::string kShortUtf8 = "\xE4\xBA\xBA\xE6\x95\xB0\xE4\xB8\x8D\xE8\xB6\xB3";  // 人数不足
const std::string kHyouUtf8 = "\xE8\xA1\xA8";                                       // 表

TEST(TextEncoding, TableTextBecomesUtf8AndBack) {
    const std::string table = "人数不足";
    ASSERT_EQ(table, "\x90\x6C\x90\x94\x95\x73\x91\xAB");
    EXPECT_EQ(Cp932ToUtf8(table), kShortUtf8);
    std::string back;
    ASSERT_TRUE(Utf8ToCp932Strict(kShortUtf8, back));
    EXPECT_EQ(back, table);
}

// 表 ends in byte 0x5C, which must not be read as a backslash on its own.
TEST(TextEncoding, TrailByteBackslashStaysPartOfItsCharacter) {
    EXPECT_EQ(Cp932ToUtf8("表"), kHyouUtf8);
    std::string back;
    ASSERT_TRUE(Utf8ToCp932Strict(kHyouUtf8, back));
    EXPECT_EQ(back, "\x95\x5C");
}

TEST(TextEncoding, BytesThatDoNotDecodeStayVisible) {
    struct Case {
        std::string cp932;
        std::string utf8;
    };
    const Case cases[] = {
        {"a\xFF"
         "b",
         "a\\xFFb"},               // never a lead byte
        {"\x81", "\\x81"},         // lead byte at the end
        {"\x81\x20x", "\\x81 x"},  // lead byte with a bad trail byte
        {"\xFF"
         "人数不足",
         "\\xFF" + kShortUtf8},  // the rest still reads
        {"plain", "plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
}

// A line for a person shows every control character and every byte that is not UTF-8 as \xNN.
TEST(TextEncoding, DisplayTextEscapesWhatWouldNotShow) {
    struct Case {
        std::string utf8;
        std::string shown;
    };
    const Case cases[] = {
        {"plain/folder", "plain/folder"},
        {kShortUtf8, kShortUtf8},
        {"x\n/srv/store-9/\t0\t0", "x\\x0A/srv/store-9/\\x090\\x090"},
        {"a\x1B[2J\x1B]0;title\x07", "a\\x1B[2J\\x1B]0;title\\x07"},
        {"\r\x7F", "\\x0D\\x7F"},
        {"\xC2\x9B"
         "2J",
         "\\xC2\\x9B"
         "2J"},  // C1 control sequence introducer
        {"\xFF"
         "a\xE4\xBC",
         "\\xFF"
         "a\\xE4\\xBC"},
        {"\xC2\xA0", "\xC2\xA0"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayText(c.utf8), c.shown) << c.shown;
}

TEST(TextEncoding, Utf8CharacterLengths) {
    struct Case {
        std::string text;
        size_t length;
    };
    const Case cases[] = {
        {"a", 1},
        {"\xC3\xA9", 2},
        {"\xC3", 0},
        {"\xC1\xBF", 0},
        {"\xE4\xBC\x91", 3},
        {"\xE0\x80\x80", 0},
        {"\xED\xBF\xBF", 0},
        {"\xEF\xBF\xBF", 3},
        {"\xF0\x9F\x98\x80", 4},
        {"\xF4\x8F\xBF\xBF", 4},
        {"\xF5\x80\x80\x80", 0},
        {"\x80", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8CharacterLength(c.text), c.length) << DisplayText(c.text);
}

TEST(TextEncoding, StrictConversionsRefuseWhatHasNoCounterpart) {
    std::string out;
    EXPECT_FALSE(Cp932ToUtf8Strict("\xFF", out));
    EXPECT_FALSE(Utf8ToCp932Strict("\xC3", out));              // cut-off UTF-8
    EXPECT_FALSE(Utf8ToCp932Strict("\xF0\x9F\x98\x80", out));  // an emoji, not in code page 932
    EXPECT_TRUE(Utf8ToCp932Strict("", out));
    EXPECT_EQ(out, "");
}

TEST(TextEncoding, LongTextConvertsWhole) {
    std::string table, utf8;
    for (int i = 0; i < 5000; ++i) {
        table += "人数不足,";
        utf8 += kShortUtf8 + ",";
    }
    EXPECT_EQ(Cp932ToUtf8(table), utf8);
}

}  // namespace
