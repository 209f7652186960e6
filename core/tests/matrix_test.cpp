#include "core/matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "core/csv_reader.h"
#include "core/table_load.h"
#include "test_support/text_tables.h"

TEST(Matrix, NewMatrixIsEmptyAndRefusesEveryAccess) {
    TextMatrix m;
    EXPECT_EQ(m.Rows(), 0u);
    EXPECT_EQ(m.Columns(), 0u);
    std::string value = "kept";
    EXPECT_FALSE(m.SetAt(0, 0, "x"));
    EXPECT_FALSE(m.GetAt(0, 0, value));
    EXPECT_EQ(value, "kept");
}

// A shape with one side of 0 still reports the other side, so the counts alone do not tell that a
// cell exists.
TEST(Matrix, ZeroSidedShapesKeepTheirCountsButHaveNoCells) {
    struct Case {
        uint32_t rows, columns;
    };
    for (const Case c : {Case{0, 5}, Case{5, 0}}) {
        IntMatrix m;
        m.Resize(c.rows, c.columns);
        EXPECT_EQ(m.Rows(), c.rows);
        EXPECT_EQ(m.Columns(), c.columns);
        int32_t value = 7;
        EXPECT_FALSE(m.SetAt(0, 0, 1));
        EXPECT_FALSE(m.GetAt(0, 0, value));
        EXPECT_EQ(value, 7);
    }
}

// An equal shape must not be treated as nothing to do: callers get empty cells from each Resize.
TEST(Matrix, ResizeToTheSameShapeEmptiesEveryCell) {
    TextMatrix m;
    m.Resize(2, 3);
    ASSERT_TRUE(m.SetAt(1, 2, "\x95\x5c"));  // a CP932 character with a backslash trail byte
    m.Resize(2, 3);
    std::string value = "x";
    ASSERT_TRUE(m.GetAt(1, 2, value));
    EXPECT_EQ(value, "");
}

TEST(Matrix, AccessIsBoundsTestedOnEachAxis) {
    IntMatrix m;
    m.Resize(2, 3);
    EXPECT_TRUE(m.SetAt(1, 2, 42));
    EXPECT_FALSE(m.SetAt(2, 0, 1));
    // Each axis needs its own test. In a 2 by 3 matrix, row 0 column 3 would be flat index 3,
    // which is the valid cell of row 1 column 0.
    EXPECT_FALSE(m.SetAt(0, 3, 1));
    // The largest 32-bit value, 4294967295, would wrap around if it were multiplied or added to
    // before the bounds test.
    EXPECT_FALSE(m.SetAt(static_cast<uint32_t>(-1), 0, 1));
    EXPECT_FALSE(m.SetAt(0, static_cast<uint32_t>(-1), 1));
    int32_t value = 0;
    EXPECT_TRUE(m.GetAt(1, 2, value));
    EXPECT_EQ(value, 42);
}

TEST(Matrix, ReadingPastTheShapeKeepsTheLastValueRead) {
    TextMatrix m;
    m.Resize(1, 2);
    m.SetAt(0, 0, "first");
    std::string value;
    m.GetAt(0, 0, value);
    // Column 2 is past the two columns, so this read fails and the value must remain from the read
    // before.
    m.GetAt(0, 2, value);
    EXPECT_EQ(value, "first");
}

TEST(Matrix, ClearReleasesTheShape) {
    TextMatrix m;
    m.Resize(3, 4);
    m.Clear();
    EXPECT_EQ(m.Rows(), 0u);
    EXPECT_EQ(m.Columns(), 0u);
    EXPECT_FALSE(m.SetAt(0, 0, "x"));
}

TEST(Matrix, CopyIsIndependentOfItsSource) {
    IntMatrix source;
    source.Resize(2, 2);
    // Each value names its place, row times ten plus column: 11 for row 1 column 1, and 10 for row
    // 1 column 0.
    for (uint32_t r = 0; r < 2; ++r)
        for (uint32_t c = 0; c < 2; ++c)
            source.SetAt(r, c, static_cast<int32_t>(r * 10 + c));
    IntMatrix copy(source);
    copy.SetAt(1, 1, -5);
    int32_t value = 0;
    source.GetAt(1, 1, value);
    EXPECT_EQ(value, 11);
    copy.GetAt(1, 0, value);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(copy.Rows(), 2u);
    EXPECT_EQ(copy.Columns(), 2u);
}

