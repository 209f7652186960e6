/*
 * Checks how CCsvReader splits bytes into rows and fields, from memory and from files, and what it
 * keeps after a failed load, a second load or Clear. A table of hand-written cases pins down the
 * scan rules. SplitByTheRules states the same rules one byte at a time and is the reference for
 * random and very long inputs. RowsOf turns a reader's result into nested vectors, so either
 * source compares with one equality. The random tests use fixed seeds, so a failure comes back
 * with the same input.
 */
#include "core/csv_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "test_support/temp_folder.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Fields are read as zero-terminated strings, so a field with a zero byte inside shows up only to
// that byte: "a\0x" gives "a".
Rows RowsOf(const CCsvReader& reader) {
    Rows rows;
    for (int32_t r = 0; r < reader.Rows(); ++r) {
        rows.emplace_back();
        for (int32_t f = 0; f < reader.FieldCount(r); ++f)
            rows.back().emplace_back(reader.Field(r, f));
    }
    return rows;
}

// The input is a string_view because some cases contain zero bytes. The sv literals keep the full
// length, where a plain char pointer would end at the first zero.
struct SplitCase {
    const char* name;
    std::string_view input;
    Rows expected;
};

using namespace std::string_view_literals;

// The expected fields keep their quotes, doubled ones included: the reader splits but does not
// unquote. One line break at the end adds no row, while a second one adds a row of one empty
// field. Only one carriage return goes with a line feed, so "a\r\r\nb" leaves "a\r" in the first
// row.
const SplitCase kSplitCases[] = {
    {"empty file", ""sv, {{""}}},
    {"one line", "a,b,c"sv, {{"a", "b", "c"}}},
    {"one line with LF", "a,b,c\n"sv, {{"a", "b", "c"}}},
    {"one line with CRLF", "a,b,c\r\n"sv, {{"a", "b", "c"}}},
    {"two lines CRLF", "h1,h2\r\nd1,d2\r\n"sv, {{"h1", "h2"}, {"d1", "d2"}}},
    {"two lines no final break", "h1,h2\r\nd1,d2"sv, {{"h1", "h2"}, {"d1", "d2"}}},
    {"two lines LF", "h1,h2\nd1,d2\n"sv, {{"h1", "h2"}, {"d1", "d2"}}},
    {"trailing empty line", "h1,h2\r\nd1,d2\r\n\r\n"sv, {{"h1", "h2"}, {"d1", "d2"}, {""}}},
    {"empty line inside", "a\n\nb"sv, {{"a"}, {""}, {"b"}}},
    {"leading line feed", "\nb"sv, {{""}, {"b"}}},
    {"only a line break", "\r\n"sv, {{""}}},
    {"only a comma", ","sv, {{"", ""}}},
    {"short and long rows", "a,b,c\nx\n1,2,3,4"sv, {{"a", "b", "c"}, {"x"}, {"1", "2", "3", "4"}}},
    {"quoted comma", "\"a,b\",c"sv, {{"\"a,b\"", "c"}}},
    {"doubled quotes then comma", "a\"\",b"sv, {{"a\"\"", "b"}}},
    {"empty quoted field", "\"\",b"sv, {{"\"\"", "b"}}},
    {"doubled quote inside quotes", "\"x\"\"y,z\",w"sv, {{"\"x\"\"y,z\"", "w"}}},
    {"quote in the middle of a field", "ab\"c,d\"e,f"sv, {{"ab\"c,d\"e", "f"}}},
    {"quote spanning a line break", "h\r\n\"x\r\ny\",z\r\n"sv, {{"h"}, {"\"x\r\ny\"", "z"}}},
    {"unclosed quote", "a,\"b,c\nd,e\r\n"sv, {{"a", "\"b,c\nd,e\r\n"}}},
    {"bare carriage returns", "a\rb,c\r"sv, {{"a\rb", "c\r"}}},
    {"carriage return before CRLF", "a\r\r\nb"sv, {{"a\r"}, {"b"}}},
    {"byte-order mark", "\xEF\xBB\xBFid,name"sv, {{"\xEF\xBB\xBFid", "name"}}},
    {"zero byte after a line feed", "a,b\n\0c,d\n"sv, {{"a", "b"}}},
    {"zero byte inside a field", "a\0x,b\nc"sv, {{"a", "b"}, {"c"}}},
    {"code page 932 bytes", "\x95\x5c,\x83\x5c\x22"sv, {{"\x95\x5c", "\x83\x5c\x22"}}},
};

