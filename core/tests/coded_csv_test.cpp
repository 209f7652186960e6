/*
 * Checks that coded rows streamed straight to CSV give the same bytes as the table built from
 * them. Each case goes through ListRows, an in-memory source, and then down two paths:
 * WriteCodedRows writes the rows directly, while CodedRowsTable turns them into a Table for
 * WriteTable. Both outputs go to temporary files and are read back whole. The last test compares
 * verdicts instead of bytes, one reached from the coded rows and one from the finished table.
 */
#include "core/coded_csv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/stdio_file.h"
#include "core/table_check.h"
#include "core/table_save.h"
#include "test_support/text_tables.h"

namespace {

// Coded rows held as lists: names (the label column's first), labels, codes and the code texts.
class ListRows final : public CodedRows {
  public:
    ListRows(Names names, Names labels, IntGrid codes, CodeTexts texts)
        : m_names(std::move(names)), m_labels(std::move(labels)), m_texts(std::move(texts)) {
        // Reads m_names because the parameter has been moved from by now. The width comes from the
        // names, so it is known even with no rows; without the label column's name the subtraction
        // would wrap.
        m_codes = IntMatrixOf(static_cast<uint32_t>(m_names.size() - 1), codes);
    }

    uint32_t Rows() const override { return static_cast<uint32_t>(m_labels.size()); }
    uint32_t CodedColumns() const override { return static_cast<uint32_t>(m_names.size() - 1); }
    std::string_view ColumnName(uint32_t column) const override { return m_names[column]; }
    std::string_view Label(uint32_t row) const override { return m_labels[row]; }
    const int32_t* Codes(uint32_t row) const override { return m_codes.Row(row); }
    const CodeTexts& Texts() const override { return m_texts; }

  private:
    Names m_names;
    Names m_labels;
    IntMatrix m_codes;
    CodeTexts m_texts;
};

// Everything written to `stream`, from its start.
std::string BytesOf(std::FILE* stream) {
    // The write leaves the position at the end, and a stream open for both needs a reposition
    // between writing and reading.
    std::rewind(stream);
    std::string bytes;
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0)
        bytes.append(chunk, got);
    return bytes;
}

std::string Written(const CodedRows& rows, bool& written) {
    StdioFile stream(std::tmpfile());
    // Starts non-empty so that old contents of the buffer reaching the file would show up as a
    // difference in the bytes.
    std::string buffer = "left over";
    written = WriteCodedRows(stream.get(), rows, buffer);
    return BytesOf(stream.get());
}

std::string TableBytes(const Table& table) {
    StdioFile stream(std::tmpfile());
    EXPECT_TRUE(WriteTable(stream.get(), table));
    return BytesOf(stream.get());
}

const std::string kLong(40, 'L');  // too long for a fixed-size piece

}  // namespace

// The file and the table are made from the same rows: the CSV is what WriteTable writes of the table,
// through the fast pieces and through the cell-by-cell path alike.
TEST(CodedCsv, WritesWhatTheTableHoldsAndTheTableHoldsEachCodesText) {
    struct Case {
        const char* what;
        Names names;
        Names labels;
        IntGrid codes;
        CodeTexts texts;
        Grid expected;
    };
    // The code texts start with the lowest code: with {-1, {"", "x", "yy"}, 0}, code 1 is entry 1
    // - (-1) = 2, "yy". With {0, {"p", "q"}, 1}, code 7 lies past the list and the trailing 1
    // selects "q".
    const Case cases[] = {
        {"codes from -1",
         {"", "a", "b"},
         {"9:00", "10:00"},
         {{-1, 0}, {1, -1}},
         {-1, {"", "x", "yy"}, 0},
         {{"9:00", "", "x"}, {"10:00", "yy", ""}}},
        {"a code outside the list", {"", "a"}, {"9"}, {{7}}, {0, {"p", "q"}, 1}, {{"9", "q"}}},
        {"a text too long for a piece", {"", "a", "b"}, {"r"}, {{0, 1}}, {0, {kLong, "s"}, 0}, {{"r", kLong, "s"}}},
        {"no rows", {"", "a"}, {}, {}, {0, {"t"}, 0}, {}},
        {"long labels", {"", "w"}, {kLong, ""}, {{0}, {0}}, {0, {"t"}, 0}, {{kLong, "t"}, {"", "t"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ListRows rows(c.names, c.labels, c.codes, c.texts);
        const Table table = CodedRowsTable(rows);
        EXPECT_EQ(table.header, c.names);
        EXPECT_EQ(GridOf(table.cells), c.expected);
        bool written = false;
        EXPECT_EQ(Written(rows, written), TableBytes(table));
        EXPECT_TRUE(written);
    }
}

// More rows than one piece of the stream holds still come out whole and in order.
TEST(CodedCsv, ManyRowsStreamInPiecesInOrder) {
    Names labels;
    IntGrid codes;
    for (int r = 0; r < 20000; ++r) {
        // Row 5 gets codes 2 and 0 and reads "5,zzz,x". Each row has its own number, so a lost,
        // repeated or swapped one changes the bytes; together they come to about 249,000 bytes.
        labels.push_back(std::to_string(r));
        codes.push_back({r % 3, (r + 1) % 3});
    }
    const ListRows rows({"", "a", "b"}, labels, codes, {0, {"x", "yy", "zzz"}, 0});
    bool written = false;
    EXPECT_EQ(Written(rows, written), TableBytes(CodedRowsTable(rows)));
    EXPECT_TRUE(written);
}

// The quick check agrees with FindUnstorableCell on the whole table, whichever text cannot be held.
TEST(CodedCsv, ReadsBackExactlyWhenTheTableIsStorable) {
    struct Case {
        const char* what;
        Names names;
        Names labels;
        std::vector<std::string_view> texts;
        bool readsBack;
    };
    const Case cases[] = {
        {"plain", {"", "a", "b"}, {"9:00"}, {"", "x"}, true},
        {"a comma in a name", {"", "a,b"}, {"9:00"}, {"x"}, false},
        {"a quote in a label", {"", "a"}, {"\"9"}, {"x"}, false},
        {"a line break in a code's text", {"", "a"}, {"9:00"}, {"x\n"}, false},
        {"a carriage return ending a text", {"", "a"}, {"9:00"}, {"x\r"}, true},
        {"a quote opening a code's text", {"", "a"}, {"9:00"}, {"\"x"}, false},
        {"a line break in the last name", {"", "a", "b\nc"}, {"9:00"}, {"x"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every code is 0, so each cell past the label holds the first text of the case, and the
        // text under test reaches the table that FindUnstorableCell looks at.
        IntGrid codes(c.labels.size(), std::vector<int32_t>(c.names.size() - 1, 0));
        const ListRows rows(c.names, c.labels, codes, {0, c.texts, 0});
        EXPECT_EQ(CodedRowsReadBack(rows), c.readsBack);
        EXPECT_EQ(!FindUnstorableCell(CodedRowsTable(rows)).has_value(), c.readsBack);
    }
}
