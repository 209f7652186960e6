/*
 * Checks the entries of kDayInputs against a written-out list, then has LoadDay read small files
 * from a temporary folder into a Day. Each entry reaches its table and its ticks through member
 * pointers, so one loop serves all the inputs. The order of the entries matters: the same index
 * picks the expected entry, the file contents and the load status.
 */
#include "engine/day.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "test_support/temp_folder.h"

namespace {

const Table& TableOf(const Day& day, const DayInput& input) {
    return day.*input.table;
}

}  // namespace

// Each entry is whole and names its own file, option, table and ticks; the windows and kolvane-plan
// show exactly these words.
TEST(DayInputs, EveryEntryIsCompleteAndItsOwn) {
    const struct {
        const char* fileName;
        const char* option;
        const char* title;
        Table Day::*table;
        bool ticked;
    } expected[] = {
        {"tekisei.csv", "--tekisei", "技能表", &Day::aptitude, true},
        {"timeline.csv", "--timeline", "作業タイムライン", &Day::timeline, true},
        {"break.csv", "--break", "休憩時間及び予約時間", &Day::breaks, false},
    };
    // Must stop the test here on a mismatch, since the loop below indexes expected by the entry's
    // position.
    ASSERT_EQ(kDayInputCount, std::size(expected));
    const Day day;
    std::set<std::string> fileNames, options, titles;
    // Addresses inside the one Day above, held as void pointers: two entries naming the same
    // member would give one address and leave the set too small.
    std::set<const void*> tables, ticks;
    size_t ticked = 0;
    for (size_t i = 0; i < kDayInputCount; ++i) {
        const DayInput& input = kDayInputs[i];
        const auto& e = expected[i];
        ASSERT_NE(input.fileName, nullptr) << i;
        ASSERT_NE(input.option, nullptr) << i;
        ASSERT_NE(input.title, nullptr) << i;
        ASSERT_NE(input.table, nullptr) << i;
        for (const char* words : {input.usage, input.usageEnglish, input.contents}) {
            ASSERT_NE(words, nullptr) << input.fileName;
            EXPECT_NE(std::string_view(words), "") << input.fileName;
        }
        EXPECT_EQ(std::string(input.fileName), e.fileName);
        EXPECT_EQ(std::string(input.option), e.option);
        EXPECT_EQ(std::string(input.title), e.title);
        EXPECT_EQ(input.table, e.table) << input.fileName;
        EXPECT_EQ(input.ticks != nullptr, e.ticked) << input.fileName;
        EXPECT_EQ(InputIndex(input.table), i) << input.fileName;
        EXPECT_EQ(&InputOf(input.table), &input) << input.fileName;
        EXPECT_TRUE(std::string_view(input.fileName).ends_with(".csv")) << input.fileName;
        EXPECT_TRUE(std::string_view(input.option).starts_with("--")) << input.option;
        EXPECT_EQ(LoadFailedMessage(input), std::string(e.fileName) + "の読み込みに失敗しました。");
        fileNames.insert(input.fileName);
        options.insert(input.option);
        titles.insert(input.title);
        tables.insert(&(day.*input.table));
        if (input.ticks)
            ticks.insert(&(day.*input.ticks));
        // Counted from the expected list, not from the entry, so the final size check compares
        // ticks with an independent number, here 2.
        ticked += e.ticked ? 1 : 0;
    }
    EXPECT_EQ(fileNames.size(), kDayInputCount);
    EXPECT_EQ(options.size(), kDayInputCount);
    EXPECT_EQ(titles.size(), kDayInputCount);
    EXPECT_EQ(tables.size(), kDayInputCount);
    EXPECT_EQ(ticks.size(), ticked);
}

// Each file missing in turn: the others still load, and only the tables that carry ticks get them.
TEST(LoadDay, ReportsEachTableAndTicksTheTicked) {
    // In the order of kDayInputs. The first has two data rows and the others one, which the row
    // counts below rely on.
    const char* const contents[] = {"name,A\r\np1,3\r\np2,1\r\n", "time,A\r\n9:00,1\r\n", "time,p1,p2\r\n9:00,,x\r\n"};
    // Runs one past the last index: in that final pass no file is left out, and only then must
    // Loaded() be true.
    for (size_t missing = 0; missing <= kDayInputCount; ++missing) {
        const TempFolder folder;
        for (size_t i = 0; i < kDayInputCount; ++i) {
            if (i != missing)
                folder.Write(kDayInputs[i].fileName, contents[i]);
        }
        // A new Day for each pass, so rows from an earlier load can't pass for rows of this one.
        Day day;
        const DayLoad load = LoadDay(folder.Folder(), day);
        EXPECT_EQ(load.Loaded(), missing == kDayInputCount) << missing;
        for (size_t i = 0; i < kDayInputCount; ++i) {
            const DayInput& input = kDayInputs[i];
            EXPECT_EQ(load.statuses[i], i == missing ? LoadStatus::kMissing : LoadStatus::kLoaded)
                << missing << " " << input.fileName;
            const uint32_t rows = TableOf(day, input).cells.Rows();
            EXPECT_EQ(rows, i == missing ? 0u : i == 0 ? 2u : 1u) << missing << " " << input.fileName;
            if (input.ticks) {
                // One tick per row, all set; for a missing file rows is 0 and the ticks must be
                // empty.
                EXPECT_EQ(day.*input.ticks, std::vector<char>(rows, 1)) << missing << " " << input.fileName;
            }
        }
    }
}

TEST(LoadDay, NothingTriedIsMissing) {
    const DayLoad load;
    EXPECT_FALSE(load.Loaded());
    for (const LoadStatus status : load.statuses)
        EXPECT_EQ(status, LoadStatus::kMissing);
}