// The scan rules one byte at a time, as written, on a copy of `bytes`.
Rows SplitByTheRules(std::string_view bytes) {
    // The zero byte added after the copy lets the loop look at text[i + 1] even from the last
    // input byte, and makes a final line feed look like one followed by a zero byte.
    std::string text(bytes);
    text.push_back('\0');
    // Counts the input without the added zero, so the loop does not scan that byte as data.
    const size_t n = bytes.size();
    // `fields` holds byte offsets, whereas `rowStarts` holds indexes into `fields`. Both begin
    // with 0, which is why an empty input still gives one row with one empty field.
    std::vector<size_t> fields = {0};
    std::vector<size_t> rowStarts = {0};
    for (size_t i = 0; i < n;) {
        if (text[i] == '"') {
            // Everything from a quote to the next one is skipped, separators included. In "x""y,z"
            // the quote at 0 pairs with the one at 2 and the quote at 3 with the one at 7, so the
            // comma at 5 stays in the field.
            const size_t closing = text[i + 1] == '"' ? i + 1 : text.find('"', i + 1);
            // With no closing quote the scan ends, and the rest of the text, line breaks included,
            // stays in the current field.
            if (closing == std::string::npos)
                break;
            i = closing + 1;
        } else if (text[i] == ',') {
            // Separators are overwritten with zero bytes, so that each field can later be read as
            // a string from its offset.
            text[i] = 0;
            fields.push_back(++i);
        } else if (text[i] == '\n') {
            text[i] = 0;
            if (i > 0 && text[i - 1] == '\r')
                text[i - 1] = 0;
            // A zero byte after a line feed ends the scan, be it the added one or one in the
            // input. That is why "a,b\n\0c,d\n" has a single row.
            if (text[i + 1] == 0)
                break;
            // The row index must be taken before the field is added, since the list's size is then
            // the index of the row's first field. For "h1,h2\r\nd1,d2" the list holds 0 and 3, so
            // the second row starts at index 2 and its field at byte 7.
            rowStarts.push_back(fields.size());
            fields.push_back(++i);
        } else {
            ++i;
        }
    }
    Rows rows;
    for (size_t r = 0; r < rowStarts.size(); ++r) {
        // A row ends where the next one starts, and the last row ends with the field list.
        const size_t end = r + 1 < rowStarts.size() ? rowStarts[r + 1] : fields.size();
        rows.emplace_back();
        for (size_t f = rowStarts[r]; f < end; ++f)
            rows.back().emplace_back(text.c_str() + fields[f]);
    }
    return rows;
}

}  // namespace

TEST(CsvReader, SplitsBytesByTheScanRules) {
    for (const SplitCase& c : kSplitCases) {
        CCsvReader reader;
        ASSERT_TRUE(reader.LoadBytes(c.input)) << c.name;
        EXPECT_EQ(RowsOf(reader), c.expected) << c.name;
    }
}

// Runs the same cases through Load, rewriting one file for each. Reading from disk must deliver
// zero bytes, carriage returns and the byte-order mark unchanged, or the result differs from the
// one in memory.
TEST(CsvReader, SplitsAFileLikeTheSameBytesInMemory) {
    const TempFolder folder;
    for (const SplitCase& c : kSplitCases) {
        const std::string path = folder.Write("case.csv", c.input);
        CCsvReader reader;
        ASSERT_TRUE(reader.Load(path.c_str())) << c.name;
        EXPECT_EQ(RowsOf(reader), c.expected) << c.name;
    }
}

