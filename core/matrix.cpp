#include "core/matrix.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr size_t kFirstChunk = 4096;
constexpr size_t kLargestChunk = size_t{8} << 20;
constexpr size_t kLengthBytes = sizeof(uint32_t);

}  // namespace

// The copy starts its own chunk for what it stores, so the source may go on filling its last one.
CMatrix<std::string>::CMatrix(const CMatrix& other)
    : m_cells(other.m_cells),
      m_shared(other.m_shared),
      m_sharedBegin(other.m_sharedBegin),
      m_sharedEnd(other.m_sharedEnd),
      m_chunks(other.m_chunks),
      m_nextChunk(other.m_nextChunk) {}

CMatrix<std::string>::CMatrix(CMatrix&& other) noexcept {
    TakeFrom(other);
}

CMatrix<std::string>& CMatrix<std::string>::operator=(CMatrix&& other) noexcept {
    if (this != &other) {
        Clear();
        TakeFrom(other);
    }
    return *this;
}

void CMatrix<std::string>::Resize(uint32_t rows, uint32_t columns) {
    Clear();
    m_cells.Resize(rows, columns);
}

void CMatrix<std::string>::ResizeSharing(uint32_t rows,
                                         uint32_t columns,
                                         std::shared_ptr<const char[]> text,
                                         size_t size) {
    Resize(rows, columns);
    if (!text || size == 0 || text[size - 1] != 0)
        return;
    m_shared = std::move(text);
    m_sharedBegin = m_shared.get();
    m_sharedEnd = m_sharedBegin + size;
}

// A cell of row r takes 8 bytes where the fields of about row 2r lay, so going backwards from the last
// cell overwrites only fields already read, for every row but the first (its cells lie over the
// column names' fields and its own): that row's offsets are set aside before the block grows.
void CMatrix<std::string>::ResizeSharingFields(uint32_t rows,
                                               uint32_t columns,
                                               std::shared_ptr<const char[]> text,
                                               size_t size,
                                               PositionList& fields,
                                               const PositionList& rowStarts) {
    Clear();
    const uint64_t count = uint64_t{rows} * columns;
    constexpr uint64_t kLimit = std::numeric_limits<uint32_t>::max();
    if (count > kLimit || count * kCellBytes > kLimit) {
        fields.Clear();
        throw std::bad_alloc();
    }
    const size_t fieldCount = fields.Size();
    const auto lineEnd = [&](size_t line) {
        return line + 1 < rowStarts.Size() ? size_t(rowStarts[line + 1]) : fieldCount;
    };
    const auto lineFields = [&](size_t line) {
        return static_cast<uint32_t>(std::min<size_t>(lineEnd(line) - rowStarts[line], columns));
    };
    std::vector<int32_t> firstRow;
    if (rows > 0)
        firstRow.assign(fields.Data() + rowStarts[1], fields.Data() + rowStarts[1] + lineFields(1));
    PositionList::Block block = fields.Release();
    if (count == 0) {
        ResizeSharing(rows, columns, std::move(text), size);
        return;
    }
    PrepareToGrow(block.get(), fieldCount * sizeof(int32_t));
    int32_t* const old = block.release();
    void* const grown = std::realloc(old, static_cast<size_t>(count) * kCellBytes);
    if (!grown) {
        block.reset(old);
        throw std::bad_alloc();
    }
    CMatrix<const char*>::Cells cells(static_cast<const char**>(grown));
    PrepareLargeBlock(grown, static_cast<size_t>(count) * kCellBytes);
    // Bytes, through memcpy: the block holds 32-bit offsets and pointers at once while it is rewritten.
    char* const bytes = static_cast<char*>(grown);
    const char* const base = text.get();
    const auto put = [&](size_t cell, int32_t offset, bool present) {
        const char* const pointer = present && static_cast<uint32_t>(offset) < size ? base + offset : nullptr;
        std::memcpy(bytes + cell * kCellBytes, &pointer, kCellBytes);
    };
    for (uint32_t r = rows; r-- > 1;) {
        const size_t start = static_cast<size_t>(rowStarts[size_t{r} + 1]);
        const uint32_t present = lineFields(size_t{r} + 1);
        const size_t first = size_t{r} * columns;
        for (uint32_t j = columns; j-- > present;)
            put(first + j, 0, false);
        for (uint32_t j = present; j-- > 0;) {
            int32_t offset = 0;
            std::memcpy(&offset, bytes + (start + j) * sizeof(int32_t), sizeof offset);
            put(first + j, offset, true);
        }
    }
    for (uint32_t j = 0; j < columns; ++j)
        put(j, j < firstRow.size() ? firstRow[j] : 0, j < firstRow.size());
    m_cells.Adopt(std::move(cells), rows, columns);
    if (size == 0 || text[size - 1] != 0)
        return;
    m_shared = std::move(text);
    m_sharedBegin = m_shared.get();
    m_sharedEnd = m_sharedBegin + size;
}

