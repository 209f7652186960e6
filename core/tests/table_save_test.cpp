/*
 * Checks the bytes that SaveTable and WriteTable produce, and what is left in the folder when a
 * save is refused or fails. The tests build a table with MakeTable or MatrixOf, save it into a
 * TempFolder and compare raw file bytes and folder entries. Failures are provoked by replacing
 * entries of the FileAccess that ScopedFileCalls hands out, while PlatformFileAccess still gives a
 * fake the real call. Fakes that record their arguments do so in two file-level vectors, which
 * have to be cleared before the save under test.
 */
#include "core/table_save.h"
#include "core/table_load.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/stdio_file.h"
#include "core/tests/file_calls.h"
#include "test_support/temp_folder.h"
#include "test_support/text_tables.h"

namespace {

// A table and the exact bytes its save must give. Cells go out as they stand, so a cell with a
// comma has to carry its own quotes already.
struct SaveCase {
    const char* name;
    Names header;
    Grid cells;
    std::string_view file;
};

using namespace std::string_view_literals;

// The line of names is written even without rows, so one empty name gives a bare CR LF. Three
// empty cells give two commas, since only the separators remain.
const SaveCase kSaveCases[] = {
    {"names and no rows", {"a", "b"}, {}, "a,b\r\n"sv},
    {"one empty name", {""}, {}, "\r\n"sv},
    {"rows", {"id", "name"}, {{"1", "x"}, {"2", "y"}}, "id,name\r\n1,x\r\n2,y\r\n"sv},
    {"quoted comma and line break bare", {"\"a,b\""}, {{"\"x\r\ny\""}}, "\"a,b\"\r\n\"x\r\ny\"\r\n"sv},
    {"carriage returns bare", {"h\r", "i"}, {{"\r", "a\rb"}}, "h\r,i\r\n\r,a\rb\r\n"sv},
    {"empty cells", {"a", "b", "c"}, {{"", "", ""}, {"1", "", ""}}, "a,b,c\r\n,,\r\n1,,\r\n"sv},
    {"code page 932 and byte-order mark bytes unchanged",
     {"\x90\x6C\x90\x94", "\xEF\xBB\xBF"},
     {{"\x95\x5c", " "}},
     "\x90\x6C\x90\x94,\xEF\xBB\xBF\r\n\x95\x5c, \r\n"sv},
};

}  // namespace

TEST(TableSave, WritesUnquotedCrlfLines) {
    const TempFolder folder;
    // The path is the same in each round, so from the second case on the save replaces the file of
    // the case before.
    for (const SaveCase& c : kSaveCases) {
        const std::string path = folder.Path("out.csv");
        ASSERT_TRUE(SaveTable(path.c_str(), MakeTable(c.header, c.cells))) << c.name;
        EXPECT_EQ(ReadBytes(path), c.file) << c.name;
    }
}

// Files in the shape the writer produces come back byte for byte; other line ends become CRLF.
TEST(TableSave, LoadedTableIsWrittenBackByteForByte) {
    struct Case {
        std::string_view in, out;
    };
    // A missing last line break is added, and an empty file loads successfully but is written back
    // as a lone CR LF, the form of one empty name.
    const Case cases[] = {
        {"id,name\r\n1,a\r\n2,b\r\n"sv, "id,name\r\n1,a\r\n2,b\r\n"sv},
        {"id,name\r\n1,a\r\n2,b"sv, "id,name\r\n1,a\r\n2,b\r\n"sv},
        {"id,name\n1,a\n2,b\n"sv, "id,name\r\n1,a\r\n2,b\r\n"sv},
        {"\x8D\x48\x92\xF6,x\r\n\x95\x5c,\r\n"sv, "\x8D\x48\x92\xF6,x\r\n\x95\x5c,\r\n"sv},
        {"a\r\n"sv, "a\r\n"sv},
        {""sv, "\r\n"sv},
    };
    const TempFolder folder;
    for (const Case& c : cases) {
        const std::string in = folder.Write("in.csv", c.in);
        Table table;
        ASSERT_EQ(LoadTable(in.c_str(), table), LoadStatus::kLoaded);
        const std::string out = folder.Path("out.csv");
        ASSERT_TRUE(SaveTable(out.c_str(), table));
        EXPECT_EQ(ReadBytes(out), c.out) << c.in;
    }
}