// A reshape within the block keeps its cells where they were; one past it, or after the block went to
// another matrix, gets a new zeroed block. Every shape is usable to its last cell.
TEST(Matrix, ResizeForOverwriteKeepsTheBlockOnlyWhileItHoldsTheShape) {
    IntMatrix m;
    // This block holds 4 x 6 = 24 cells. The 6 x 4 shape needs 24 as well and keeps it, whereas 5
    // x 5 needs 25 and gets a new one, which is why the 7 is gone afterwards.
    m.ResizeForOverwrite(4, 6);
    m.SetAt(0, 0, 7);
    const int32_t* const block = m.Row(0);
    m.ResizeForOverwrite(6, 4);  // as many cells
    EXPECT_EQ(m.Row(0), block);
    EXPECT_EQ(m.At(0, 0), 7);
    EXPECT_TRUE(m.SetAt(5, 3, 1));
    EXPECT_FALSE(m.SetAt(6, 0, 1));
    m.ResizeForOverwrite(5, 5);  // one cell more
    EXPECT_EQ(m.At(0, 0), 0);
    EXPECT_TRUE(m.SetAt(4, 4, 2));
    IntMatrix taken(std::move(m));
    m.ResizeForOverwrite(2, 2);  // the moved-from matrix holds no block
    EXPECT_TRUE(m.SetAt(1, 1, 3));
    EXPECT_EQ(m.At(1, 1), 3);
    EXPECT_EQ(taken.At(4, 4), 2);
    taken.Clear();
    taken.ResizeForOverwrite(1, 1);
    EXPECT_TRUE(taken.SetAt(0, 0, 4));
}

TEST(Matrix, ShapesBeyondThirtyTwoBitsFailAsOutOfMemoryAndLeaveTheMatrixEmpty) {
    struct Case {
        uint32_t rows, columns;
    };
    // The first overflows the cell count, the second only the byte size of the text cells.
    for (const Case c : {Case{65536, 65536}, Case{1u << 16, 1u << 13}}) {
        // 65536 x 65536 is 2^32, which wraps to 0 in 32 bits and would look like an empty matrix.
        // 2^16 x 2^13 is 2^29, which fits as a count but no longer as a byte size once a cell
        // takes eight bytes. The matrix has a shape beforehand, so the zero counts below show that
        // the failure emptied it.
        TextMatrix m;
        m.Resize(2, 2);
        EXPECT_THROW(m.Resize(c.rows, c.columns), std::bad_alloc);
        EXPECT_EQ(m.Rows(), 0u);
        EXPECT_EQ(m.Columns(), 0u);
    }
}

namespace {

using namespace std::string_view_literals;

// A loader's text: the bytes as given, already split into zero-terminated fields, and one zero after.
std::shared_ptr<char[]> SplitBuffer(std::string_view bytes) {
    // make_shared zero-fills the array, so the extra last byte is the closing zero without being
    // written.
    auto text = std::make_shared<char[]>(bytes.size() + 1);
    std::copy(bytes.begin(), bytes.end(), text.get());
    return text;
}

std::string Text(const TextMatrix& m, uint32_t row, uint32_t column) {
    return std::string(m.At(row, column));
}

// CP932 characters whose trail byte is 0x5C, the backslash: 表, ソ, 能.
constexpr std::string_view kBackslashTrails = "\x95\x5c\x83\x5c\x94\x5c";

}  // namespace

TEST(TextMatrix, CellsReadAsZeroTerminatedViews) {
    TextMatrix m;
    m.Resize(1, 4);
    m.SetAt(0, 0, std::string("string"));
    m.SetAt(0, 1, "view"sv);
    m.SetAt(0, 2, "chars");
    for (uint32_t c = 0; c < 4; ++c) {
        const CellView cell = m.At(0, c);
        // Column 3 was never set. Even such a cell must give a pointer to an empty string, not
        // null.
        ASSERT_NE(cell.c_str(), nullptr);
        EXPECT_EQ(cell.c_str()[cell.size()], '\0');
        EXPECT_EQ(std::string_view(cell), std::string_view(cell.c_str()));
    }
    EXPECT_EQ(Text(m, 0, 0), "string");
    EXPECT_EQ(Text(m, 0, 1), "view");
    EXPECT_EQ(Text(m, 0, 2), "chars");
    EXPECT_TRUE(m.At(0, 3).empty());
    EXPECT_TRUE(m.At(0, 2) == "chars");
}

