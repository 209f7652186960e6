/*
 * Loads tables from files, an open stream and a named pipe, and checks the status, the names and
 * the cells that come back. Ordinary cases write bytes into a temporary folder, load them and
 * compare the result with a grid of texts. Read errors and memory shortage are brought about by
 * replacing single calls for the length of a scope, and the table must then still be empty. Input
 * that cannot be read comes back as a status, while too little memory throws std::bad_alloc.
 */
#include "core/table_load.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/stdio_file.h"
#include "core/tests/file_calls.h"
#include "core/tests/memory_calls.h"
#include "test_support/temp_folder.h"
#include "test_support/text_tables.h"

namespace {

struct LoadCase {
    const char* name;
    // The sv literals carry their length, so the zero byte in the last case and the bytes after it
    // do reach the file. A plain C string would end at that byte.
    std::string_view file;
    Names header;
    // Data rows only; the names line is not counted.
    uint32_t rows;
    Grid cells;
};

using namespace std::string_view_literals;

// The widest row sets the width: "a" above "2,3,4" gets two more empty names, and shorter rows are
// filled with empty cells. A final line break opens no row, but an empty line does, so "h1,h2",
// "d1,d2" and an empty line make 2 rows. An empty file still has one column, with an empty name. A
// zero byte after a line feed ends the table, so "3,4" is not loaded.
const LoadCase kLoadCases[] = {
    {"empty file", ""sv, {""}, 0, {}},
    {"names only", "a,b,c"sv, {"a", "b", "c"}, 0, {}},
    {"names only with a line break", "a,b,c\r\n"sv, {"a", "b", "c"}, 0, {}},
    {"one data row CRLF", "h1,h2\r\nd1,d2\r\n"sv, {"h1", "h2"}, 1, {{"d1", "d2"}}},
    {"one data row no final break", "h1,h2\r\nd1,d2"sv, {"h1", "h2"}, 1, {{"d1", "d2"}}},
    {"one data row LF", "h1,h2\nd1,d2\n"sv, {"h1", "h2"}, 1, {{"d1", "d2"}}},
    {"trailing empty line", "h1,h2\r\nd1,d2\r\n\r\n"sv, {"h1", "h2"}, 2, {{"d1", "d2"}, {"", ""}}},
    {"short row", "a,b,c\r\nx\r\n1,2,3\r\n"sv, {"a", "b", "c"}, 2, {{"x", "", ""}, {"1", "2", "3"}}},
    {"long row", "a,b\r\n1,2,3\r\n"sv, {"a", "b", ""}, 1, {{"1", "2", "3"}}},
    {"wide row among narrow ones",
     "a\r\n1\r\n2,3,4\r\n5\r\n,\r\n"sv,
     {"a", "", ""},
     4,
     {{"1", "", ""}, {"2", "3", "4"}, {"5", "", ""}, {"", "", ""}}},
    {"quotes kept", "\"n,1\",m\r\n\"x\r\ny\",\"\"\r\n"sv, {"\"n,1\"", "m"}, 1, {{"\"x\r\ny\"", "\"\""}}},
    {"byte-order mark", "\xEF\xBB\xBFid,name\r\n1,a\r\n"sv, {"id", "name"}, 1, {{"1", "a"}}},
    {"spaces and code page 932",
     " \x90\x6C ,\x95\x5c\r\n\x83\x5c,  \r\n"sv,
     {" \x90\x6C ", "\x95\x5c"},
     1,
     {{"\x83\x5c", "  "}}},
    {"zero byte after a line feed",
     "a,b\r\n1,2\r\n\0"
     "3,4\r\n"sv,
     {"a", "b"},
     1,
     {{"1", "2"}}},
};

}  // namespace

