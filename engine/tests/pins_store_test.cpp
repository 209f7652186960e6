// The window program's pins file: read and written back byte for byte, made in the break table's
// layout by the first pin, and never written when it could not be read.

#include "engine/pins_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/path.h"
#include "engine/tests/tables.h"
#include "engine/texts.h"
#include "test_support/temp_folder.h"
#include "test_support/text_tables.h"

namespace {

const Table kBreaks = MakeTable({"時間", "p1", "p2"}, {{"9:00", "", "休"}, {"10:00", "", ""}});

// A day of two workers and two slots around the pins table in `folder`.
Day DayWithPins(const PinsStore& store) {
    Day day = DayOf(MakeTable({"名前", "A", "B"}, {{"p1", "3", "2"}, {"p2", "2", "4"}}), {1, 1},
                    MakeTable({"時間", "A", "B"}, {{"9:00", "1", "0"}, {"10:00", "1", "1"}}), {1, 1}, kBreaks);
    GivePins(store, day);
    return day;
}

TEST(PinsStore, ReadsAndWritesBackByteForByte) {
    const TempFolder folder;
    const struct {
        const char* name;
        std::string bytes;
        uint32_t slotRow, workerRow;  // a cell without a pin
    } files[] = {
        {"plain", "時間,p1,p2\r\n9:00,A,\r\n10:00,,空き\r\n", 1, 0},
        {"own labels and names", "slot,x,y\r\n朝,,B\r\n昼,レジ,\r\n", 0, 0},
        {"UTF-8 with its mark", "\xEF\xBB\xBFtime,p1,p2\r\n9:00,A,\r\n10:00,,\r\n", 1, 1},
    };
    for (const auto& file : files) {
        const std::string path = folder.Write("fixed.csv", file.bytes);
        PinsStore store = ReadPinsStore(path);
        ASSERT_TRUE(store.exists && store.Usable()) << file.name;
        ASSERT_TRUE(SavePinsStore(path, store));
        EXPECT_EQ(ReadBytes(path), file.bytes) << file.name;
        // A pin set and taken away again leaves the file as it was.
        ASSERT_TRUE(SetPinText(store, kBreaks, file.slotRow, file.workerRow, "B"));
        ASSERT_TRUE(SavePinsStore(path, store));
        EXPECT_NE(ReadBytes(path), file.bytes) << file.name;
        ASSERT_TRUE(SetPinText(store, kBreaks, file.slotRow, file.workerRow, ""));
        ASSERT_TRUE(SavePinsStore(path, store));
        EXPECT_EQ(ReadBytes(path), file.bytes) << file.name;
    }
}

TEST(PinsStore, TheFirstPinMakesTheFileInTheBreakTablesLayout) {
    const TempFolder folder;
    const std::string path = folder.Path("fixed.csv");
    PinsStore store = ReadPinsStore(path);
    EXPECT_TRUE(store.Usable());
    EXPECT_FALSE(store.exists);
    EXPECT_FALSE(DayWithPins(store).pinsGiven);
    EXPECT_FALSE(SetPinText(store, kBreaks, 2, 0, "A"));  // no such slot
    EXPECT_FALSE(SetPinText(store, kBreaks, 0, 2, "A"));  // no such worker
    ASSERT_TRUE(SetPinText(store, kBreaks, 1, 1, "B"));
    ASSERT_TRUE(SavePinsStore(path, store));
    EXPECT_EQ(ReadBytes(path), "時間,p1,p2\r\n9:00,,\r\n10:00,,B\r\n");
    ASSERT_TRUE(SetPinText(store, kBreaks, 0, 0, engine_texts::kKeptFree));
    ASSERT_TRUE(ClearPinTexts(store));
    ASSERT_TRUE(SavePinsStore(path, store));
    EXPECT_EQ(ReadBytes(path), "時間,p1,p2\r\n9:00,,\r\n10:00,,\r\n");
}

// Each file that cannot be used says why, gives no pins and is never written.
TEST(PinsStore, AFileThatCannotBeUsedIsLeftAsItIs) {
    const TempFolder folder;
    const std::string unconvertible = "\xEF\xBB\xBFtime,p1,p2\r\n9:00,\xF0\x9F\x98\x80,\r\n10:00,,\r\n";
    const std::string tooShort = "時間,p1,p2\r\n9:00,A,\r\n";
    const std::string tooWide = "時間,p1,p2,p3\r\n9:00,A,,\r\n10:00,,,\r\n";
    const struct {
        const char* name;
        std::string bytes;
        std::string problem;
    } cases[] = {
        {"a character without a code page 932 form", unconvertible, "1行目の2列目"},
        {"fewer rows than the break table", tooShort, "fixed.csv 1行・3列、break.csv 2行・3列"},
        {"more columns than the break table", tooWide, "fixed.csv 2行・4列、break.csv 2行・3列"},
    };
    for (const auto& c : cases) {
        const std::string path = folder.Write("fixed.csv", c.bytes);
        PinsStore store = ReadPinsStore(path);
        const Day day = DayWithPins(store);
        const Plan plan = PlanDay(day);
        NotePinsShape(plan, store);
        EXPECT_FALSE(store.Usable()) << c.name;
        EXPECT_NE(store.problem.find(c.problem), std::string::npos) << c.name << ": " << store.problem;
        EXPECT_TRUE(plan.pins.empty()) << c.name;
        EXPECT_FALSE(SetPinText(store, kBreaks, 1, 0, "A")) << c.name;
        EXPECT_FALSE(ClearPinTexts(store)) << c.name;
        EXPECT_FALSE(SavePinsStore(path, store)) << c.name;
        EXPECT_EQ(ReadBytes(path), c.bytes) << c.name;
    }
    // A folder where the file should be cannot be read at all.
    std::filesystem::create_directory(folder.Path("held"));
    const PinsStore held = ReadPinsStore(JoinPath(folder.Folder(), "held"));
    EXPECT_EQ(held.problem, LoadFailedMessage(kPinsInput));
    EXPECT_FALSE(SavePinsStore(folder.Path("held"), held));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path("held")));
}

}  // namespace
