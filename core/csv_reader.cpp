#include "core/csv_reader.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/file_access.h"

namespace {

constexpr size_t kReservedEntries = 4096;

// Lengths and positions are signed 32-bit, so the largest text is one byte under 2 GiB.
constexpr uint64_t kMaxLength = 0x7FFFFFFF;

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, CloseFile>;

// The bytes that stop the fast scan: the three the split acts on, and the zero byte that ends the text.
constexpr std::array<bool, 256> MakeStops() {
    std::array<bool, 256> stops{};
    stops[0] = true;
    stops['"'] = true;
    stops[','] = true;
    stops['\n'] = true;
    return stops;
}
constexpr std::array<bool, 256> kStops = MakeStops();

std::unique_ptr<char[]> AllocateText(size_t length) {
    try {
        return std::make_unique_for_overwrite<char[]>(length + 1);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

// The file is opened twice: first without sharing to learn its size, which refuses a file that
// another program holds open, then as a stream for the one read.
bool CCsvReader::Load(const char* path) {
    uint64_t size = 0;
    if (!QueryFileSize(path, size))
        return false;
    if (size > kMaxLength)
        return false;
    Clear();
    const FilePtr file(std::fopen(path, "rb"));
    if (!file)
        return false;
    m_text = AllocateText(size);
    if (!m_text)
        return false;
    const size_t length = std::fread(m_text.get(), 1, size, file.get());
    m_text[length] = 0;
    Split(static_cast<int32_t>(length));
    return true;
}

// Splits a copy of bytes already in memory exactly as Load splits a file's.
bool CCsvReader::LoadBytes(std::string_view bytes) {
    if (bytes.size() > kMaxLength)
        return false;
    Clear();
    m_text = AllocateText(bytes.size());
    if (!m_text)
        return false;
    std::memcpy(m_text.get(), bytes.data(), bytes.size());
    m_text[bytes.size()] = 0;
    Split(static_cast<int32_t>(bytes.size()));
    return true;
}

// clear() keeps the capacity, and reserve() allocates exactly what it is asked for, so a list below
// 4096 entries gets exactly 4096 and a larger one keeps its room for the next file.
void CCsvReader::Clear() {
    m_text.reset();
    m_fields.clear();
    m_rowStarts.clear();
    m_fields.reserve(kReservedEntries);
    m_rowStarts.reserve(kReservedEntries);
}

int32_t CCsvReader::FieldCount(int32_t row) const {
    const size_t end = static_cast<size_t>(row) + 1 < m_rowStarts.size() ? m_rowStarts[row + 1] : m_fields.size();
    return static_cast<int32_t>(end - m_rowStarts[row]);
}

// m_text[length] is zero, so looking one byte ahead never leaves the buffer, and the zero stop ends
// the fast scan at the end of the text without a bounds test per byte.
void CCsvReader::Split(int32_t length) {
    char* const text = m_text.get();
    m_fields.push_back(0);
    m_rowStarts.push_back(0);
    int32_t i = 0;
    for (;;) {
        while (!kStops[static_cast<unsigned char>(text[i])])
            ++i;
        if (i >= length)
            return;
        switch (text[i]) {
            case '"': {
                if (text[i + 1] == '"') {
                    i += 2;
                    break;
                }
                const void* closing = std::memchr(text + i + 1, '"', static_cast<size_t>(length - i - 1));
                if (!closing)
                    return;
                i = static_cast<int32_t>(static_cast<const char*>(closing) - text) + 1;
                break;
            }
            case ',':
                text[i] = 0;
                m_fields.push_back(i + 1);
                ++i;
                break;
            case '\n':
                text[i] = 0;
                if (i > 0 && text[i - 1] == '\r')
                    text[i - 1] = 0;
                if (text[i + 1] == 0)
                    return;
                m_rowStarts.push_back(static_cast<int32_t>(m_fields.size()));
                m_fields.push_back(i + 1);
                ++i;
                break;
            default:  // a zero byte inside the file: it ends its field's text but not the scan
                ++i;
                break;
        }
    }
}