TEST(TextMatrix, SetAtKeepsEveryByte) {
    // The second text has four bytes with a zero in the middle and one at the end. It is built
    // from a view, as a plain literal would be cut to "a".
    const std::string values[] = {
        std::string(kBackslashTrails),
        std::string("a\0b\0"sv),
        "\"quoted, with comma\"\r\n",
        std::string(100000, '\x82'),
        "",
    };
    TextMatrix m;
    m.Resize(1, static_cast<uint32_t>(std::size(values)));
    for (uint32_t c = 0; c < std::size(values); ++c)
        ASSERT_TRUE(m.SetAt(0, c, values[c]));
    for (uint32_t c = 0; c < std::size(values); ++c) {
        std::string read = "old";
        ASSERT_TRUE(m.GetAt(0, c, read));
        EXPECT_EQ(read, values[c]);
        // The size is compared as well, so a cell measured up to its first zero byte would fail
        // here.
        EXPECT_EQ(m.At(0, c).size(), values[c].size());
    }
}

TEST(TextMatrix, SharedCellsReferToTheTextAndKeepItAlive) {
    auto text = SplitBuffer("x\0\x95\x5c\0\0tail"sv);
    const char* const start = text.get();
    const std::weak_ptr<char[]> watch = text;
    TextMatrix m;
    // The length of 11 counts ten bytes of text and the closing zero. The buffer is moved in,
    // which leaves the matrix as its only owner, so it must live until Clear and end there.
    m.ResizeSharing(1, 3, std::move(text), 11);
    EXPECT_TRUE(m.SetShared(0, 0, start));
    EXPECT_TRUE(m.SetShared(0, 1, start + 2));
    // Offset 5 is the second of two zero bytes in a row, so the cell is empty.
    EXPECT_TRUE(m.SetShared(0, 2, start + 5));
    EXPECT_FALSE(m.SetShared(1, 0, start));
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(Text(m, 0, 0), "x");
    EXPECT_EQ(Text(m, 0, 1), "\x95\x5c");
    EXPECT_EQ(Text(m, 0, 2), "");
    // The same address shows that the cell refers into the buffer and holds no copy.
    EXPECT_EQ(m.At(0, 1).data(), start + 2);
    m.Clear();
    EXPECT_TRUE(watch.expired());
}

TEST(TextMatrix, EditingASharedCellLeavesTheTextAndTheOtherCells) {
    auto text = SplitBuffer("one\0two\0"sv);
    const char* const start = text.get();
    TextMatrix m;
    m.ResizeSharing(1, 2, text, 9);
    m.SetShared(0, 0, start);
    m.SetShared(0, 1, start + 4);
    // The new text must be stored outside the shared buffer. Written in place, its six bytes would
    // run over "one" and into "two", which starts at offset 4.
    ASSERT_TRUE(m.SetAt(0, 0, std::string(kBackslashTrails)));
    EXPECT_EQ(Text(m, 0, 0), kBackslashTrails);
    EXPECT_EQ(Text(m, 0, 1), "two");
    EXPECT_EQ(std::string_view(start, 8), "one\0two\0"sv);
    // Writing back the text a cell holds stores no copy.
    m.SetAt(0, 1, "two");
    EXPECT_EQ(m.At(0, 1).data(), start + 4);
    m.SetAt(0, 1, "");
    EXPECT_EQ(Text(m, 0, 1), "");
}

TEST(TextMatrix, TextsOutsideTheSharedTextAreCopied) {
    std::string elsewhere = "outside";
    auto text = SplitBuffer("in"sv);
    TextMatrix m;
    m.ResizeSharing(1, 2, text, 3);
    m.SetShared(0, 0, elsewhere.c_str());
    // The string changes after the cell was set, so a cell that had merely kept the pointer would
    // not read "outside" any more.
    elsewhere.assign("changed");
    EXPECT_EQ(Text(m, 0, 0), "outside");

    // A text that does not end in a zero byte is not shared: its fields are copied.
    auto unterminated = SplitBuffer("ab\0cd"sv);
    // The length 5 leaves out the closing zero, so the text as given ends in 'd'. A cell referring
    // to its last field would have no end within that length.
    m.ResizeSharing(1, 2, unterminated, 5);
    m.SetShared(0, 0, unterminated.get());
    EXPECT_NE(m.At(0, 0).data(), unterminated.get());
    EXPECT_EQ(Text(m, 0, 0), "ab");
}

