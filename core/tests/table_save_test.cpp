#include "core/table.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/tests/table_grid.h"
#include "core/tests/temp_folder.h"

namespace {

struct SaveCase {
    const char* name;
    Names header;
    Grid cells;
    std::string_view file;
};

using namespace std::string_view_literals;

const SaveCase kSaveCases[] = {
    {"no names no rows", {}, {}, ""sv},
    {"no names with rows", {}, {{}, {}, {}}, ""sv},
    {"names and no rows", {"a", "b"}, {}, "a,b\r\n"sv},
    {"one empty name", {""}, {}, "\r\n"sv},
    {"rows", {"id", "name"}, {{"1", "x"}, {"2", "y"}}, "id,name\r\n1,x\r\n2,y\r\n"sv},
    {"comma cell bare", {"h"}, {{"a,b"}}, "h\r\na,b\r\n"sv},
    {"quote cell bare", {"h", "i"}, {{"\"", "x"}, {"y", "z"}}, "h,i\r\n\",x\r\ny,z\r\n"sv},
    {"line break in a cell bare", {"h"}, {{"a\r\nb"}}, "h\r\na\r\nb\r\n"sv},
    {"empty cells", {"a", "b", "c"}, {{"", "", ""}, {"1", "", ""}}, "a,b,c\r\n,,\r\n1,,\r\n"sv},
    {"code page 932 and byte-order mark bytes unchanged",
     {"\x90\x6C\x90\x94", "\xEF\xBB\xBF"},
     {{"\x95\x5c", " "}},
     "\x90\x6C\x90\x94,\xEF\xBB\xBF\r\n\x95\x5c, \r\n"sv},
};

}  // namespace

TEST(TableSave, WritesUnquotedCrlfLines) {
    const CTempFolder folder;
    for (const SaveCase& c : kSaveCases) {
        const std::string path = folder.Path("out.csv");
        const TextMatrix cells = MatrixOf(static_cast<uint32_t>(c.header.size()), c.cells);
        ASSERT_TRUE(SaveTable(path.c_str(), c.header, cells)) << c.name;
        EXPECT_EQ(ReadBytes(path), c.file) << c.name;
    }
}

// Files in the shape the writer produces come back byte for byte; other line ends become CRLF.
TEST(TableSave, LoadedTableIsWrittenBackByteForByte) {
    struct Case {
        std::string_view in, out;
    };
    const Case cases[] = {
        {"id,name\r\n1,a\r\n2,b\r\n"sv, "id,name\r\n1,a\r\n2,b\r\n"sv},
        {"id,name\r\n1,a\r\n2,b"sv, "id,name\r\n1,a\r\n2,b\r\n"sv},
        {"id,name\n1,a\n2,b\n"sv, "id,name\r\n1,a\r\n2,b\r\n"sv},
        {"\x8D\x48\x92\xF6,x\r\n\x95\x5c,\r\n"sv, "\x8D\x48\x92\xF6,x\r\n\x95\x5c,\r\n"sv},
        {"a\r\n"sv, "a\r\n"sv},
        {""sv, "\r\n"sv},
    };
    const CTempFolder folder;
    for (const Case& c : cases) {
        const std::string in = folder.Write("in.csv", c.in);
        Names header;
        TextMatrix cells;
        ASSERT_EQ(LoadTable(in.c_str(), header, cells), LoadStatus::kLoaded);
        const std::string out = folder.Path("out.csv");
        ASSERT_TRUE(SaveTable(out.c_str(), header, cells));
        EXPECT_EQ(ReadBytes(out), c.out) << c.in;
    }
}

TEST(TableSave, CommaCellReadsBackAsTwoCells) {
    const CTempFolder folder;
    const std::string path = folder.Path("out.csv");
    ASSERT_TRUE(SaveTable(path.c_str(), {"h"}, MatrixOf(1, {{"a,b"}})));
    Names header;
    TextMatrix cells;
    ASSERT_EQ(LoadTable(path.c_str(), header, cells), LoadStatus::kLoaded);
    EXPECT_EQ(header, (Names{"h", ""}));
    EXPECT_EQ(GridOf(cells), (Grid{{"a", "b"}}));
}

TEST(TableSave, SingleQuoteCellSwallowsTheRestOnReading) {
    const CTempFolder folder;
    const std::string path = folder.Path("out.csv");
    ASSERT_TRUE(SaveTable(path.c_str(), {"h", "i"}, MatrixOf(2, {{"\"x", "y"}, {"z", "w"}})));
    Names header;
    TextMatrix cells;
    ASSERT_EQ(LoadTable(path.c_str(), header, cells), LoadStatus::kLoaded);
    EXPECT_EQ(header, (Names{"h", "i"}));
    EXPECT_EQ(GridOf(cells), (Grid{{"\"x,y\r\nz,w\r\n", ""}}));
}

TEST(TableSave, OverwriteReplacesTheWholeFile) {
    const CTempFolder folder;
    const std::string path = folder.Write("out.csv", std::string(10000, 'x'));
    ASSERT_TRUE(SaveTable(path.c_str(), {"a"}, MatrixOf(1, {{"1"}})));
    EXPECT_EQ(ReadBytes(path), "a\r\n1\r\n");
}

TEST(TableSave, UnopenableTargetsFail) {
    const CTempFolder folder;
    EXPECT_FALSE(SaveTable(folder.Folder().c_str(), {"a"}, TextMatrix()));
    EXPECT_FALSE(SaveTable(folder.Path("no-such-folder/out.csv").c_str(), {"a"}, TextMatrix()));
}

#ifndef _WIN32
// The small table fails only when the buffer is flushed, the large one already in a line's write.
TEST(TableSave, WriteErrorsAreFailures) {
    TextMatrix large = MatrixOf(1, Grid(1000, {std::string(1000, 'x')}));
    EXPECT_FALSE(SaveTable("/dev/full", {"a"}, MatrixOf(1, {{"1"}})));
    EXPECT_FALSE(SaveTable("/dev/full", {"a"}, large));
    EXPECT_FALSE(SaveTable("/dev/full", {std::string(100000, 'n')}, TextMatrix()));
}
#endif
