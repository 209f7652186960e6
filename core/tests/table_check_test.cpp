/*
 * Checks which tables are refused because their text would not read back unchanged, and the
 * Japanese message that explains a refusal. Each CheckCase becomes a Table through MakeTable and
 * goes to FindUnstorableCell, whose optional result is compared with the Fault listed for the
 * case. DescribeUnstorableCell is tested apart from that search, on cells built by hand. Both
 * sides share one way of counting: data rows start at 1, columns at 0, and a fault in the names
 * has inHeader set and row 0.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/table_check.h"
#include "test_support/text_tables.h"

namespace {

using namespace std::string_view_literals;

struct Fault {
    UnstorableReason reason;
    bool inHeader;
    uint32_t row;
    uint32_t column;
    // A set of bits, not a single choice: kComma | kDoubleQuote means that both have to go.
    uint8_t remove;
};

// Compares all five fields, so a case fails even when only the position or one bit of remove
// differs.
bool operator==(const UnstorableCell& cell, const Fault& fault) {
    return cell.reason == fault.reason && cell.inHeader == fault.inHeader && cell.row == fault.row &&
           cell.column == fault.column && cell.remove == fault.remove;
}

constexpr auto kText = UnstorableReason::kText;

struct CheckCase {
    const char* name;
    Names header;
    Grid cells;
    // std::nullopt stands for a table that can be stored.
    std::optional<Fault> fault;
};

// The quote cases turn on what stays after a removal. In "\"x,y" the opening quote protects the
// comma: without the quote the comma would split the field, and without the comma the quote would
// still be open, so both bits are expected. A closed pair as in "\"a,b\"" needs no change. Texts
// with a zero byte give their length, since a plain literal would end at that byte.
const CheckCase kCheckCases[] = {
    {"plain table", {"id", "name"}, {{"1", "a"}, {"2", ""}}, std::nullopt},
    {"one empty name", {""}, {}, std::nullopt},
    {"quoted comma and line break kept", {"\"a,b\""}, {{"\"x\r\ny\""}, {"\"\""}}, std::nullopt},
    {"quotes inside a field in pairs", {"h"}, {{"x\"a,b\"y"}, {"\"a\"\"b\""}}, std::nullopt},
    {"bare and trailing carriage returns", {"h\r", "i"}, {{"\r", "a\r"}}, std::nullopt},
    {"code page 932", {"\x90\x6C\x90\x94"}, {{"\x95\x5c"}}, std::nullopt},
    {"no names", {}, {}, Fault{UnstorableReason::kNoColumns, false, 0, 0, 0}},
    {"no names with rows", {}, {{}, {}}, Fault{UnstorableReason::kNoColumns, false, 0, 0, 0}},
    {"comma in a cell", {"a", "b"}, {{"1", "2"}, {"3", "x,y"}}, Fault{kText, false, 2, 1, kComma}},
    {"comma in a last cell", {"a"}, {{"x,"}}, Fault{kText, false, 1, 0, kComma}},
    {"single quote in a middle cell", {"a", "b"}, {{"\"x", "y"}}, Fault{kText, false, 1, 0, kDoubleQuote}},
    {"single quote in a last cell", {"a", "b"}, {{"x", "y\""}}, Fault{kText, false, 1, 1, kDoubleQuote}},
    {"line feed", {"a"}, {{"x\ny"}}, Fault{kText, false, 1, 0, kLineBreak}},
    {"carriage return and line feed", {"a", "b"}, {{"x\r\n", "y"}}, Fault{kText, false, 1, 0, kLineBreak}},
    {"zero byte", {"a"}, {{std::string("x\0y", 3)}}, Fault{kText, false, 1, 0, kZeroByte}},
    {"zero byte first", {"a"}, {{std::string("\0", 1)}}, Fault{kText, false, 1, 0, kZeroByte}},
    {"name before any cell", {"a", "b,c"}, {{"x,y", ""}}, Fault{kText, true, 0, 1, kComma}},
    {"opening quote protecting a comma", {"a"}, {{"\"x,y"}}, Fault{kText, false, 1, 0, kComma | kDoubleQuote}},
    {"opening quote alone", {"a", "b"}, {{"x", "\"y"}}, Fault{kText, false, 1, 1, kDoubleQuote}},
    {"quote and comma each needing the other gone",
     {"a", "b"},
     {{"\",", ""}},
     Fault{kText, false, 1, 0, kComma | kDoubleQuote}},
    {"a first name that starts as a UTF-8 file does", {"\xEF\xBB\xBFid"}, {}, Fault{kText, true, 0, 0, kByteOrderMark}},
    {"the bytes of the mark later on", {"a", "\xEF\xBB\xBF"}, {{"\xEF\xBB\xBF", ""}}, std::nullopt},
};

}  // namespace

TEST(TableCheck, FindsTheFirstTextThatWouldNotReadBackAsItself) {
    for (const CheckCase& c : kCheckCases) {
        const auto found = FindUnstorableCell(MakeTable(c.header, c.cells));
        // Stops the test on a mismatch, because *c.fault below may only be read when the case
        // lists a fault.
        ASSERT_EQ(found.has_value(), c.fault.has_value()) << c.name;
        if (found) {
            EXPECT_TRUE(*found == *c.fault)
                << c.name << ": row " << found->row << " column " << found->column << " remove " << int{found->remove};
        }
    }
}

// Written as UTF-8, the mark comes first and the name after it reads back as itself.
TEST(TableCheck, TheMarksBytesStartingTheFirstNameAreStorableInTheUtf8Form) {
    const Table table = MakeTable({"\xEF\xBB\xBFid"}, {});
    EXPECT_TRUE(FindUnstorableCell(table, TextForm::kCp932).has_value());
    EXPECT_FALSE(FindUnstorableCell(table, TextForm::kUtf8WithBom).has_value());
}

TEST(TableCheck, NamesAndColumnsThatDifferInNumberAreRefused) {
    // Two names stand over a matrix of one column, a shape that the reason must report before any
    // text matters.
    const auto found = FindUnstorableCell({{"a", "b"}, MatrixOf(1, {{"x"}})});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->reason, UnstorableReason::kShapeMismatch);
}

TEST(TableCheck, MessageNamesTheRowTheColumnAndWhatToRemove) {
    const Names header = {"氏名", "", "作業"};
    // The second case points at column 1, whose name is empty, so the message falls back to the
    // position counted from 1: 2列目. The case with two bits joins both things to remove with と.
    const struct {
        UnstorableCell cell;
        std::string_view text;
    } cases[] = {
        {{kText, false, 3, 0, kComma}, "3行目の「氏名」の値は保存できません。カンマ（,）を取り除いてください。"sv},
        {{kText, false, 1, 1, kDoubleQuote},
         "1行目の2列目の値は保存できません。ダブルクォーテーション（\"）を取り除いてください。"sv},
        {{kText, false, 12, 2, kLineBreak}, "12行目の「作業」の値は保存できません。改行を取り除いてください。"sv},
        {{kText, true, 0, 2, kComma | kDoubleQuote},
         "列名の行の「作業」は保存できません。カンマ（,）とダブルクォーテーション（\"）を取り除いてください。"sv},
        {{kText, false, 1, 0, kZeroByte}, "1行目の「氏名」の値は保存できません。NUL文字を取り除いてください。"sv},
        {{kText, true, 0, 0, kByteOrderMark},
         "列名の行の「氏名」は保存できません。先頭の3バイト（EF BB BF）を取り除いてください。"sv},
        {{UnstorableReason::kNoColumns}, "列のない表は保存できません。"sv},
        {{UnstorableReason::kShapeMismatch}, "列名の数と列の数が合わないため保存できません。"sv},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescribeUnstorableCell(c.cell, header), c.text);
}