// A table that would read back as another one is refused before the target is touched.
TEST(TableSave, TableThatWouldReadBackChangedIsRefusedAndTheTargetKept) {
    // Each entry would change its shape on the way back: the bare cell a,b in a table of one
    // column would return as two cells, and a table without names cannot be told from one with a
    // single empty name. The quoted forms of the comma and the line break are accepted in
    // kSaveCases.
    const struct {
        const char* name;
        Names header;
        Grid cells;
    } cases[] = {
        {"no names no rows", {}, {}},
        {"no names with rows", {}, {{}, {}, {}}},
        {"comma cell", {"h"}, {{"a,b"}}},
        {"single quote cell", {"h", "i"}, {{"\"x", "y"}, {"z", "w"}}},
        {"line break in a cell", {"h"}, {{"a\r\nb"}}},
        {"line feed in a name", {"a\nb"}, {}},
    };
    const TempFolder folder;
    for (const auto& c : cases) {
        const std::string path = folder.Write("out.csv", "old,file\r\n");
        EXPECT_FALSE(SaveTable(path.c_str(), MakeTable(c.header, c.cells))) << c.name;
        EXPECT_EQ(ReadBytes(path), "old,file\r\n") << c.name;
        EXPECT_EQ(FolderEntries(folder), Names{"out.csv"}) << c.name;
    }
}

TEST(TableSave, OverwriteReplacesTheWholeFile) {
    const TempFolder folder;
    // The old content is far longer than the 6 bytes of the new one, so any tail left from it
    // would show.
    const std::string path = folder.Write("out.csv", std::string(10000, 'x'));
    ASSERT_TRUE(SaveTable(path.c_str(), MakeTable({"a"}, {{"1"}})));
    EXPECT_EQ(ReadBytes(path), "a\r\n1\r\n");
}

TEST(TableSave, UnopenableTargetsFail) {
    const TempFolder folder;
    // The first target is the folder itself, the second lies in a folder that does not exist.
    EXPECT_FALSE(SaveTable(folder.Folder().c_str(), {{"a"}, TextMatrix()}));
    EXPECT_FALSE(SaveTable(folder.Path("no-such-folder/out.csv").c_str(), {{"a"}, TextMatrix()}));
}

#ifndef _WIN32
// The small table fails only when the buffer is flushed, the large one already in a line's write.
TEST(TableSave, WriteErrorsAreFailures) {
    // 1000 rows of 1000 bytes, about 1 MB with the line ends, so the data cannot wait in the
    // stream's buffer until the flush.
    TextMatrix large = MatrixOf(1, Grid(1000, {std::string(1000, 'x')}));
    // The device /dev/full can be opened, but writes to it fail for lack of space.
    EXPECT_FALSE(SaveTable("/dev/full", MakeTable({"a"}, {{"1"}})));
    EXPECT_FALSE(SaveTable("/dev/full", {{"a"}, large}));
    // Without rows the 100000 bytes are all in the line of names, so that line's write has to be
    // checked as well as those of the rows.
    EXPECT_FALSE(SaveTable("/dev/full", {{std::string(100000, 'n')}, TextMatrix()}));
}
#endif