// Long texts are split many bytes at a time; every rule must hold wherever its bytes fall.
TEST(CsvReader, SplitsTheSameAtEveryAlignment) {
    // Forty successive shifts bring each special byte to every position within a block of up to 32
    // bytes.
    for (size_t shift = 0; shift < 40; ++shift) {
        const std::string lead(shift, 'x');
        const std::string pad(20, 'y');
        std::string input = lead + "a,b\r\nc,,d\n" + pad + ",\"q,\r\n\"\"\",e\rf\r\r\n";
        // The length 3 is needed: without it the string would end before the zero byte and the
        // case would not test one inside a field.
        input += pad + "," + std::string("z\0w", 3) + "," + pad + "\n" + pad + "\r\n";
        const Rows expected = {
            {lead + "a", "b"}, {"c", "", "d"}, {pad, "\"q,\r\n\"\"\"", "e\rf\r"}, {pad, "z", pad}, {pad}};
        CCsvReader reader;
        ASSERT_TRUE(reader.LoadBytes(input));
        EXPECT_EQ(RowsOf(reader), expected) << shift;
        // The input ends in a line feed, so the zero byte appended here ends the scan and "tail"
        // must not become a row.
        ASSERT_TRUE(reader.LoadBytes(input + std::string("\0", 1) + "tail"));
        EXPECT_EQ(RowsOf(reader), expected) << shift;
    }
}

// Random texts of the bytes that the rules treat apart, in runs long enough for quotes, line feeds and
// zero bytes to fall anywhere in and across the blocks that the scan takes at once.
TEST(CsvReader, SplitsRandomTextsLikeTheRulesByteByByte) {
    struct Alphabet {
        const char* name;
        std::string_view bytes;
    };
    // Repeated letters weight the draw. In the first alphabet 4 of 9 bytes are 'a' and 2 are
    // commas; the last one has three quotes among its eight bytes, so quotes often meet.
    const Alphabet alphabets[] = {
        {"separators and quotes", "aaaa,,\n\r\""sv},
        {"few quotes", "abcdefgh12345678,,,,\n\r\""sv},
        {"with zero bytes", "aaaaaaaa,\n\r\"\0"sv},
        {"doubled quotes", "ab,\n\"\"\"\r"sv},
    };
    std::mt19937 random(21);
    for (const Alphabet& alphabet : alphabets) {
        for (int round = 0; round < 400; ++round) {
            // Lengths run from 0 to 399, so empty and very short texts can occur as well.
            std::string input(random() % 400, ' ');
            for (char& byte : input)
                byte = alphabet.bytes[random() % alphabet.bytes.size()];
            CCsvReader reader;
            ASSERT_TRUE(reader.LoadBytes(input));
            ASSERT_EQ(RowsOf(reader), SplitByTheRules(input)) << alphabet.name << " round " << round;
        }
    }
}

// A field that starts 64 KiB or more after its line's first one is kept apart from the others; lines
// of every length around that, quoted ones among them, split as the rules say.
TEST(CsvReader, SplitsLinesLongerThanSixtyFourKibibytesLikeTheRules) {
    std::mt19937 random(64);
    for (int round = 0; round < 12; ++round) {
        std::string input;
        while (input.size() < 400000) {
            // About one run in three has 65400 to 65699 bytes, which falls on both sides of 65536.
            // The others have 0 to 39, so empty fields occur too.
            const size_t run = random() % 3 == 0 ? 65400 + random() % 300 : random() % 40;
            input.append(run, static_cast<char>('a' + random() % 26));
            // Half of the draws are commas, so lines tend to gather several fields. A quote hides
            // the separators up to the next quote and so makes fields that hold several runs.
            const char separators[] = {',', ',', ',', '\n', '"', '\r'};
            input += separators[random() % std::size(separators)];
        }
        CCsvReader reader;
        ASSERT_TRUE(reader.LoadBytes(input));
        ASSERT_EQ(RowsOf(reader), SplitByTheRules(input)) << "round " << round;
    }
}