TEST(TextMatrix, SetSharedRowRefersToTheTextsAtItsOffsets) {
    auto text = SplitBuffer("a\0b\0\x83\x5c\0"sv);
    const char* const start = text.get();
    TextMatrix m;
    // Seven bytes and the closing zero make 8, so the valid offsets are 0 to 7. Offset 7 is the
    // closing zero itself and reads as an empty text.
    m.ResizeSharing(2, 3, text, 8);
    const int32_t all[] = {0, 2, 4};
    const int32_t two[] = {4, 7};
    EXPECT_TRUE(m.SetSharedRow(0, all, 3));
    // Two offsets for three columns: the cell left over is empty.
    EXPECT_TRUE(m.SetSharedRow(1, two, 2));
    EXPECT_EQ(Text(m, 0, 0), "a");
    EXPECT_EQ(Text(m, 0, 2), "\x83\x5c");
    EXPECT_EQ(m.At(0, 2).data(), start + 4);
    EXPECT_EQ(Text(m, 1, 0), "\x83\x5c");
    EXPECT_EQ(Text(m, 1, 1), "");
    EXPECT_EQ(Text(m, 1, 2), "");

    // Outside the shape or the shared text: false, and the row keeps its cells.
    const int32_t outside[] = {2, 8};
    const int32_t negative[] = {-1};
    EXPECT_FALSE(m.SetSharedRow(2, all, 1));
    // Four fields do not fit three columns. The array has only three entries, so the count must be
    // refused before the offsets are read.
    EXPECT_FALSE(m.SetSharedRow(0, all, 4));
    EXPECT_FALSE(m.SetSharedRow(1, outside, 2));
    EXPECT_FALSE(m.SetSharedRow(1, negative, 1));
    EXPECT_EQ(Text(m, 1, 0), "\x83\x5c");
    // A matrix without a shared text has nothing that offsets could refer to, so even offset 0 is
    // refused.
    TextMatrix unshared;
    unshared.Resize(1, 1);
    EXPECT_FALSE(unshared.SetSharedRow(0, all, 1));
}

TEST(TextMatrix, CopyIsIndependentAndOutlivesItsSource) {
    auto text = SplitBuffer("s0\0s1\0"sv);
    const std::weak_ptr<char[]> watch = text;
    auto source = std::make_unique<TextMatrix>();
    source->ResizeSharing(1, 3, text, 7);
    source->SetShared(0, 0, text.get());
    source->SetShared(0, 1, text.get() + 3);
    source->SetAt(0, 2, "stored");
    // From here only the matrices own the buffer, so the watch tells whether one of them still
    // does.
    text.reset();
    TextMatrix copy(*source);
    copy.SetAt(0, 0, "copy edit");
    source->SetAt(0, 1, "source edit");
    EXPECT_EQ(Text(*source, 0, 0), "s0");
    EXPECT_EQ(Text(copy, 0, 1), "s1");
    source.reset();
    // The source is gone, but the copy still has cells in the buffer and must keep it alive by
    // itself.
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(Text(copy, 0, 0), "copy edit");
    EXPECT_EQ(Text(copy, 0, 1), "s1");
    EXPECT_EQ(Text(copy, 0, 2), "stored");
    copy.Clear();
    EXPECT_TRUE(watch.expired());
}

// The source reuses the room of the text it stored last when that cell is set again, which must not
// happen while a copy may still read it.
TEST(TextMatrix, SettingACellAgainAfterACopyLeavesTheCopysText) {
    TextMatrix source;
    source.Resize(1, 2);
    source.SetAt(0, 0, "first");
    const TextMatrix copy(source);
    source.SetAt(0, 0, "second");
    source.SetAt(0, 1, "other");
    EXPECT_EQ(Text(copy, 0, 0), "first");
    EXPECT_EQ(Text(copy, 0, 1), "");
    EXPECT_EQ(Text(source, 0, 0), "second");
}

