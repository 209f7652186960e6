#include "cli/plan_warnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/csv_reader.h"
#include "core/table_load.h"

namespace {

struct Reading {
    std::string cell;
    bool warned;
};

const std::string kZeros(80, '0');

// Cells told apart by their first bytes, and the ones read in full, beside every kind of neighbour;
// long ones whose telling bytes lie more than 64 bytes apart.
const Reading kReadings[] = {
    {"", false},
    {"0", false},
    {"00", false},
    {"0x", false},
    {"05", false},
    {"7", false},
    {"7x", false},
    {"+5", false},
    {" 7", false},
    {"x7", true},
    {"\"3\"", true},
    {"\"0\"", false},
    {"-", false},
    {"\x82\x54", true},      // full-width 5
    {"\x82\x4f", false},     // full-width 0
    {"\x83\x31", false},     // a trail byte that equals an ASCII digit
    {"\x81\x40\x31", true},  // a digit after a full-width space
    {"0\x82\x51", true},     // a zero, then a full-width 2
    {"\"" + kZeros + "5\"", true},
    {"\"" + kZeros + "\"", false},
    {"05" + kZeros + "x", false},
    {std::string(100, '1'), false},
    {kZeros + "x" + kZeros + "9", true},
};

std::vector<std::string> Warned(const TextMatrix& cells, const std::vector<char>& ticks) {
    TableWarnings warnings;
    FindZeroReadings("tekisei.csv", cells, ticks, kListedWarnings, warnings);
    EXPECT_EQ(warnings.count, warnings.first.size());
    std::vector<std::string> found;
    for (const CellWarning& w : warnings.first)
        found.push_back(std::to_string(w.row) + ":" + std::to_string(w.column) + ":" + w.text);
    return found;
}

// Each reading in the second column of a row of its own, a plain "1" after it, and the first column a
// name that would warn if it were read; every third row unticked.
std::string TableBytes() {
    std::string bytes = "name,a,b\r\n";
    for (const Reading& reading : kReadings)
        bytes += "x9," + reading.cell + ",1\r\n";
    return bytes;
}

std::vector<std::string> Expected(const std::vector<char>& ticks) {
    std::vector<std::string> expected;
    for (size_t r = 0; r < std::size(kReadings); ++r) {
        if (kReadings[r].warned && r < ticks.size() && ticks[r])
            expected.push_back(std::to_string(r + 1) + ":2:" + kReadings[r].cell);
    }
    return expected;
}

}  // namespace

// The same cells warn whether the table holds them as loaded or after an edit changed its form.
TEST(ZeroReadings, WarnOnlyForTickedCellsThatReadAsZeroButHoldADigit) {
    const std::vector<char> all(std::size(kReadings), 1);
    std::vector<char> ticks = all;
    for (size_t r = 2; r < ticks.size(); r += 3)
        ticks[r] = 0;
    CCsvReader reader;
    ASSERT_TRUE(reader.LoadBytes(TableBytes()));
    Table table;
    FillTableTaking(reader, table);
    ASSERT_EQ(table.cells.Rows(), std::size(kReadings));
    EXPECT_EQ(Warned(table.cells, all), Expected(all));
    EXPECT_EQ(Warned(table.cells, ticks), Expected(ticks));

    // An emptied cell keeps the loaded form, but not the cells' order as loaded.
    ASSERT_TRUE(table.cells.SetAt(1, 2, ""));
    EXPECT_EQ(Warned(table.cells, all), Expected(all));
    EXPECT_EQ(Warned(table.cells, ticks), Expected(ticks));

    ASSERT_TRUE(table.cells.SetAt(0, 2, "edited"));  // a text from elsewhere: the cells become pointers
    EXPECT_EQ(Warned(table.cells, all), Expected(all));
    EXPECT_EQ(Warned(table.cells, ticks), Expected(ticks));

    // Rows past the ticks count as unticked.
    const std::vector<char> fewer(ticks.begin(), ticks.begin() + 3);
    EXPECT_EQ(Warned(table.cells, fewer), Expected(fewer));
}

// However many cells read as 0, only the first `keep` become entries, in row order, and all are counted.
TEST(ZeroReadings, KeepTheFirstAndCountTheRest) {
    struct Case {
        uint32_t rows;
        size_t keep;
    };
    const Case cases[] = {{1, 0}, {3, 5}, {3, 6}, {3, 7}, {700, 1000}, {1000, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, " + std::to_string(c.keep) + " kept");
        std::string bytes = "name,a,b\r\n";
        for (uint32_t r = 0; r < c.rows; ++r)
            bytes += "p,\"1,2\",x7\r\n";
        CCsvReader reader;
        ASSERT_TRUE(reader.LoadBytes(bytes));
        Table table;
        FillTableTaking(reader, table);
        TableWarnings found;
        FindZeroReadings("tekisei.csv", table.cells, std::vector<char>(c.rows, 1), c.keep, found);
        const uint64_t all = uint64_t{c.rows} * 2;
        EXPECT_EQ(found.count, all);
        ASSERT_EQ(found.first.size(), std::min<uint64_t>(all, c.keep));
        for (size_t i = 0; i < found.first.size(); ++i) {
            EXPECT_EQ(found.first[i].row, i / 2 + 1);
            EXPECT_EQ(found.first[i].column, i % 2 + 2);
            EXPECT_EQ(found.first[i].text, i % 2 == 0 ? "\"1,2\"" : "x7");
        }
    }
}