namespace {

// A named way to make one call fail. `install` is a plain function pointer, so the lambdas in the
// table cannot capture anything and work only on the FileAccess they are given.
struct FailingCall {
    const char* name;
    void (*install)(FileAccess& calls);
};

// Each fake fails one call the save makes; those that fail after the work still do it, so that the
// stream is closed and the half-written file exists, as after a real failure.
const FailingCall kFailingCalls[] = {
    {"create", [](FileAccess& calls) { calls.createNewStream = [](const char*) -> std::FILE* { return nullptr; }; }},
    {"write part way",
     [](FileAccess& calls) {
         // Writes the first half only, 5 bytes of 10 for instance, and passes on the real call's
         // result for that half, so the save has to notice the short count.
         calls.writeStream = [](const void* data, size_t size, std::FILE* stream) {
             return PlatformFileAccess().writeStream(data, size / 2, stream);
         };
     }},
    {"flush", [](FileAccess& calls) { calls.flushStream = [](std::FILE*) { return false; }; }},
    {"commit to disk", [](FileAccess& calls) { calls.commitStream = [](std::FILE*) { return false; }; }},
    {"close",
     [](FileAccess& calls) {
         calls.closeStream = [](std::FILE* stream) {
             PlatformFileAccess().closeStream(stream);
             return false;
         };
     }},
    {"replace", [](FileAccess& calls) { calls.replaceFile = [](const char*, const char*) { return false; }; }},
    {"examine the target",
     [](FileAccess& calls) { calls.inspectTarget = [](const char*, SaveTarget&) { return false; }; }},
    {"keep the permissions",
     [](FileAccess& calls) { calls.protectLike = [](std::FILE*, const char*) { return false; }; }},
};

// Names handed to the creating and the replacing call, in call order. The fakes that fill these
// capture nothing, so the record lives outside the test.
std::vector<std::string> g_created;
std::vector<std::pair<std::string, std::string>> g_replaced;

}  // namespace

TEST(TableSave, AnyFailingCallLeavesTheTargetAsItWasAndNoTemporaryFile) {
    const TempFolder folder;
    // 100 rows of 102 bytes with their line ends, after 3 bytes for the name: 10203 bytes in all.
    const TextMatrix cells = MatrixOf(1, Grid(100, {std::string(100, 'x')}));
    for (const FailingCall& failing : kFailingCalls) {
        const std::string path = folder.Write("out.csv", "old,file\r\n1,2\r\n");
        // Made anew in each round, so exactly one call fails at a time and the fakes of one case
        // do not carry over to the next.
        ScopedFileCalls calls;
        failing.install(calls.Calls());
        EXPECT_FALSE(SaveTable(path.c_str(), {{"a"}, cells})) << failing.name;
        EXPECT_EQ(ReadBytes(path), "old,file\r\n1,2\r\n") << failing.name;
        EXPECT_EQ(FolderEntries(folder), Names{"out.csv"}) << failing.name;
    }
}

TEST(TableSave, FailedSaveWhoseCleanUpFailsStillKeepsTheTarget) {
    const TempFolder folder;
    const std::string path = folder.Write("out.csv", "old\r\n");
    ScopedFileCalls calls;
    calls.Calls().flushStream = [](std::FILE*) { return false; };
    // With removal failing too, the temporary file may stay behind, so only the target's content
    // is compared here and not the folder's entries.
    calls.Calls().removeFile = [](const char*) { return false; };
    EXPECT_FALSE(SaveTable(path.c_str(), MakeTable({"a"}, {{"1"}})));
    EXPECT_EQ(ReadBytes(path), "old\r\n");
}

// The new file is made beside the target under a random name, passing over a name that someone else
// took meanwhile, and then moved over it. Files that earlier saves left behind never block a save.
TEST(TableSave, WritesANewFileBesideTheTargetAndMovesItOver) {
    const TempFolder folder;
    const std::string path = folder.Write("out.csv", "old\r\n");
    for (int n = 0; n < 20; ++n)
        folder.Write("out.csv." + std::to_string(n) + ".tmp", "left by a killed save");
    g_created.clear();
    g_replaced.clear();
    ScopedFileCalls calls;
    calls.Calls().createNewStream = [](const char* name) {
        // Only the first call finds the list empty. It takes the very name the save has picked, so
        // the real creation below must fail and the save has to try another name. The temporary
        // StdioFile closes the file at once and leaves it empty.
        if (g_created.empty())
            StdioFile(std::fopen(name, "wb"));  // someone else's file, made just before ours
        // Recorded before the real call, so a refused name is in the list too and the second call
        // no longer plays the other program.
        g_created.emplace_back(name);
        return PlatformFileAccess().createNewStream(name);
    };
    calls.Calls().replaceFile = [](const char* from, const char* to) {
        g_replaced.emplace_back(from, to);
        return PlatformFileAccess().replaceFile(from, to);
    };
    ASSERT_TRUE(SaveTable(path.c_str(), MakeTable({"a"}, {{"1"}})));
    EXPECT_EQ(ReadBytes(path), "a\r\n1\r\n");
    ASSERT_EQ(g_created.size(), 2u);
    EXPECT_NE(g_created[0], g_created[1]);
    for (const std::string& name : g_created) {
        // What follows the target's path: a dot, 12 characters and .tmp, 17 characters in all.
        // Starting with the full path also proves that the new file lies in the target's folder.
        const std::string random = name.substr(path.size());
        EXPECT_EQ(name.substr(0, path.size()), path);
        EXPECT_EQ(random.size(), std::string(".0123456789ab.tmp").size()) << random;
    }
    ASSERT_EQ(g_replaced.size(), 1u);
    // The second name is the one moved over the target, as the first was taken.
    EXPECT_EQ(g_replaced[0], std::make_pair(g_created[1], path));
    // The other program's file is still there and still empty: the save neither wrote to it nor
    // removed it.
    EXPECT_EQ(ReadBytes(g_created[0]), "");
    // 20 left-over files, the target and the other program's file; the save's own temporary file
    // has become the target.
    EXPECT_EQ(FolderEntries(folder).size(), 22u);
}