TEST(CsvReader, QuotedFieldKeepsItsComma) {
    CCsvReader reader;
    ASSERT_TRUE(reader.LoadBytes("x,\"1,5\",y"));
    ASSERT_EQ(reader.FieldCount(0), 3);
    EXPECT_STREQ(reader.Field(0, 1), "\"1,5\"");
}

// The second file is smaller than the first, so rows or fields left over from the first load would
// show.
TEST(CsvReader, NextLoadReplacesThePreviousFile) {
    const TempFolder folder;
    CCsvReader reader;
    ASSERT_TRUE(reader.Load(folder.Write("a.csv", "a,b\nc,d\ne,f").c_str()));
    ASSERT_TRUE(reader.Load(folder.Write("b.csv", "x").c_str()));
    EXPECT_EQ(RowsOf(reader), (Rows{{"x"}}));
}

// A missing file and a folder are both refused, and the rows loaded before must still be readable,
// so a failed open must not have emptied the lists.
TEST(CsvReader, FailedOpenLeavesTheReaderAsItWas) {
    const TempFolder folder;
    CCsvReader reader;
    ASSERT_TRUE(reader.LoadBytes("a,b\nc"));
    EXPECT_FALSE(reader.Load(folder.Path("missing.csv").c_str()));
    EXPECT_FALSE(reader.Load(folder.Folder().c_str()));
    EXPECT_EQ(RowsOf(reader), (Rows{{"a", "b"}, {"c"}}));
}

TEST(CsvReader, ClearEmptiesAndReservesRoomForFourThousandNinetySixEntries) {
    CCsvReader fresh;
    fresh.Clear();
    EXPECT_EQ(fresh.Rows(), 0);
    EXPECT_EQ(fresh.FieldCapacity(), 4096u);
    EXPECT_EQ(fresh.RowCapacity(), 4096u);

    // Lists that grew past the reserve keep their room.
    std::string big;
    // 5000 rows with 10000 fields take both lists past the reserve of 4096.
    for (int i = 0; i < 5000; ++i)
        big += "a,b\n";
    CCsvReader reader;
    ASSERT_TRUE(reader.LoadBytes(big));
    ASSERT_EQ(reader.Rows(), 5000);
    const size_t fields = reader.FieldCapacity();
    const size_t rows = reader.RowCapacity();
    reader.Clear();
    EXPECT_EQ(reader.Rows(), 0);
    EXPECT_EQ(reader.FieldCapacity(), fields);
    EXPECT_EQ(reader.RowCapacity(), rows);
    EXPECT_GE(rows, 5000u);
}

// A single field needs one entry, yet both lists have the full reserve, so loading reserves just
// as Clear does.
TEST(CsvReader, LoadStartsFromTheReservedLists) {
    CCsvReader reader;
    ASSERT_TRUE(reader.LoadBytes("a"));
    EXPECT_EQ(reader.FieldCapacity(), 4096u);
    EXPECT_EQ(reader.RowCapacity(), 4096u);
}

// Sparse files, so no disk space is used. Each size is refused before anything is read, the reader
// keeping what it held; the last one's low 32 bits alone would look like a small file.
TEST(CsvReader, RefusesFilesOfTwoGibibytesOrMore) {
    const TempFolder folder;
    const std::string path = folder.Write("huge.csv", "");
    CCsvReader reader;
    ASSERT_TRUE(reader.LoadBytes("kept"));
    // 2^31 is the first size beyond a signed 32-bit integer, 2^32 - 1 would read as -1 in one, and
    // the low 32 bits of 2^32 + 3 are just 3.
    for (const uint64_t size : {uint64_t{1} << 31, (uint64_t{1} << 32) - 1, (uint64_t{1} << 32) + 3}) {
        std::filesystem::resize_file(path, size);
        EXPECT_FALSE(reader.Load(path.c_str())) << size;
        EXPECT_EQ(RowsOf(reader), (Rows{{"kept"}})) << size;
    }
}
