#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

#include "core/csv_split.h"
#include "core/memory_pages.h"

// The largest file a table is read from: lengths and positions are signed 32-bit, so one byte under
// 2 GiB. Other lists that kolvane reads whole (a list of sites) keep to the same bound.
inline constexpr uint64_t kMaxTextLength = 0x7FFFFFFF;

// Reads a whole CSV file into one buffer and splits it in place: separators become zero bytes, and
// fields are zero-terminated texts inside the buffer. Quotes protect commas and line breaks but stay
// in the text. Field texts are valid until the next Load, LoadBytes, Adopt or Clear, or for as long as
// a holder of SharedText keeps it.
class CCsvReader {
  public:
    CCsvReader() = default;
    CCsvReader(const CCsvReader&) = delete;
    CCsvReader& operator=(const CCsvReader&) = delete;
    ~CCsvReader() = default;

    // With `take` set, a text that starts with the UTF-8 byte order mark and has more after it is
    // converted to code page 932 before it is split, the mark dropped, when every character converts
    // exactly (core/utf8_text.h); ConvertedFromUtf8 then says so. Any other text is split as it is.
    void TakeUtf8AsCp932(bool take) { m_takeUtf8 = take; }
    bool ConvertedFromUtf8() const { return m_converted; }

    bool Load(const char* path);
    // Reads an open stream (standard input, a pipe) to its end.
    bool LoadStream(std::FILE* stream);
    bool LoadBytes(std::string_view bytes);
    void Adopt(std::unique_ptr<char[]> text, int32_t length);
    void Clear();

    int32_t Rows() const { return static_cast<int32_t>(m_fields.rowStarts.Size()); }
    int32_t FieldCount(int32_t row) const;
    const char* Field(int32_t row, int32_t field) const {
        const size_t line = static_cast<size_t>(row);
        return m_text.get() +
               m_fields.Offset(line, static_cast<size_t>(m_fields.rowStarts[line]) + static_cast<size_t>(field));
    }

    // The split text (TextLength bytes and a zero byte), for tables that refer to fields in place.
    std::shared_ptr<const char[]> SharedText() const { return m_text; }
    int32_t TextLength() const { return m_length; }

    // For a table that takes the field lists' blocks for its cells (FillTableTaking); the reader is then
    // loaded again or cleared before its fields are read.
    LineFields& Fields() { return m_fields; }

    size_t FieldCapacity() const { return m_fields.distances.Capacity(); }
    size_t RowCapacity() const { return m_fields.rowStarts.Capacity(); }

  private:
    void Split(int32_t length);

    // What faulting pages in has cost in this reader's loads, for its text and its lists alike.
    PageFaulter m_pages;
    std::shared_ptr<char[]> m_text;
    LineFields m_fields{&m_pages};
    int32_t m_length = 0;
    bool m_takeUtf8 = false;
    bool m_converted = false;
};
