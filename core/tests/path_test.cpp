#include <gtest/gtest.h>

#include "core/path.h"

TEST(FolderOf, CutsAtTheLastBackslashThatIsACharacter) {
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"C:\\tools\\Kolvane.exe", "C:\\tools"},
        {"C:\\a\\b\\c.exe", "C:\\a\\b"},
        {"Kolvane.exe", "Kolvane.exe"},
        {"", ""},
        {"C:\\Kolvane.exe", "C:"},
        {"\\Kolvane.exe", ""},
        {"C:\\tools\\", "C:\\tools"},
        // The second bytes of 表 and ソ are 0x5C, and they are no backslash.
        {"C:\\勤務\\シフト表.exe", "C:\\勤務"},
        {"C:\\勤務表\\Kolvane.exe", "C:\\勤務表"},
        {"C:\\ソ\\表", "C:\\ソ"},
        // One-byte katakana takes no second byte, so the backslash after it counts.
        {"C:\\ｿ\\a.exe", "C:\\ｿ"},
        // A lead byte (0x95) right before the end stands alone.
        {"C:\\a\\\x95", "C:\\a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
}

TEST(NameOf, TakesWhatFollowsTheLastBackslashThatIsACharacter) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\sites\\store-12", "store-12"}, {"store-12", "store-12"}, {"", ""}, {"C:\\tools\\", ""},
        {"C:\\店舗\\勤務表", "勤務表"},      {"C:\\ソ", "ソ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameOf(c.path), c.name) << c.path;
}

TEST(JoinPath, AddsOneSeparator) {
#ifdef _WIN32
    const std::string separator = "\\";
#else
    const std::string separator = "/";
#endif
    EXPECT_EQ(JoinPath("dir", "tekisei.csv"), "dir" + separator + "tekisei.csv");
    EXPECT_EQ(JoinPath("dir" + separator, "tekisei.csv"), "dir" + separator + "tekisei.csv");
}
