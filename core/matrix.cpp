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
    : m_rows(other.m_rows),
      m_columns(other.m_columns),
      m_cells(other.m_cells),
      m_shared(other.m_shared),
      m_sharedBegin(other.m_sharedBegin),
      m_sharedEnd(other.m_sharedEnd),
      m_chunks(other.m_chunks),
      m_nextChunk(other.m_nextChunk) {
    if (other.m_distances == nullptr)
        return;
    const size_t cells = size_t{m_rows} * m_columns;
    m_distanceBlock.reset(static_cast<uint16_t*>(std::malloc(cells * sizeof(uint16_t))));
    m_lineBlock.reset(static_cast<int32_t*>(std::malloc(m_rows * sizeof(int32_t))));
    if (!m_distanceBlock || !m_lineBlock)
        throw std::bad_alloc();
    PrepareLargeBlock(m_distanceBlock.get(), cells * sizeof(uint16_t));
    std::memcpy(m_distanceBlock.get(), other.m_distances, cells * sizeof(uint16_t));
    std::memcpy(m_lineBlock.get(), other.m_rowOffsets, m_rows * sizeof(int32_t));
    m_distances = m_distanceBlock.get();
    m_rowOffsets = m_lineBlock.get();
    m_far = other.m_far;
    m_asLoaded = other.m_asLoaded;
}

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
    m_rows = rows;
    m_columns = columns;
}

void CMatrix<std::string>::ResizeSharing(uint32_t rows,
                                         uint32_t columns,
                                         std::shared_ptr<const char[]> text,
                                         size_t size) {
    Resize(rows, columns);
    Share(std::move(text), size);
}

void CMatrix<std::string>::Share(std::shared_ptr<const char[]> text, size_t size) {
    if (!text || size == 0 || text[size - 1] != 0)
        return;
    m_shared = std::move(text);
    m_sharedBegin = m_shared.get();
    m_sharedEnd = m_sharedBegin + size;
}

// Row r's cells go where line r + 1 would lie if every line had `columns` fields, after one line of
// room: never before that line's own fields, since no line has more. Going backwards from the last
// cell therefore overwrites only fields already moved, and a file whose lines are all full needs no
// move at all. A far field's entry moves with it, from its index among the fields to its cell's.
void CMatrix<std::string>::ResizeSharingFields(uint32_t rows,
                                               uint32_t columns,
                                               std::shared_ptr<const char[]> text,
                                               size_t size,
                                               LineFields& fields) {
    Clear();
    const uint64_t count = uint64_t{rows} * columns;
    constexpr uint64_t kLimit = std::numeric_limits<uint32_t>::max();
    if (count > kLimit || count * kCellBytes > kLimit) {
        fields.Clear();
        throw std::bad_alloc();
    }
    if (count == 0 || !text || size == 0 || text[size - 1] != 0) {
        fields.Clear();
        ResizeSharing(rows, columns, std::move(text), size);
        return;
    }
    const size_t fieldCount = fields.distances.Size();
    const size_t entries = static_cast<size_t>(count) + columns;
    const PositionList& starts = fields.rowStarts;
    const auto lineEnd = [&](size_t line) {
        return line + 1 < starts.Size() ? static_cast<size_t>(starts[line + 1]) : fieldCount;
    };
    std::vector<FarField> moved;
    try {
        fields.distances.Reserve(entries);
        for (const FarField& field : fields.farFields) {
            const auto after =
                std::upper_bound(starts.Data(), starts.Data() + starts.Size(), static_cast<int32_t>(field.field));
            const size_t line = static_cast<size_t>(after - starts.Data()) - 1;
            if (line >= 1)
                moved.push_back(
                    {static_cast<uint32_t>((line - 1) * columns + field.field - starts[line]), field.offset});
        }
    } catch (const std::bad_alloc&) {
        fields.Clear();
        throw;
    }
    DistanceList::Block block = fields.distances.Release();
    uint16_t* const cells = block.get();
    if (fieldCount != entries) {
        for (size_t line = rows; line >= 1; --line) {
            const size_t start = static_cast<size_t>(starts[line]);
            const size_t present = std::min<size_t>(lineEnd(line) - start, columns);
            uint16_t* const row = cells + line * columns;
            std::fill(row + present, row + columns, kEmptyCell);
            std::memmove(row, cells + start, present * sizeof(uint16_t));
        }
    }
    m_distanceBlock = std::move(block);
    m_distances = cells + columns;
    m_lineBlock = fields.lineOffsets.Release();
    m_rowOffsets = m_lineBlock.get() + 1;
    m_far = std::move(moved);
    m_asLoaded = true;
    fields.Clear();
    m_rows = rows;
    m_columns = columns;
    Share(std::move(text), size);
}

