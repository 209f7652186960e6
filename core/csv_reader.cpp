#include "core/csv_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "core/file_access.h"
#include "core/memory_claim.h"
#include "core/memory_pages.h"
#include "core/stdio_file.h"
#include "core/utf8_text.h"

namespace {

constexpr size_t kReservedEntries = 4096;

constexpr uint64_t kMaxLength = kMaxTextLength;
constexpr size_t kFirstChunk = size_t{1} << 16;
constexpr size_t kLargestChunk = size_t{1} << 26;

// A text that the run's claim refuses is its out-of-memory failure (std::bad_alloc), as a table's cells
// are; an allocation that fails makes the file unreadable with the system's reason.
std::unique_ptr<char[]> AllocateText(size_t length, PageFaulter& pages) {
    ClaimMemory(length + 1);
    try {
        auto text = std::make_unique_for_overwrite<char[]>(length + 1);
        pages.Prepare(text.get(), length + 1);
        return text;
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return nullptr;
    }
}

}  // namespace

// The file is opened twice: first without sharing to learn its size, which refuses a file that
// another program holds open, then as a stream for the one read. A read that brings fewer bytes than
// the size, a read error among them, fails like an unreadable file rather than give part of it. A
// device or a pipe has no size and is read to its end.
bool CCsvReader::Load(const char* path) {
    uint64_t size = 0;
    if (!FileCalls().queryFileSize(path, size))
        return false;
    if (size > kMaxLength && size != kUnknownSize) {
        errno = EFBIG;
        return false;
    }
    Clear();
    const StdioFile file(FileCalls().openStream(path, "rb"));
    if (!file)
        return false;
    if (size == kUnknownSize)
        return LoadStream(file.get());
    // The one read goes straight into the text: a stream buffer would only cost a query and a block.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    std::unique_ptr<char[]> text = AllocateText(size, m_pages);
    if (!text)
        return false;
    if (FileCalls().readStream(text.get(), size, file.get()) != size)
        return false;
    text[size] = 0;
    m_text = std::move(text);
    Split(static_cast<int32_t>(size));
    return true;
}

// Chunks double in size, so a long stream costs few reads and copies; the text is then allocated
// once at its final length.
bool CCsvReader::LoadStream(std::FILE* stream) {
    Clear();
    std::string bytes;
    size_t chunk = kFirstChunk;
    for (;;) {
        const size_t used = bytes.size();
        if (used > kMaxLength) {
            errno = EFBIG;
            return false;
        }
        ClaimMemory(chunk);
        bytes.resize(used + chunk);
        const size_t got = FileCalls().readStream(bytes.data() + used, chunk, stream);
        bytes.resize(used + got);
        if (got < chunk)
            break;
        chunk = std::min(chunk * 2, kLargestChunk);
    }
    if (std::ferror(stream))
        return false;
    return LoadBytes(bytes);
}

// Splits a copy of bytes already in memory exactly as Load splits a file's.
bool CCsvReader::LoadBytes(std::string_view bytes) {
    if (bytes.size() > kMaxLength) {
        errno = EFBIG;
        return false;
    }
    Clear();
    m_text = AllocateText(bytes.size(), m_pages);
    if (!m_text)
        return false;
    std::memcpy(m_text.get(), bytes.data(), bytes.size());
    m_text[bytes.size()] = 0;
    Split(static_cast<int32_t>(bytes.size()));
    return true;
}

// For callers that fill the buffer themselves: `text` holds length + 1 bytes, the last one zero.
void CCsvReader::Adopt(std::unique_ptr<char[]> text, int32_t length) {
    Clear();
    m_text = std::move(text);
    Split(length);
}

// A list keeps its room for the next file; one below 4096 entries gets exactly 4096.
void CCsvReader::Clear() {
    m_text.reset();
    m_length = 0;
    m_converted = false;
    m_fields.Clear();
    m_fields.rowStarts.Reserve(kReservedEntries);
    m_fields.lineOffsets.Reserve(kReservedEntries);
    m_fields.distances.Reserve(kReservedEntries);
}

int32_t CCsvReader::FieldCount(int32_t row) const {
    const PositionList& starts = m_fields.rowStarts;
    const size_t next = static_cast<size_t>(row) + 1;
    const size_t end = next < starts.Size() ? static_cast<size_t>(starts[next]) : m_fields.distances.Size();
    return static_cast<int32_t>(end - static_cast<size_t>(starts[static_cast<size_t>(row)]));
}

// Out of memory while the lists grow propagates with the reader emptied, not half split. The mark alone
// is left to the caller: split as it is, it is a table of one empty column name.
void CCsvReader::Split(int32_t length) {
    constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
    if (m_takeUtf8 && static_cast<size_t>(length) > kUtf8Bom.size() &&
        std::string_view(m_text.get(), kUtf8Bom.size()) == kUtf8Bom) {
        size_t converted = static_cast<size_t>(length);
        if (Utf8ToCp932InPlace(m_text.get(), converted, kUtf8Bom.size())) {
            length = static_cast<int32_t>(converted);
            m_text[converted] = 0;
            m_converted = true;
        }
    }
    try {
        SplitTextByLines(m_text.get(), length, m_fields);
        m_length = length;
    } catch (...) {
        m_text.reset();
        m_fields.Clear();
        throw;
    }
}
