#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "core/stdio_file.h"
#include "core/table_check.h"
#include "core/table_load.h"
#include "core/table_save.h"
#include "test_support/case_random.h"
#include "test_support/temp_folder.h"
#include "test_support/text_tables.h"

namespace {

// Pieces that texts are made of: the bytes the reader splits on, alone and in the pairs it treats
// specially, among plain and code page 932 text (0x5C as a trail byte too).
constexpr std::string_view kPieces[] = {
    "a", "12", " ", ",", "\"", "\"\"", "\r", "\n", "\r\n", "\x90\x6C\x90\x94", "\x95\x5c", "\x83\x5c",
};

class TableGenerator {
  public:
    explicit TableGenerator(uint64_t seed) : m_random(seed) {}

    uint32_t Below(uint32_t bound) { return static_cast<uint32_t>(m_random.Below(static_cast<int32_t>(bound))); }

    std::string Text(uint32_t maxPieces) {
        std::string text;
        for (uint32_t n = Below(maxPieces + 1); n > 0; --n)
            text += kPieces[Below(std::size(kPieces))];
        return text;
    }

    // Plain texts most of the time, so that many tables can be saved.
    std::string Cell() { return Below(4) == 0 ? Text(3) : std::string(kPieces[Below(3)]); }

  private:
    CaseRandom m_random;
};

Table Load(const std::string& path) {
    Table table;
    EXPECT_EQ(LoadTable(path.c_str(), table), LoadStatus::kLoaded);
    return table;
}

bool Same(const Table& table, const Table& expected) {
    return table.header == expected.header && GridOf(table.cells) == GridOf(expected.cells) &&
           table.cells.Columns() == expected.cells.Columns();
}

// The bytes the writer would give for the table, read back without any check in between.
Table WrittenAndReadBack(const TempFolder& folder, const Table& table) {
    const std::string path = folder.Path("unchecked.csv");
    {
        StdioFile file(std::fopen(path.c_str(), "wb"));
        EXPECT_TRUE(WriteTable(file.get(), table));
    }
    return Load(path);
}

}  // namespace

// Any table either comes back from its file exactly, or is refused with the old file kept; and a
// refused table is one that really would have come back changed.
TEST(TableProperty, RandomTablesSaveAndLoadBackOrAreRefusedWithTheTargetKept) {
    const TempFolder folder;
    const std::string path = folder.Path("out.csv");
    TableGenerator generate(20261221);
    int saved = 0;
    for (int round = 0; round < 400; ++round) {
        const std::string old = "old " + std::to_string(round) + "\r\n";
        folder.Write("out.csv", old);
        const uint32_t columns = generate.Below(4);
        const uint32_t rows = generate.Below(4);
        Table table;
        for (uint32_t j = 0; j < columns; ++j)
            table.header.push_back(generate.Cell());
        table.cells.Resize(rows, columns);
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t j = 0; j < columns; ++j)
                table.cells.SetAt(r, j, generate.Cell());

        if (SaveTable(path.c_str(), table)) {
            ++saved;
            EXPECT_TRUE(Same(Load(path), table)) << "round " << round;
            continue;
        }
        EXPECT_EQ(ReadBytes(path), old) << "round " << round;
        ASSERT_TRUE(FindUnstorableCell(table)) << "round " << round;
        EXPECT_FALSE(Same(WrittenAndReadBack(folder, table), table)) << "round " << round;
    }
    // Both outcomes must have been met for the property to say anything.
    EXPECT_GT(saved, 25);
    EXPECT_LT(saved, 375);
}

// A loaded table saves to a file that loads as the same table. The one exception is a quote left open
// to the end of the file: its field runs on past where the writer's final line break would go.
TEST(TableProperty, AnyLoadedBytesSaveAndLoadBackAsTheSameTable) {
    const TempFolder folder;
    TableGenerator generate(7);
    for (int round = 0; round < 400; ++round) {
        std::string bytes = generate.Text(12);
        if (generate.Below(8) == 0)
            bytes.push_back('\0');
        const std::string in = folder.Write("in.csv", bytes + generate.Text(3));
        const Table loaded = Load(in);
        const std::string out = folder.Write("out.csv", "old");
        if (!SaveTable(out.c_str(), loaded)) {
            EXPECT_EQ(ReadBytes(out), "old") << "round " << round;
            const auto found = FindUnstorableCell(loaded);
            ASSERT_TRUE(found) << "round " << round;
            EXPECT_NE(found->remove & kDoubleQuote, 0) << "round " << round;
            continue;
        }
        EXPECT_TRUE(Same(Load(out), loaded)) << "round " << round;
    }
}
