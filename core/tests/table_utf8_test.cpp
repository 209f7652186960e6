// Tables saved by a spreadsheet as "CSV UTF-8": UTF-8 after a byte order mark, held as code page 932.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/cp932.h"
#include "core/csv_reader.h"
#include "core/table_load.h"
#include "core/table_save.h"
#include "core/tests/utf8_encoded.h"
#include "test_support/temp_folder.h"
#include "test_support/text_tables.h"

namespace {

using namespace std::string_view_literals;

// UTF-8 spelled in escapes: this file's literals are code page 932.
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kSatoUtf8 = "\xE4\xBD\x90\xE8\x97\xA4";  // 佐藤
constexpr std::string_view kHyouUtf8 = "\xE8\xA1\xA8";              // 表, whose code page 932 form ends in 0x5C
constexpr std::string_view kEmojiUtf8 = "\xF0\x9F\x98\x80";         // no code page 932 form

std::string Utf8File(std::string_view body) {
    return std::string(kBom) + std::string(body);
}

struct Utf8Case {
    const char* name;
    std::string file;
    Names header;
    Grid cells;
};

const Utf8Case kUtf8Cases[] = {
    {"names and a row",
     Utf8File(std::string(kSatoUtf8) + ",A\r\n" + std::string(kHyouUtf8) + ",1\r\n"),
     {"佐藤", "A"},
     {{"表", "1"}}},
    {"quotes and a line break kept as in any table",
     Utf8File("\"a," + std::string(kSatoUtf8) + "\",b\n\"x\r\n" + std::string(kHyouUtf8) + "\",\n"),
     {"\"a,佐藤\"", "b"},
     {{"\"x\r\n表\"", ""}}},
    {"the mark alone", Utf8File(""), {""}, {}},
    {"ASCII only", Utf8File("h\r\n1\r\n"), {"h"}, {{"1"}}},
};

}  // namespace

TEST(TableUtf8, AFileWithTheMarkIsReadAsUtf8AndHeldAsCodePage932) {
    const TempFolder folder;
    for (const Utf8Case& c : kUtf8Cases) {
        // Without the mark these bytes would be read as they are, so the file name stays the same
        // and only the content differs from case to case.
        const std::string path = folder.Write("table.csv", c.file);
        Table table;
        LoadDetails details;
        ASSERT_EQ(LoadTable(path.c_str(), table, &details), LoadStatus::kLoaded) << c.name;
        EXPECT_EQ(details.form, TextForm::kUtf8WithBom) << c.name;
        EXPECT_EQ(table.header, c.header) << c.name;
        EXPECT_EQ(GridOf(table.cells), c.cells) << c.name;
    }
}

// The bytes alone cannot tell the form: E4 BD 90 E8 97 A4 also pairs up as the two-byte codes
// E4BD, 90E8 and 97A4. Without the mark the name must therefore stay these six bytes.
TEST(TableUtf8, AFileWithoutTheMarkIsTakenByteForByte) {
    const TempFolder folder;
    const std::string path = folder.Write("table.csv", std::string(kSatoUtf8) + "\r\n");
    Table table;
    LoadDetails details;
    ASSERT_EQ(LoadTable(path.c_str(), table, &details), LoadStatus::kLoaded);
    EXPECT_EQ(details.form, TextForm::kCp932);
    EXPECT_EQ(table.header, Names{std::string(kSatoUtf8)});
}

namespace {

// Row 0 is the names' row and data rows count from 1, while columns count from 0 and the message
// adds one. Row 2, column 2 is thus told as the second row, third column.
struct RefusedCase {
    const char* name;
    std::string file;
    uint32_t row;
    uint32_t column;
    const char* message;
};

// Invalid UTF-8 is refused in the same words as a character that code page 932 lacks: 0xFF below
// the only name gives row 1, column 0.
const RefusedCase kRefusedCases[] = {
    {"in a name", Utf8File("a,b" + std::string(kEmojiUtf8) + "\r\n1,2\r\n"), 0, 1,
     "t.csvの列名の行の2列目に、シフトJIS（コードページ932）にない文字があるため読み込めません。"},
    {"in a data row", Utf8File("a,b,c\r\n1,2,3\r\n4,5," + std::string(kEmojiUtf8) + "\r\n"), 2, 2,
     "t.csvの2行目の3列目に、シフトJIS（コードページ932）にない文字があるため読み込めません。"},
    {"a byte that is no UTF-8", Utf8File("a\r\n\xFF\r\n"), 1, 0,
     "t.csvの1行目の1列目に、シフトJIS（コードページ932）にない文字があるため読み込めません。"},
};

}  // namespace

TEST(TableUtf8, ACharacterWithoutACodePage932FormIsRefusedWithItsPlace) {
    const TempFolder folder;
    for (const RefusedCase& c : kRefusedCases) {
        const std::string path = folder.Write("table.csv", c.file);
        Table table;
        LoadDetails details;
        ASSERT_EQ(LoadTable(path.c_str(), table, &details), LoadStatus::kUnconvertible) << c.name;
        // A refusal leaves no part of the table behind, even in the case where the names and the
        // first data row convert.
        EXPECT_TRUE(table.header.empty()) << c.name;
        EXPECT_EQ(table.cells.Columns(), 0u) << c.name;
        EXPECT_EQ(details.row, c.row) << c.name;
        EXPECT_EQ(details.column, c.column) << c.name;
        EXPECT_EQ(DescribeUnconvertibleField("t.csv", details), c.message) << c.name;
    }
}

