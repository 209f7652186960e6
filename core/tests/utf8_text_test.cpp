#include "core/utf8_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/cp932.h"
#include "core/tests/utf8_encoded.h"

namespace {

struct Converted {
    bool ok;
    std::string text;
};

Converted InPlace(std::string text, size_t skip = 0) {
    size_t length = text.size();
    const bool ok = Utf8ToCp932InPlace(text.data(), length, skip);
    text.resize(length);
    return {ok, text};
}

// The table is made from the platform's own conversions; each character, after ASCII and converted
// characters and before ASCII, converts as the exact conversion converts it, or fails as it fails with
// the text as it was.
TEST(Utf8Text, EveryCharacterConvertsAsTheExactConversionDoes) {
    int converted = 0;
    for (uint32_t point = 1; point < 0x10000; ++point) {
        // 佐藤 before it: a failure turns what was converted back.
        const std::string utf8 = "abcdefgh\xE4\xBD\x90\xE8\x97\xA4" + Utf8Encoded(point) + "ijk";
        std::string exact;
        const bool expected = Utf8ToCp932Exact(utf8, exact);
        const Converted fast = InPlace(utf8);
        ASSERT_EQ(fast.ok, expected) << std::hex << point;
        if (expected) {
            ASSERT_EQ(fast.text, exact) << std::hex << point;
            ++converted;
        } else {
            ASSERT_EQ(fast.text, utf8) << std::hex << point;
        }
    }
    EXPECT_GT(converted, 7000);  // JIS X 0208 and the half-width kana at least
}

TEST(Utf8Text, TextsAsAWhole) {
    struct Case {
        const char* name;
        std::string utf8;
        size_t skip;
        bool ok;
        std::string cp932;  // when ok
    };
    const std::string sato = "\xE4\xBD\x90\xE8\x97\xA4";  // 佐藤
    const Case cases[] = {
        {"empty", "", 0, true, ""},
        {"ASCII of every length", "0123456789abcdefghijklmnopq,\r\n\"x\"", 0, true,
         "0123456789abcdefghijklmnopq,\r\n\"x\""},
        {"the byte order mark skipped", "\xEF\xBB\xBF" + sato + ",1\r\n", 3, true, "佐藤,1\r\n"},
        {"a trail byte 0x5C", "\xE8\xA1\xA8\\", 0, true, "表\\"},
        {"half-width kana", "\xEF\xBD\xB1\xEF\xBE\x9D", 0, true, "\xB1\xDD"},
        {"a long text", std::string(100, 'x') + sato + std::string(37, 'y') + sato, 0, true,
         std::string(100, 'x') + "佐藤" + std::string(37, 'y') + "佐藤"},
        {"beyond the plane", "ab\xF0\x9F\x98\x80", 0, false, ""},
        {"cut off at the end", "abc\xE4\xBD", 0, false, ""},
        {"a lone continuation byte", "\x80", 0, false, ""},
        {"a bad continuation", "\xE4\x41\x41", 0, false, ""},
        {"an overlong slash", "\xC0\xAF", 0, false, ""},
        {"an overlong three-byte form", "\xE0\x82\xA7", 0, false, ""},
        {"an encoded surrogate", "\xED\xA0\x80", 0, false, ""},
        {"a byte never in UTF-8", "a\xFF", 0, false, ""},
        {"a skip past the end", "ab", 3, false, ""},
        {"a failure after the mark and converted characters", "\xEF\xBB\xBF" + sato + "," + sato + "\xFF", 3, false,
         ""},
    };
    for (const Case& c : cases) {
        const Converted fast = InPlace(c.utf8, c.skip);
        EXPECT_EQ(fast.ok, c.ok) << c.name;
        EXPECT_EQ(fast.text, c.ok ? c.cp932 : c.utf8) << c.name;
    }
}

}  // namespace
