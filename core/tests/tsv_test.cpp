/*
 * Pins the clipboard text format in both directions. The cases of kRoundTrips must format to the
 * exact text and parse back to the same rows, while a second list is only parsed and covers looser
 * input, such as bare LF or an unclosed quote.
 */
#include "core/tsv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TsvCase {
    const char* name;
    std::string text;
    TsvRows rows;
};

// Each text is what a spreadsheet puts on the clipboard for these rows.
const TsvCase kRoundTrips[] = {
    {"one cell", "a\r\n", {{"a"}}},
    {"a range", "a\tb\r\n1\t2\r\n", {{"a", "b"}, {"1", "2"}}},
    {"empty cells", "\t\r\n\tx\r\n", {{"", ""}, {"", "x"}}},
    {"a tab in a cell", "\"a\tb\"\tc\r\n", {{"a\tb", "c"}}},
    {"a line break in a cell", "\"x\ny\"\r\nz\r\n", {{"x\ny"}, {"z"}}},
    {"a quote in a cell", "\"say \"\"hi\"\"\"\r\n", {{"say \"hi\""}}},
    {"code page 932 with 0x5C trail bytes", "\x95\x5c\t\x83\x5c\r\n", {{"\x95\x5c", "\x83\x5c"}}},
};

}  // namespace

TEST(Tsv, RowsFormatAsASpreadsheetCopiesThemAndParseBack) {
    for (const TsvCase& c : kRoundTrips) {
        EXPECT_EQ(FormatTsv(c.rows), c.text) << c.name;
        EXPECT_EQ(ParseTsv(c.text), c.rows) << c.name;
    }
}

TEST(Tsv, ParsingTakesWhatOtherProgramsWrite) {
    // Empty text gives no rows, but a lone line break gives one row with one empty cell. After a
    // last tab the empty cell counts, so "a\t" has two cells.
    const TsvCase cases[] = {
        {"no last line break", "a\tb", {{"a", "b"}}},
        {"LF only", "a\nb\n", {{"a"}, {"b"}}},
        {"nothing", "", {}},
        {"one empty cell", "\r\n", {{""}}},
        {"a last empty cell", "a\t", {{"a", ""}}},
        {"an empty line between", "a\r\n\r\nb\r\n", {{"a"}, {""}, {"b"}}},
        {"a quote inside a bare cell stays", "5\"\tx\r\n", {{"5\"", "x"}}},
        {"text after a closing quote stays", "\"a\"b\tc\r\n", {{"ab", "c"}}},
        {"an unclosed quote runs to the end", "\"a\tb\r\n", {{"a\tb\r\n"}}},
    };
    for (const TsvCase& c : cases)
        EXPECT_EQ(ParseTsv(c.text), c.rows) << c.name;
}