// What the save writes in the UTF-8 form reads back as the same file.
TEST(TableUtf8, SavingInTheFormItCameInKeepsTheFileByteForByte) {
    const TempFolder folder;
    const std::string file =
        Utf8File(std::string(kSatoUtf8) + ",A,B\r\n" + std::string(kHyouUtf8) + ",1,\r\nx,2,3\r\n");
    const std::string path = folder.Write("table.csv", file);
    Table table;
    LoadDetails details;
    ASSERT_EQ(LoadTable(path.c_str(), table, &details), LoadStatus::kLoaded);
    const std::string saved = folder.Path("saved.csv");
    ASSERT_TRUE(SaveTable(saved.c_str(), table, details.form));
    EXPECT_EQ(ReadBytes(saved), file);
    // Without a form the save writes code page 932 and no mark, here over the UTF-8 file at the
    // same path.
    ASSERT_TRUE(SaveTable(saved.c_str(), table));
    EXPECT_EQ(ReadBytes(saved), "佐藤,A,B\r\n表,1,\r\nx,2,3\r\n");
}

TEST(TableUtf8, SavingAsUtf8FailsOnBytesThatAreNoCodePage932) {
    const TempFolder folder;
    const std::string saved = folder.Path("saved.csv");
    // 0x81 is a lead byte with no trail byte after it, so there is no character to turn into
    // UTF-8.
    const Table table = {{"a"}, MatrixOf(1, {{"\x81"}})};
    EXPECT_FALSE(SaveTable(saved.c_str(), table, TextForm::kUtf8WithBom));
}

TEST(Cp932, ExactConversionRefusesWhatWouldNotComeBack) {
    std::string out;
    EXPECT_TRUE(Utf8ToCp932Exact(kSatoUtf8, out));
    EXPECT_EQ(out, "佐藤");
    EXPECT_FALSE(Utf8ToCp932Exact(kEmojiUtf8, out));
    EXPECT_FALSE(Utf8ToCp932Exact("\xC3", out));
    EXPECT_TRUE(Utf8ToCp932Exact("", out));
    EXPECT_EQ(out, "");
}

// A whole file is converted before it is split; the table is the one that splitting the UTF-8 and
// converting each field gives, with every character that converts, quotes, commas and line breaks in
// fields among them.
TEST(TableUtf8, AWholeFileConvertsAsItsFieldsOneByOne) {
    std::string body = "name,\"a,b\"\r\n";
    // Counts the characters added over the whole file; it is not set back where a row ends.
    int inRow = 0;
    for (uint32_t point = 0x80; point < 0x10000; ++point) {
        std::string cp932;
        // Surrogates have no valid UTF-8 form, though Utf8Encoded would write three bytes for
        // each.
        if (point >= 0xD800 && point <= 0xDFFF)
            continue;
        const std::string utf8 = Utf8Encoded(point);
        // A single character that fails would make the load refuse the whole file, so only those
        // that convert go in.
        if (!Utf8ToCp932Exact(utf8, cp932))
            continue;
        body += utf8;
        // The larger divisor wins: characters 3 and 6 are followed by a comma, 5 by a quoted line
        // feed and a comma, 7 by a row's end. Character 15 is treated like 5, and 21 and 35 like
        // 7.
        body += ++inRow % 7 == 0 ? "\r\n" : inRow % 5 == 0 ? "\"\n\"," : inRow % 3 == 0 ? "," : "";
    }
    // The quotes added so far come in pairs, so this last one has no partner and both ways of
    // reading must treat it alike.
    body += "\"\r\n";
    const std::string file = Utf8File(body);

    // The expected table comes from splitting the UTF-8 bytes first. A comma, quote or line break
    // byte in UTF-8 is never part of a longer character.
    CCsvReader fields;
    ASSERT_TRUE(fields.LoadBytes(file));
    Names header;
    Grid cells;
    for (int32_t r = 0; r < fields.Rows(); ++r) {
        std::vector<std::string> row;
        for (int32_t j = 0; j < fields.FieldCount(r); ++j) {
            std::string_view field = fields.Field(r, j);
            // The reader gets the whole file, so the mark stands before the first name and has to
            // come off before the conversion.
            if (r == 0 && j == 0)
                field.remove_prefix(kBom.size());
            std::string cp932;
            ASSERT_TRUE(Utf8ToCp932Exact(field, cp932)) << r << "," << j;
            row.push_back(cp932);
        }
        (r == 0 ? header : cells.emplace_back()) = row;
    }
    // The widest row sets the width, as for any table.
    size_t width = header.size();
    for (const std::vector<std::string>& row : cells)
        width = std::max(width, row.size());
    // The width is the largest row size, so resizing cuts nothing and only adds empty texts to
    // shorter rows.
    header.resize(width);
    for (std::vector<std::string>& row : cells)
        row.resize(width);

    const TempFolder folder;
    const std::string path = folder.Write("table.csv", file);
    Table table;
    LoadDetails details;
    ASSERT_EQ(LoadTable(path.c_str(), table, &details), LoadStatus::kLoaded);
    EXPECT_EQ(details.form, TextForm::kUtf8WithBom);
    EXPECT_EQ(table.header, header);
    EXPECT_EQ(GridOf(table.cells), cells);
    // Guards the comparison above, which two nearly empty tables would also pass.
    EXPECT_GT(cells.size(), 1000u);
}