TEST(TextMatrix, TypingIntoOneCellKeepsEveryOtherCell) {
    TextMatrix m;
    m.Resize(2, 2);
    m.SetAt(1, 1, "neighbour");
    std::string typed;
    // The text grows by one byte a round, so it outgrows its room again and again. In rounds 0,
    // 1000 and 2000 another cell is stored in between, which must not be overwritten when the
    // typed text grows on.
    for (int i = 0; i < 3000; ++i) {
        typed.push_back(static_cast<char>('a' + i % 26));
        m.SetAt(0, 0, typed);
        if (i % 1000 == 0)
            m.SetAt(0, 1, std::to_string(i));
    }
    EXPECT_EQ(Text(m, 0, 0), typed);
    EXPECT_EQ(Text(m, 0, 1), "2000");
    EXPECT_EQ(Text(m, 1, 1), "neighbour");
    // A value taken from the text it replaces.
    m.SetAt(0, 0, std::string_view(m.At(0, 0)).substr(1));
    // The new text was a view one byte into the old one. SetAt must therefore not release or
    // overwrite the cell's old bytes before it has copied them.
    EXPECT_EQ(Text(m, 0, 0), typed.substr(1));
}

TEST(TextMatrix, ManySmallAndSomeLargeTextsReadBack) {
    TextMatrix m;
    m.Resize(100, 50);
    // Cells hold their own running number, 0 to 4999, so a mix-up shows. The one at row 7 column
    // 3, number 353, holds 3 MiB instead, with small texts stored before and after it.
    for (uint32_t r = 0; r < 100; ++r)
        for (uint32_t c = 0; c < 50; ++c)
            m.SetAt(r, c, (r == 7 && c == 3) ? std::string(3 << 20, 'L') : std::to_string(r * 50 + c));
    for (uint32_t r = 0; r < 100; ++r)
        for (uint32_t c = 0; c < 50; ++c)
            ASSERT_EQ(Text(m, r, c), (r == 7 && c == 3) ? std::string(3 << 20, 'L') : std::to_string(r * 50 + c));
}

TEST(TextMatrix, MoveLeavesTheSourceEmptyAndReusable) {
    auto text = SplitBuffer("kept\0"sv);
    TextMatrix source;
    source.ResizeSharing(1, 2, text, 6);
    source.SetShared(0, 0, text.get());
    source.SetAt(0, 1, "stored");
    TextMatrix moved(std::move(source));
    EXPECT_EQ(source.Rows(), 0u);
    EXPECT_EQ(source.Columns(), 0u);
    // After the move the source has no shape, so it refuses writes until it is resized.
    EXPECT_FALSE(source.SetAt(0, 0, "x"));
    source.Resize(1, 1);
    source.SetAt(0, 0, "again");
    EXPECT_EQ(Text(source, 0, 0), "again");
    EXPECT_EQ(Text(moved, 0, 0), "kept");
    EXPECT_EQ(Text(moved, 0, 1), "stored");

    const std::weak_ptr<char[]> watch = text;
    text.reset();
    // Until here `moved` is the only owner of the buffer. Assigning over it must let go of that
    // text, not only replace the cells.
    moved = std::move(source);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(Text(moved, 0, 0), "again");
}

TEST(TextMatrix, ResizeReleasesTheSharedTextAndEmptiesEveryCell) {
    auto text = SplitBuffer("a\0"sv);
    const std::weak_ptr<char[]> watch = text;
    TextMatrix m;
    m.ResizeSharing(1, 1, std::move(text), 3);
    // The buffer was moved into the matrix, so its address comes from the watch. The locked
    // pointer lives only for this statement, and the matrix is the only owner again afterwards.
    m.SetShared(0, 0, watch.lock().get());
    m.Resize(1, 1);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(Text(m, 0, 0), "");
}

TEST(TextMatrix, ALoadedTableOutlivesItsReaderAndStaysEditable) {
    Table table;
    {
        CCsvReader reader;
        ASSERT_TRUE(reader.LoadBytes("h1,h2\r\n\x95\x5c,\"a,b\"\r\nonly\r\n"));
        // The reader is destroyed right after this, so what follows holds only if the table keeps
        // the text alive itself.
        FillTable(reader, table);
    }
    ASSERT_EQ(table.cells.Rows(), 2u);
    EXPECT_EQ(Text(table.cells, 0, 0), "\x95\x5c");
    EXPECT_EQ(Text(table.cells, 0, 1), "\"a,b\"");
    EXPECT_EQ(Text(table.cells, 1, 1), "");
    table.cells.SetAt(1, 1, "filled");
    TextMatrix copy(table.cells);
    table.cells.Clear();
    EXPECT_EQ(Text(copy, 1, 0), "only");
    EXPECT_EQ(Text(copy, 1, 1), "filled");
}