const char* CMatrix<std::string>::FarText(uint32_t row, uint32_t column) const {
    return m_sharedBegin + static_cast<uint32_t>(FindFarField(m_far, Cell(row, column)).offset);
}

bool CMatrix<std::string>::AnyRowSpan(uint32_t row, uint32_t first, TextSpan& span) const {
    const uint16_t* const cells = m_distances + Cell(row, 0);
    uint32_t low = kFarDistance;
    uint32_t high = 0;
    bool texts = false;
    for (uint32_t c = first; c < m_columns; ++c) {
        const uint32_t distance = cells[c];
        if (distance == kFarDistance)
            return false;
        if (distance == kEmptyCell)
            continue;
        texts = true;
        low = std::min(low, distance);
        high = std::max(high, distance);
    }
    if (!texts) {
        span = {};
        return true;
    }
    const char* const line = LineText(row);
    span = {line + low, line + high + SharedSize(line + high), m_sharedEnd};
    return true;
}

// Once, at the first text that the distances cannot refer to.
void CMatrix<std::string>::ToPointers() {
    CMatrix<const char*>::Cells cells = CMatrix<const char*>::Allocate(m_rows, m_columns);
    for (uint32_t r = 0; r < m_rows; ++r) {
        for (uint32_t c = 0; c < m_columns; ++c)
            cells.get()[Cell(r, c)] = Text(r, c);
    }
    m_cells.Adopt(std::move(cells), m_rows, m_columns);
    DropDistances();
}

void CMatrix<std::string>::DropDistances() {
    m_distanceBlock.reset();
    m_distances = nullptr;
    m_lineBlock.reset();
    m_rowOffsets = nullptr;
    m_far.clear();
    m_asLoaded = false;
}

bool CMatrix<std::string>::SetSharedRow(uint32_t row, const int32_t* offsets, uint32_t count) {
    if (row >= Rows() || count > Columns())
        return false;
    const size_t size = static_cast<size_t>(m_sharedEnd - m_sharedBegin);
    bool inside = true;
    for (uint32_t j = 0; j < count; ++j)
        inside &= static_cast<uint32_t>(offsets[j]) < size;
    if (!inside)
        return false;
    if (m_distances != nullptr) {
        for (uint32_t j = 0; j < count; ++j)
            SetShared(row, j, m_sharedBegin + offsets[j]);
        return true;
    }
    const char* const base = m_sharedBegin;
    const char** const cells = m_cells.m_data.get() + Cell(row, 0);
    for (uint32_t j = 0; j < count; ++j)
        cells[j] = base + offsets[j];
    return true;
}

// Setting a cell to the text it holds changes nothing, which keeps a shared cell shared and stores no
// copy when a caller writes back the text it has just read.
// An empty text needs no pointer, and the distance form has a mark for it.
bool CMatrix<std::string>::SetAt(uint32_t row, uint32_t column, std::string_view value) {
    if (row >= Rows() || column >= Columns())
        return false;
    if (At(row, column) == value)
        return true;
    if (m_distances != nullptr && value.empty()) {
        m_asLoaded = false;
        m_distances[Cell(row, column)] = kEmptyCell;
        return true;
    }
    if (m_distances != nullptr)
        ToPointers();
    const char* old = m_cells.At(row, column);
    m_cells.SetAt(row, column, value.empty() ? nullptr : Store(value, old));
    return true;
}

void CMatrix<std::string>::Clear() {
    m_rows = 0;
    m_columns = 0;
    m_cells.Clear();
    DropDistances();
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
    m_rows = other.m_rows;
    m_columns = other.m_columns;
    m_cells = std::move(other.m_cells);
    m_distanceBlock = std::move(other.m_distanceBlock);
    m_distances = other.m_distances;
    m_lineBlock = std::move(other.m_lineBlock);
    m_rowOffsets = other.m_rowOffsets;
    m_far = std::move(other.m_far);
    m_asLoaded = other.m_asLoaded;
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