// The stream variant that standard output takes: the write and the flush calls of the table above.
TEST(TableSave, WriteTableChecksEveryWriteAndTheFlush) {
    const TempFolder folder;
    const std::string path = folder.Path("out.csv");
    // Picks "write part way" and "flush" by their position, so an entry inserted before them in
    // kFailingCalls would silently change what is tested. The other entries concern steps around
    // the stream, which the caller here opens itself.
    for (const FailingCall& failing : {kFailingCalls[1], kFailingCalls[2]}) {
        StdioFile file(std::fopen(path.c_str(), "wb"));
        ASSERT_TRUE(file);
        ScopedFileCalls calls;
        failing.install(calls.Calls());
        EXPECT_FALSE(WriteTable(file.get(), MakeTable({"a", "b"}, {{"1", "2"}}))) << failing.name;
    }
    // The fakes went out of scope with the loop, so this write uses the real calls and must
    // succeed.
    StdioFile file(std::fopen(path.c_str(), "wb"));
    ASSERT_TRUE(WriteTable(file.get(), MakeTable({"a", "b"}, {{"1", "2"}})));
    file.reset();
    EXPECT_EQ(ReadBytes(path), "a,b\r\n1,2\r\n");
}

// The window program's CSV出力 saves through the same safe save as kolvane-plan: a replaced file keeps
// its protection, and a file the user may not write is refused and left as it was.
TEST(TableSave, ReplacedFileKeepsItsProtectionAndAReadOnlyOneIsRefused) {
    struct Case {
        const char* name;
        bool readOnly;
    };
    const Case cases[] = {{"private file", false}, {"read-only file", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder;
        const std::string path = folder.Write("out.csv", "old\r\n");
#ifdef _WIN32
        // On Windows the hidden attribute plays the part of the private mode: a freshly made file
        // would not have it, so it shows whether the protection was carried over.
        const DWORD attributes = c.readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_HIDDEN;
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), attributes));
#else
        // 0600 is narrower than what a new file usually gets, so a replacement made with default
        // permissions would be noticed.
        const mode_t mode = c.readOnly ? 0444 : 0600;
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
#endif
        EXPECT_EQ(SaveTable(path.c_str(), MakeTable({"a"}, {{"1"}})), !c.readOnly);
        EXPECT_EQ(ReadBytes(path), c.readOnly ? "old\r\n" : "a\r\n1\r\n");
        EXPECT_EQ(FolderEntries(folder), Names{"out.csv"});
#ifdef _WIN32
        EXPECT_EQ(GetFileAttributesA(path.c_str()) & attributes, attributes);
        // Windows does not delete a read-only file, so the attribute is taken off before the
        // TempFolder goes out of scope.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
#else
        struct stat info;
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        // The mask drops the file type bits, which st_mode holds beside the permissions.
        EXPECT_EQ(info.st_mode & 07777, mode);
#endif
    }
}