// The cells that a load makes in the field list's own block read exactly as cells set one by one do,
// whatever the lines' lengths, whether the block must grow and move fields or not.
TEST(TextMatrix, CellsMadeInTheFieldListReadAsCellsSetOneByOne) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string many = "n,a,b,c\r\n";
    // Lines have two fields when r divides by 7, one when it divides by 5 but not by 7, and four
    // otherwise. The short ones need empty cells added, which shifts the cells of later lines.
    for (int r = 0; r < 300; ++r)
        many += "worker" + std::to_string(r) + (r % 7 == 0 ? ",1\r\n" : r % 5 == 0 ? "\r\n" : ",1,\"2,3\",4\r\n");
    // 70000 bytes exceed 64 KiB, so a field after such a text starts more than 65536 bytes into
    // its line. In the line that begins with "d", the third field starts at byte 70003.
    const std::string wide(70000, 'w');
    const std::string distant =
        "h1,h2,h3\r\n" + wide + ",a,b\r\nc\r\nd," + wide + "," + wide + "\r\n\"" + wide + ",q\",r,s";
    const Case cases[] = {
        {"every line full", "h1,h2\r\na,b\r\nc,d\r\n"},
        {"fields 64 KiB or more into their lines", distant},
        {"such fields, every line full", "h1,h2\r\n" + wide + ",x\r\ny," + wide + "\r\n"},
        {"short lines", "h1,h2,h3\r\na\r\nb,c\r\nd,e,f\r\n\r\n"},
        {"names shorter than the rows", "h\r\na,b,c\r\nd,e,f"},
        {"names longer than the rows", "h1,h2,h3,h4\r\na\r\nb,c"},
        {"names only", "h1,h2\r\n"},
        {"empty file", ""},
        {"quoted break and zero byte", std::string("h1,h2\r\n\"x\r\ny\",z\0w\r\n,\r\n"sv)},
        {"many lines, some short", many},
    };
    for (const Case& c : cases) {
        CCsvReader reader;
        ASSERT_TRUE(reader.LoadBytes(c.bytes)) << c.name;
        Table set;
        FillTable(reader, set);
        // The same bytes are loaded again, so that both ways of filling a table start from a
        // freshly split text.
        ASSERT_TRUE(reader.LoadBytes(c.bytes)) << c.name;
        Table taken;
        FillTableTaking(reader, taken);
        EXPECT_EQ(taken.header, set.header) << c.name;
        EXPECT_EQ(taken.cells.Rows(), set.cells.Rows()) << c.name;
        EXPECT_EQ(taken.cells.Columns(), set.cells.Columns()) << c.name;
        EXPECT_EQ(GridOf(taken.cells), GridOf(set.cells)) << c.name;
        // IsEmpty is compared with the text itself, as the two could disagree when a cell is
        // stored as an offset.
        for (uint32_t r = 0; r < set.cells.Rows(); ++r) {
            for (uint32_t j = 0; j < set.cells.Columns(); ++j)
                EXPECT_EQ(taken.cells.IsEmpty(r, j), set.cells.At(r, j).empty()) << c.name << " " << r << "," << j;
        }
        // A copy, then a text from elsewhere in the last cell, which turns the cells into pointers.
        TextMatrix edited(taken.cells);
        Grid expected = GridOf(set.cells);
        // A table without rows or columns has no last cell to edit.
        if (edited.Rows() == 0 || edited.Columns() == 0)
            continue;
        const uint32_t lastRow = edited.Rows() - 1;
        const uint32_t lastColumn = edited.Columns() - 1;
        ASSERT_TRUE(edited.SetAt(lastRow, lastColumn, "edited")) << c.name;
        expected[lastRow][lastColumn] = "edited";
        EXPECT_EQ(GridOf(edited), expected) << c.name;
        // The edit was made in the copy, so the table it came from must read as before.
        EXPECT_EQ(GridOf(taken.cells), GridOf(set.cells)) << c.name;
    }
}