TEST(TableLoad, BuildsNamesAndCellsFromTheFile) {
    const TempFolder folder;
    for (const LoadCase& c : kLoadCases) {
        const std::string path = folder.Write("table.csv", c.file);
        Table table;
        ASSERT_EQ(LoadTable(path.c_str(), table), LoadStatus::kLoaded) << c.name;
        EXPECT_EQ(table.header, c.header) << c.name;
        EXPECT_EQ(table.cells.Rows(), c.rows) << c.name;
        // Checked apart from the grid, which is empty when there are no rows and so cannot show
        // the width: "a,b,c" alone has 0 rows and 3 columns.
        EXPECT_EQ(table.cells.Columns(), c.header.size()) << c.name;
        EXPECT_EQ(GridOf(table.cells), c.cells) << c.name;
    }
}

TEST(TableLoad, MissingFileLeavesTheTableUntouched) {
    const TempFolder folder;
    Table table;
    EXPECT_EQ(LoadTable(folder.Path("tekisei.csv").c_str(), table), LoadStatus::kMissing);
    // Here the folder is missing as well, which gives the same status as a missing file in a
    // folder that exists.
    EXPECT_EQ(LoadTable(folder.Path("no-such-folder/tekisei.csv").c_str(), table), LoadStatus::kMissing);
    EXPECT_TRUE(table.header.empty());
    EXPECT_EQ(table.cells.Rows(), 0u);
    EXPECT_EQ(table.cells.Columns(), 0u);
}

TEST(TableLoad, FolderExistsButIsUnreadable) {
    const TempFolder folder;
    Table table;
    // Something exists at this path, so the status has to differ from that of a missing file.
    EXPECT_EQ(LoadTable(folder.Folder().c_str(), table), LoadStatus::kUnreadable);
    EXPECT_TRUE(table.header.empty());
    EXPECT_EQ(table.cells.Columns(), 0u);
}

// 0x5C is also a backslash: the path must reach the file system as bytes of the ANSI code page.
TEST(TableLoad, PathInCodePage932WithBackslashTrailByte) {
    const TempFolder folder;
    const std::string path = folder.Write("\x95\x5c.csv", "a\r\n1\r\n");
    Table table;
    ASSERT_EQ(LoadTable(path.c_str(), table), LoadStatus::kLoaded);
    EXPECT_EQ(table.header, Names{"a"});
    EXPECT_EQ(GridOf(table.cells), (Grid{{"1"}}));
}

namespace {

struct FailingRead {
    const char* name;
    // A plain function pointer, so the lambdas in the list below cannot capture anything.
    void (*install)(FileAccess& calls);
};

const FailingRead kFailingReads[] = {
    {"stream open",
     [](FileAccess& calls) { calls.openStream = [](const char*, const char*) -> std::FILE* { return nullptr; }; }},
    {"one byte short",
     [](FileAccess& calls) {
         // Real bytes arrive, one fewer than asked for, so only the returned count shows the loss.
         // The read goes through PlatformFileAccess() because a call through the replaced entry
         // would land here again.
         calls.readStream = [](void* buffer, size_t size, std::FILE* stream) {
             return PlatformFileAccess().readStream(buffer, size - 1, stream);
         };
     }},
    {"read error", [](FileAccess& calls) { calls.readStream = [](void*, size_t, std::FILE*) -> size_t { return 0; }; }},
    {"size query", [](FileAccess& calls) { calls.queryFileSize = [](const char*, uint64_t&) { return false; }; }},
};

constexpr uint64_t kCellBytes = TextMatrix::kCellBytes;

}  // namespace

TEST(TableLoad, ReadThatBringsLessThanTheFileIsUnreadable) {
    const TempFolder folder;
    const std::string path = folder.Write("table.csv", "a,b\r\n1,2\r\n");
    for (const FailingRead& failing : kFailingReads) {
        ScopedFileCalls calls;
        failing.install(calls.Calls());
        Table table;
        EXPECT_EQ(LoadTable(path.c_str(), table), LoadStatus::kUnreadable) << failing.name;
        EXPECT_TRUE(table.header.empty()) << failing.name;
        EXPECT_EQ(table.cells.Columns(), 0u) << failing.name;
    }
}

