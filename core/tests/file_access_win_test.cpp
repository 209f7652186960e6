/*
 * Checks loading and saving on Windows when the path cannot be opened: a file that another handle
 * holds without sharing, or a folder. Loads must report the file as unreadable and leave the table
 * empty, and a failed save must leave the old file's bytes in place.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/csv_reader.h"
#include "core/handles_win.h"
#include "core/table_load.h"
#include "core/table_save.h"
#include "test_support/temp_folder.h"

namespace {

// Holds a file open the way another program does that shares it with no one.
UniqueFileHandle HoldExclusively(const std::string& path) {
    // A share mode of 0 makes further opens of the file fail until this handle is closed.
    // OPEN_EXISTING means that the file must be there already.
    return UniqueFileHandle(
        CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

TEST(FileAccessWin, FileHeldOpenWithoutSharingIsUnreadable) {
    const TempFolder folder;
    const std::string path = folder.Write("break.csv", "a,b\r\n1,2\r\n");
    Table table;
    {
        const UniqueFileHandle hold = HoldExclusively(path);
        ASSERT_TRUE(hold);
        CCsvReader reader;
        EXPECT_FALSE(reader.Load(path.c_str()));
        EXPECT_EQ(LoadTable(path.c_str(), table), LoadStatus::kUnreadable);
        EXPECT_TRUE(table.header.empty());
        EXPECT_EQ(table.cells.Columns(), 0u);
    }
    // The hold ended with the block above, so the same path now loads. This shows that the refusal
    // came from the hold and not from the file's content.
    EXPECT_EQ(LoadTable(path.c_str(), table), LoadStatus::kLoaded);
    EXPECT_EQ(table.header, (std::vector<std::string>{"a", "b"}));
}

TEST(FileAccessWin, SavingOverAFileHeldOpenWithoutSharingFails) {
    const TempFolder folder;
    const std::string path = folder.Write("out.csv", "old");
    {
        const UniqueFileHandle hold = HoldExclusively(path);
        ASSERT_TRUE(hold);
        EXPECT_FALSE(SaveTable(path.c_str(), {{"a"}, TextMatrix()}));
    }
    // Read after the hold is released, since the file could not be opened before.
    EXPECT_EQ(ReadBytes(path), "old");
}

TEST(FileAccessWin, FolderPathIsUnreadable) {
    const TempFolder folder;
    Table table;
    EXPECT_EQ(LoadTable(folder.Folder().c_str(), table), LoadStatus::kUnreadable);
    // The folder is tried with a trailing backslash too, as both spellings must give the same
    // status.
    const std::string withSeparator = folder.Folder() + "\\";
    EXPECT_EQ(LoadTable(withSeparator.c_str(), table), LoadStatus::kUnreadable);
    EXPECT_TRUE(table.header.empty());
}