// A loaded table keeps its cells as offsets until a text from elsewhere is set; every way of setting
// a cell, and copies made before and after, keep every other cell as it was.
TEST(TextMatrix, ALoadedTableReadsTheSameThroughEveryEdit) {
    CCsvReader reader;
    ASSERT_TRUE(reader.LoadBytes("h1,h2,h3\r\na,b,c\r\nd\r\n"));
    Table table;
    FillTableTaking(reader, table);
    TextMatrix& cells = table.cells;
    ASSERT_EQ(GridOf(cells), (Grid{{"a", "b", "c"}, {"d", "", ""}}));

    const TextMatrix before(cells);
    // None of the three calls brings in a text from elsewhere: one empties a cell, one writes the
    // text that the cell holds already, and one points to a text in the shared buffer.
    EXPECT_TRUE(cells.SetAt(0, 1, ""));
    EXPECT_TRUE(cells.SetAt(1, 0, "d"));
    EXPECT_TRUE(cells.SetShared(1, 2, cells.At(0, 0).c_str()));
    EXPECT_FALSE(cells.SetAt(2, 0, "x"));
    EXPECT_EQ(GridOf(cells), (Grid{{"a", "", "c"}, {"d", "", "a"}}));
    EXPECT_TRUE(cells.IsEmpty(0, 1));

    // This copy is taken after the edits within the shared text and right before the first text
    // from elsewhere, so it must keep the state between the two.
    const TextMatrix edited(cells);
    EXPECT_TRUE(cells.SetAt(1, 1, "new"));
    EXPECT_TRUE(cells.SetAt(0, 0, "\x95\x5c"));
    EXPECT_EQ(GridOf(cells), (Grid{{"\x95\x5c", "", "c"}, {"d", "new", "a"}}));
    EXPECT_EQ(GridOf(before), (Grid{{"a", "b", "c"}, {"d", "", ""}}));
    EXPECT_EQ(GridOf(edited), (Grid{{"a", "", "c"}, {"d", "", "a"}}));

    TextMatrix moved(std::move(cells));
    EXPECT_EQ(cells.Rows(), 0u);
    // `cells` refers to this same matrix, which the move already emptied. Clearing it must not
    // touch the moved cells or the buffer that the copies still read.
    table.cells.Clear();
    EXPECT_EQ(GridOf(moved), (Grid{{"\x95\x5c", "", "c"}, {"d", "new", "a"}}));
    EXPECT_EQ(GridOf(before), (Grid{{"a", "b", "c"}, {"d", "", ""}}));
}

// The scan of a row's texts for a lead byte with a follower at or after it in the same cell: sure in
// its "no" for a loaded row, whether its cells are as loaded or one was emptied, and never "no" for a
// row that holds the pair, in any form. The first column is left out, and always holds the pair.
TEST(TextMatrix, ScanOfARowFindsEveryCellWithALeadAndAFollowerAfterIt) {
    constexpr ByteSet kLeads = BytesIn({'a', 1});
    constexpr ByteSet kFollows = BytesIn({'b', 2}, {'7', 1});
    struct Case {
        std::vector<std::string> cells;  // columns 1 to 3
        bool holds;
    };
    const std::string far(70, 'x');
    const Case cases[] = {
        {{"x", "y", "z"}, false},
        {{"", "", ""}, false},
        {{"ab", "", ""}, true},
        {{"", "", "ac"}, true},
        {{"x", "a7", "y"}, true},
        {{"a", "b", ""}, false},                         // lead and follower in different cells
        {{"ba", "", ""}, false},                         // the follower before the lead
        {{"a", "", "xxc"}, false},                       // a follower with no lead before it
        {{"xaxxc", "", ""}, true},                       // apart in one cell
        {{"a" + far + "c", "", ""}, true},               // in different 64-byte windows
        {{std::string(63, 'x') + "a", "c", ""}, false},  // a window's last lead does not reach the next cell
        {{"\x82"
          "a",
          "\x82"
          "b",
          ""},
         false},
    };
    std::string bytes = "label,c1,c2,c3\r\n";
    for (const Case& c : cases)
        bytes += "ab," + c.cells[0] + "," + c.cells[1] + "," + c.cells[2] + "\r\n";
    bytes += "ab," + far + "," + far + "," + far + "\r\n";  // so that no window of the rows above reads past the text
    CCsvReader reader;
    ASSERT_TRUE(reader.LoadBytes(bytes));
    Table table;
    FillTableTaking(reader, table);
    ASSERT_EQ(table.cells.Rows(), std::size(cases) + 1);
    const auto scan = [&](const TextMatrix& cells, bool sure) {
        for (uint32_t r = 0; r < std::size(cases); ++r) {
            const bool may = cells.MayHoldInOrder<kLeads, kFollows>(r, 1);
            if (sure || cases[r].holds) {
                EXPECT_EQ(may, cases[r].holds) << "row " << r;
            }
        }
    };
    {
        SCOPED_TRACE("as loaded");
        scan(table.cells, true);
    }
    TextMatrix emptied(table.cells);
    for (uint32_t r = 0; r < emptied.Rows(); ++r)
        ASSERT_TRUE(emptied.SetAt(r, 0, ""));
    {
        SCOPED_TRACE("a cell emptied in each row");
        scan(emptied, true);
    }
    TextMatrix edited(table.cells);
    ASSERT_TRUE(edited.SetAt(0, 0, "from elsewhere"));
    {
        SCOPED_TRACE("after a text from elsewhere");
        scan(edited, false);
    }

    // Cells that lie 64 KiB or more into their line.
    ASSERT_TRUE(reader.LoadBytes("label,c1\r\n" + std::string(70000, 'x') + ",ab\r\n" + far + "\r\n"));
    Table distant;
    FillTableTaking(reader, distant);
    EXPECT_TRUE((distant.cells.MayHoldInOrder<kLeads, kFollows>(0, 1)));
}