// 1000 commas and 1000 line feeds make 999 rows of 1001 cells. The check counts the cell type's size,
// so one byte less than those cells need is refused, as an allocation that fails would be.
TEST(TableLoad, TableBeyondTheFreeMemoryIsRefusedBeforeItIsAllocated) {
    const TempFolder folder;
    // The commas and the first line feed form a names line of 1001 empty names; each of the other
    // 999 line feeds ends an empty row, which is filled up to that width.
    const std::string path = folder.Write("table.csv", std::string(1000, ',') + std::string(1000, '\n'));
    // Static, so that the lambda can read it without a capture and sees each new value set below.
    static uint64_t available;
    ScopedMemoryCalls calls;
    calls.Calls().availableMemory = [] { return available; };
    // 999 * 1001 = 999,999 cells, multiplied in 64 bits.
    const uint64_t need = uint64_t{999} * 1001 * kCellBytes;

    available = need - 1;
    Table table;
    EXPECT_THROW(LoadTable(path.c_str(), table), std::bad_alloc);
    EXPECT_TRUE(table.header.empty());
    EXPECT_EQ(table.cells.Rows(), 0u);
    EXPECT_EQ(table.cells.Columns(), 0u);

    // Exactly enough is accepted, so the two loads pin the bound to the byte. The table that was
    // refused before is used again and has to load normally.
    available = need;
    ASSERT_EQ(LoadTable(path.c_str(), table), LoadStatus::kLoaded);
    EXPECT_EQ(table.cells.Rows(), 999u);
    EXPECT_EQ(table.cells.Columns(), 1001u);
}

// 40 KB of commas and line feeds make 400 million cells, gigabytes of matrix: refused at once on a
// machine with 1 GiB free, not allocated.
TEST(TableLoad, SmallFileOfSeparatorsThatWouldNeedGigabytesIsRefused) {
    const TempFolder folder;
    // 20001 columns by 19999 rows are 399,999,999 cells, which pass 1 GiB from 3 bytes a cell on.
    const std::string path = folder.Write("table.csv", std::string(20000, ',') + std::string(20000, '\n'));
    ScopedMemoryCalls calls;
    calls.Calls().availableMemory = [] { return uint64_t{1} << 30; };
    Table table;
    EXPECT_THROW(LoadTable(path.c_str(), table), std::bad_alloc);
    EXPECT_TRUE(table.header.empty());
}

// A pipe or a device has no size; its bytes are read to the end and split as a file's would be.
TEST(TableLoad, StreamIsReadToItsEnd) {
    const TempFolder folder;
    // One field of 300,000 bytes must come through whole, and the last row counts although no line
    // break ends it.
    const std::string bytes = "a,b\r\n" + std::string(300000, 'x') + ",1\r\n2,3";
    StdioFile stream(std::fopen(folder.Write("in.csv", bytes).c_str(), "rb"));
    ASSERT_TRUE(stream);
    Table table;
    // Only the open stream is handed over, so there is no path by which to ask for a size.
    ASSERT_EQ(LoadTableFrom(stream.get(), table), LoadStatus::kLoaded);
    EXPECT_EQ(table.header, (Names{"a", "b"}));
    EXPECT_EQ(GridOf(table.cells), (Grid{{std::string(300000, 'x'), "1"}, {"2", "3"}}));
}

#ifndef _WIN32
// A named pipe is opened once, so that what its writer wrote before the open is not lost.
TEST(TableLoad, NamedPipeIsReadToItsEnd) {
    const TempFolder folder;
    const std::string pipe = folder.Path("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe for writing blocks until a reader opens it, so the writer needs its own
    // thread while this one loads. The load finds the end once the writer has closed its side.
    std::thread writer([&] {
        StdioFile out(std::fopen(pipe.c_str(), "wb"));
        std::fputs("name,A\r\np1,3\r\n", out.get());
    });
    Table table;
    // EXPECT and not ASSERT: leaving the test here would destroy a thread that is not joined,
    // which terminates the whole program.
    EXPECT_EQ(LoadTable(pipe.c_str(), table), LoadStatus::kLoaded);
    writer.join();
    EXPECT_EQ(table.header, (Names{"name", "A"}));
    EXPECT_EQ(GridOf(table.cells), (Grid{{"p1", "3"}}));
}

#endif