// Setting a cell to the text it holds changes nothing, which keeps a shared cell shared and stores no
// copy when a caller writes back the text it has just read.
bool CMatrix<std::string>::SetAt(uint32_t row, uint32_t column, std::string_view value) {
    if (row >= Rows() || column >= Columns())
        return false;
    const char* old = m_cells.At(row, column);
    if (At(row, column) == value)
        return true;
    m_cells.SetAt(row, column, value.empty() ? nullptr : Store(value, old));
    return true;
}

void CMatrix<std::string>::Clear() {
    m_cells.Clear();
    m_shared.reset();
    m_sharedBegin = nullptr;
    m_sharedEnd = nullptr;
    m_chunks.clear();
    m_tail = nullptr;
    m_tailRoom = 0;
    m_latest = nullptr;
    m_nextChunk = 0;
}

void CMatrix<std::string>::TakeFrom(CMatrix& other) noexcept {
    m_cells = std::move(other.m_cells);
    m_shared = std::move(other.m_shared);
    m_sharedBegin = other.m_sharedBegin;
    m_sharedEnd = other.m_sharedEnd;
    m_chunks = std::move(other.m_chunks);
    m_tail = other.m_tail;
    m_tailRoom = other.m_tailRoom;
    m_latest = other.m_latest;
    m_nextChunk = other.m_nextChunk;
    other.Clear();
}

// The latest text goes back to the free room when the cell that holds it is set again, unless a copy
// of the matrix shares the chunk and may still refer to it.
const char* CMatrix<std::string>::Store(std::string_view value, const char* replaced) {
    if (m_latest != nullptr && replaced == m_latest + kLengthBytes && m_chunks.back().use_count() == 1) {
        m_tailRoom += static_cast<size_t>(m_tail - m_latest);
        m_tail = m_latest;
    }
    m_latest = nullptr;
    if (value.size() > std::numeric_limits<uint32_t>::max() - kLengthBytes - 1)
        throw std::bad_alloc();
    const size_t bytes = kLengthBytes + value.size() + 1;
    if (bytes > m_tailRoom)
        AddChunk(bytes);
    char* const header = m_tail;
    const uint32_t size = static_cast<uint32_t>(value.size());
    std::memcpy(header, &size, kLengthBytes);
    // The value may be the end of the text it replaces, which now lies in the room being written.
    std::memmove(header + kLengthBytes, value.data(), value.size());
    header[kLengthBytes + value.size()] = 0;
    m_tail += bytes;
    m_tailRoom -= bytes;
    m_latest = header;
    return header + kLengthBytes;
}

// Chunks double from 4 KiB up to 8 MiB, so small matrices stay small and large ones hold few chunks.
void CMatrix<std::string>::AddChunk(size_t bytes) {
    m_nextChunk = std::clamp(m_nextChunk * 2, kFirstChunk, kLargestChunk);
    const size_t capacity = std::max(bytes, m_nextChunk);
    auto chunk = std::make_shared_for_overwrite<char[]>(capacity);
    PrepareLargeBlock(chunk.get(), capacity);
    m_tail = chunk.get();
    m_tailRoom = capacity;
    m_chunks.push_back(std::move(chunk));
}