// The visit of a row's cells that may hold a lead byte with a follower after it: in a row as loaded,
// exactly those cells, each once and in column order, however their bytes fall in the 64-byte
// windows; in any other form, every cell. The first column is left out, and always holds the pair.
TEST(TextMatrix, VisitOfARowGivesEachCellWithALeadAndAFollowerAfterItOnce) {
    constexpr ByteSet kLeads = BytesIn({'a', 1});
    constexpr ByteSet kFollows = BytesIn({'b', 2}, {'7', 1});
    const std::string far(70, 'x');
    const std::vector<std::vector<std::string>> rows = {
        {"x", "y", "z", ""},
        {"ab", "", "acab", "x"},
        {"a", "b", "ba", "xaxxc"},
        {"a" + far + "c", "", "a7", "a"},
        {std::string(63, 'x') + "a", "c", "abbb" + far + "b", "a"},
        {"", "", "", "ab"},
        {"ab"},  // a short line: its missing cells are empty
    };
    const auto holds = [](const std::string& text) {
        const size_t lead = text.find('a');
        return lead != std::string::npos && text.find_first_of("bc7", lead) != std::string::npos;
    };
    std::string bytes = "label,c1,c2,c3,c4\r\n";
    for (const std::vector<std::string>& row : rows) {
        bytes += "ab";
        for (const std::string& cell : row)
            bytes += "," + cell;
        bytes += "\r\n";
    }
    bytes += "ab," + far + "," + far + "\r\n";  // so that no window of the rows above reads past the text
    CCsvReader reader;
    ASSERT_TRUE(reader.LoadBytes(bytes));
    Table table;
    FillTableTaking(reader, table);
    ASSERT_EQ(table.cells.Rows(), rows.size() + 1);
    const auto visited = [](const TextMatrix& cells, uint32_t row) {
        std::vector<std::string> found;
        cells.VisitMayHoldInOrder<kLeads, kFollows>(
            row, 1, [&](uint32_t column, const char* text) { found.push_back(std::to_string(column) + ":" + text); });
        return found;
    };
    for (uint32_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        std::vector<std::string> holding, every;
        for (uint32_t c = 1; c < table.cells.Columns(); ++c) {
            const std::string text = c <= rows[r].size() ? rows[r][c - 1] : "";
            every.push_back(std::to_string(c) + ":" + text);
            if (holds(text))
                holding.push_back(every.back());
        }
        EXPECT_EQ(visited(table.cells, r), holding);
        TextMatrix edited(table.cells);
        ASSERT_TRUE(edited.SetAt(r, 0, "from elsewhere"));
        EXPECT_EQ(visited(edited, r), every);
    }
}
