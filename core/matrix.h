#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/byte_scan.h"
#include "core/cell_view.h"
#include "core/csv_split.h"
#include "core/memory_pages.h"
#include "core/position_list.h"

// A row-major grid of cells in one contiguous allocation. Resize always starts from scratch, and
// out-of-range accesses are refused rather than undefined: callers routinely probe past the shape.
// Cells are plain values (integers, pointers), allocated zeroed: a large array then comes as fresh
// zero pages that are touched first when the cells are written, not once more to clear them.
template <typename T>
class CMatrix {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>);
    friend class CMatrix<std::string>;  // fills rows of its cell array directly

  public:
    CMatrix() = default;
    CMatrix(const CMatrix& other) { CopyFrom(other); }
    CMatrix(CMatrix&& other) noexcept { MoveFrom(other); }
    CMatrix& operator=(CMatrix&& other) noexcept {
        if (this != &other) {
            Clear();
            MoveFrom(other);
        }
        return *this;
    }
    CMatrix& operator=(const CMatrix&) = delete;
    ~CMatrix() = default;

    uint32_t Rows() const { return m_rows; }
    uint32_t Columns() const { return m_columns; }

    // Throws std::bad_alloc, leaving the matrix 0 x 0, when the cells cannot be allocated, including
    // a cell count or byte size that does not fit in 32 bits.
    void Resize(uint32_t rows, uint32_t columns) {
        Clear();
        m_data = Allocate(rows, columns);
        m_rows = rows;
        m_columns = columns;
        m_capacity = uint64_t{rows} * columns;
    }

    // As Resize, but a block that holds enough cells is kept, cells and all: for a caller that writes
    // every cell and reshapes one matrix again and again, as a run over many sites does.
    void ResizeForOverwrite(uint32_t rows, uint32_t columns) {
        if (m_data && uint64_t{rows} * columns <= m_capacity) {
            m_rows = rows;
            m_columns = columns;
            return;
        }
        Resize(rows, columns);
    }

    template <typename V>
    bool SetAt(uint32_t row, uint32_t column, V&& value) {
        if (row >= m_rows || column >= m_columns)
            return false;
        m_data[row * m_columns + column] = std::forward<V>(value);
        return true;
    }

    // Leaves `value` untouched when the position is outside the shape.
    bool GetAt(uint32_t row, uint32_t column, T& value) const {
        if (row >= m_rows || column >= m_columns)
            return false;
        value = m_data[row * m_columns + column];
        return true;
    }

    // Unchecked read for hot loops that have already tested the shape.
    const T& At(uint32_t row, uint32_t column) const { return m_data[row * m_columns + column]; }

    // The cells of a row, unchecked, for hot loops that have already tested the shape.
    T* Row(uint32_t row) { return m_data.get() + size_t{row} * m_columns; }
    const T* Row(uint32_t row) const { return m_data.get() + size_t{row} * m_columns; }

    void Clear() {
        m_data.reset();
        m_rows = 0;
        m_columns = 0;
        m_capacity = 0;
    }

  private:
    struct Free {
        void operator()(T* data) const { std::free(data); }
    };
    using Cells = std::unique_ptr<T[], Free>;

    static Cells Allocate(uint32_t rows, uint32_t columns) {
        const uint64_t count = uint64_t{rows} * columns;
        constexpr uint64_t kLimit = std::numeric_limits<uint32_t>::max();
        if (count > kLimit || count * sizeof(T) > kLimit)
            throw std::bad_alloc();
        if (count == 0)
            return nullptr;
        Cells cells(static_cast<T*>(std::calloc(static_cast<size_t>(count), sizeof(T))));
        if (!cells)
            throw std::bad_alloc();
        PrepareLargeBlock(cells.get(), static_cast<size_t>(count) * sizeof(T));
        return cells;
    }

    void CopyFrom(const CMatrix& other) {
        auto data = Allocate(other.m_rows, other.m_columns);
        const uint64_t count = uint64_t{other.m_rows} * other.m_columns;
        if (count != 0)
            std::memcpy(data.get(), other.m_data.get(), static_cast<size_t>(count) * sizeof(T));
        m_data = std::move(data);
        m_rows = other.m_rows;
        m_columns = other.m_columns;
        m_capacity = count;
    }

    // Takes a block from malloc that holds rows x columns cells.
    void Adopt(Cells cells, uint32_t rows, uint32_t columns) {
        m_data = std::move(cells);
        m_rows = rows;
        m_columns = columns;
        m_capacity = uint64_t{rows} * columns;
    }

    void MoveFrom(CMatrix& other) {
        m_data = std::move(other.m_data);
        m_rows = std::exchange(other.m_rows, 0);
        m_columns = std::exchange(other.m_columns, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }

    uint32_t m_rows = 0;
    uint32_t m_columns = 0;
    uint64_t m_capacity = 0;  // cells the block holds
    Cells m_data;
};

// The text matrix keeps a cell in one pointer and its text once: a cell is null (empty), points into a
// shared text that a loader split into zero-terminated fields, or points into the matrix's own
// append-only text storage, where SetAt puts each new value as a 32-bit length, the bytes and a zero.
// A table filled from a loader's lines (ResizeSharingFields) holds each cell as a 16-bit distance from
// its row's first field instead, a quarter of the memory, until a text from elsewhere is set: the
// cells then change to pointers once. Copies share both kinds of storage (nothing in them is ever
// overwritten while shared) and own their cell arrays, so a copy is independent of its source. A text
// that SetAt replaces stays stored until Resize or Clear, except that the latest stored text is reused
// when its own cell is set again.
template <>
class CMatrix<std::string> {
  public:
    // What the memory checks count per cell: a pointer, the most a cell takes once it has been edited.
    static constexpr size_t kCellBytes = sizeof(const char*);  // texts aside

    CMatrix() = default;
    CMatrix(const CMatrix& other);
    CMatrix(CMatrix&& other) noexcept;
    CMatrix& operator=(CMatrix&& other) noexcept;
    CMatrix& operator=(const CMatrix&) = delete;
    ~CMatrix() = default;

    uint32_t Rows() const { return m_rows; }
    uint32_t Columns() const { return m_columns; }

    void Resize(uint32_t rows, uint32_t columns);

    // Resize, and keep `text` alive for SetShared. Its `size` bytes must end with a zero byte; a text
    // that does not is not shared, and SetShared then copies.
    void ResizeSharing(uint32_t rows, uint32_t columns, std::shared_ptr<const char[]> text, size_t size);

    // ResizeSharing, and every cell filled from a loader's split of `text` into lines: line 0 (the
    // column names) is not a row of the matrix, no line has more than `columns` fields, and a line's
    // missing fields are empty cells. The cells are the distances in the split's own blocks, which grow
    // only when some line is short, so no second array of the table's size is ever allocated; `fields`
    // is left empty. Throws std::bad_alloc, with the matrix empty, when the cells cannot be had. A
    // `text` that does not end with a zero byte leaves every cell empty.
    void ResizeSharingFields(uint32_t rows,
                             uint32_t columns,
                             std::shared_ptr<const char[]> text,
                             size_t size,
                             LineFields& fields);

    bool SetAt(uint32_t row, uint32_t column, std::string_view value);

    // As SetAt, for a zero-terminated text; one inside the shared text is referred to, not copied.
    bool SetShared(uint32_t row, uint32_t column, const char* text) {
        if (!IsShared(text))
            return SetAt(row, column, text);
        if (row >= Rows() || column >= Columns())
            return false;
        if (m_distances != nullptr) {
            m_asLoaded = false;
            const uint64_t distance = static_cast<uint64_t>(text - LineText(row));
            if (distance < kFarDistance) {
                m_distances[Cell(row, column)] = static_cast<uint16_t>(distance);
                return true;
            }
            ToPointers();
        }
        return m_cells.SetAt(row, column, text);
    }

    // Makes cells (row, 0) to (row, count - 1) refer to the texts that start offsets[0] to
    // offsets[count - 1] bytes into the shared text: a loader's way to fill a row with no copy and no
    // call per cell. False, changing nothing, when the row or the count exceeds the shape or an offset
    // lies outside the shared text.
    bool SetSharedRow(uint32_t row, const int32_t* offsets, uint32_t count);

    // Leaves `value` untouched when the position is outside the shape.
    bool GetAt(uint32_t row, uint32_t column, std::string& value) const {
        if (row >= Rows() || column >= Columns())
            return false;
        value.assign(At(row, column));
        return true;
    }

    // Unchecked test for hot loops that have already tested the shape; cheaper than At(...).empty().
    bool IsEmpty(uint32_t row, uint32_t column) const {
        const char* text = Text(row, column);
        return text == nullptr || text[0] == 0;
    }

    // Unchecked: calls visit(column, text) for the cells of `row` from column `first` on, each with its
    // text's c_str() (the bytes up to the first zero byte, which end the text unless it holds zeros of
    // its own; At gives the whole), for scans that look at a cell's first bytes and would otherwise find
    // the cell's form once per cell. The shape is read once: the visitor's stores may alias the
    // matrix's members.
    template <typename Visit>
    void VisitRow(uint32_t row, uint32_t first, Visit&& visit) const {
        const uint32_t columns = m_columns;
        if (m_distances != nullptr) {
            const uint16_t* const cells = m_distances + Cell(row, 0);
            const char* const line = LineText(row);
            for (uint32_t c = first; c < columns; ++c) {
                const uint16_t distance = cells[c];
                if (distance < kFarDistance) [[likely]]
                    visit(c, line + distance);
                else
                    visit(c, distance == kEmptyCell ? "" : FarText(row, c));
            }
            return;
        }
        const char* const* const cells = m_cells.Row(row);
        for (uint32_t c = first; c < columns; ++c)
            visit(c, cells[c] != nullptr ? cells[c] : "");
    }

    // Unchecked: whether some cell of `row` from column `first` on may hold a byte of kLeads and, at or
    // after it, a byte of kFollows. False is sure; true may also come for a row without such a cell,
    // whose cells the caller then reads. A loaded row's texts are scanned all at once, 64 bytes at a
    // time, which makes this far cheaper than a visit to each cell.
    template <ByteSet kLeads, ByteSet kFollows>
    [[gnu::always_inline]] bool MayHoldInOrder(uint32_t row, uint32_t first) const {
        TextSpan span;
        if (!RowSpan(row, first, span))
            return true;
        return span.begin != nullptr && PiecesMayHoldInOrder<kLeads, kFollows>(span.begin, span.last, span.sharedEnd);
    }

    // Unchecked: calls visit(column, text) as VisitRow does, but in a row as loaded only for its cells
    // from column `first` on that may hold a byte of kLeads and, at or after it, a byte of kFollows,
    // found by MayHoldInOrder's scan; the cells of any other row are all visited. Each cell that holds
    // such bytes is visited once, in column order, so that a scan for rare cells costs a few blocks a
    // row however many such cells the table holds.
    template <ByteSet kLeads, ByteSet kFollows, typename Visit>
    void VisitMayHoldInOrder(uint32_t row, uint32_t first, Visit&& visit) const {
        TextSpan span;
        if (!m_asLoaded || !RowSpan(row, first, span)) {
            VisitRow(row, first, visit);
            return;
        }
        if (span.begin == nullptr)
            return;
        // The texts stand in column order and the trailing missing cells' distance is the largest, so
        // a found byte lies in the last cell that starts at or before it; bytes before the next cell's
        // start lie in the cell just visited.
        const uint16_t* const cells = m_distances + Cell(row, 0);
        const char* const line = LineText(row);
        const size_t from = static_cast<size_t>(span.begin - line);
        const uint16_t* const end = cells + m_columns;
        const uint16_t* next = cells + first;
        const bool scanned =
            ScanPiecesInOrder<kLeads, kFollows>(span.begin, span.last, span.sharedEnd, [&](size_t offset) {
                const size_t at = from + offset;
                if (at < *next)
                    return false;
                next = std::upper_bound(next, end, at);
                visit(static_cast<uint32_t>(next - 1 - cells), line + next[-1]);
                return next == end;  // the rest lies in the last cell
            });
        if (!scanned)
            VisitRow(row, first, visit);
    }

    // Unchecked read for hot loops that have already tested the shape.
    CellView At(uint32_t row, uint32_t column) const {
        const char* text = Text(row, column);
        if (text == nullptr)
            return {};
        return {text, IsShared(text) ? SharedSize(text) : StoredSize(text)};
    }

    void Clear();

  private:
    // A cell of the distance form that is empty; kFarDistance marks one listed in m_far.
    static constexpr uint16_t kEmptyCell = 0xFFFF;
    static_assert(kFarDistance < kEmptyCell);

    // Where the texts of a row's cells lie in the shared text: from the earliest start to the zero that
    // ends the latest one, inclusive, and where the shared text ends.
    struct TextSpan {
        const char* begin = nullptr;
        const char* last = nullptr;  // the zero
        const char* sharedEnd = nullptr;
    };
    // For the cells of `row` from column `first` on, in the distance form; a row without texts has a
    // null span. False for the pointer form and for a row with a far cell.
    bool RowSpan(uint32_t row, uint32_t first, TextSpan& span) const {
        if (m_distances == nullptr)
            return false;
        if (m_asLoaded)
            return LoadedRowSpan(row, first, span);
        return AnyRowSpan(row, first, span);
    }

    size_t Cell(uint32_t row, uint32_t column) const { return size_t{row} * m_columns + column; }
    const char* LineText(uint32_t row) const { return m_sharedBegin + static_cast<uint32_t>(m_rowOffsets[row]); }
    const char* FarText(uint32_t row, uint32_t column) const;
    bool AnyRowSpan(uint32_t row, uint32_t first, TextSpan& span) const;
    // RowSpan of a row as the split left it: its texts in column order, then its missing cells.
    bool LoadedRowSpan(uint32_t row, uint32_t first, TextSpan& span) const {
        const uint16_t* const cells = m_distances + Cell(row, 0);
        uint32_t end = m_columns;
        while (end > first && cells[end - 1] == kEmptyCell)
            --end;
        if (end <= first) {
            span = {};
            return true;
        }
        if (cells[end - 1] == kFarDistance)
            return false;
        const char* const line = LineText(row);
        const char* const latest = line + cells[end - 1];
        span = {line + cells[first], latest + SharedSize(latest), m_sharedEnd};
        return true;
    }
    // Null for an empty cell.
    const char* Text(uint32_t row, uint32_t column) const {
        if (m_distances != nullptr) {
            const uint16_t distance = m_distances[Cell(row, column)];
            if (distance < kFarDistance) [[likely]]
                return LineText(row) + distance;
            return distance == kEmptyCell ? nullptr : FarText(row, column);
        }
        return m_cells.m_data.get()[Cell(row, column)];
    }
    bool IsShared(const char* text) const {
        return std::less_equal<const char*>()(m_sharedBegin, text) && std::less<const char*>()(text, m_sharedEnd);
    }
    // Loaded fields are mostly a few bytes, for which a call to strlen costs more than the scan.
    static size_t SharedSize(const char* text) {
        constexpr size_t kScanned = 16;
        for (size_t n = 0; n < kScanned; ++n) {
            if (text[n] == 0)
                return n;
        }
        return kScanned + std::strlen(text + kScanned);
    }
    static size_t StoredSize(const char* text) {
        uint32_t size = 0;
        std::memcpy(&size, text - sizeof size, sizeof size);
        return size;
    }
    void Share(std::shared_ptr<const char[]> text, size_t size);
    void ToPointers();
    void DropDistances();
    void TakeFrom(CMatrix& other) noexcept;
    const char* Store(std::string_view value, const char* replaced);
    void AddChunk(size_t bytes);

    uint32_t m_rows = 0;
    uint32_t m_columns = 0;
    CMatrix<const char*> m_cells;           // the pointer form, in the matrix's shape; empty in the other
    DistanceList::Block m_distanceBlock;    // the distance form's cells, after a line's room
    uint16_t* m_distances = nullptr;        // the distance form's cells; null in the pointer form
    PositionList::Block m_lineBlock;        // each line's offset into the shared text, line 0 first
    const int32_t* m_rowOffsets = nullptr;  // each row's, from line 1 on
    bool m_asLoaded = false;                // the distances are the split's, untouched since
    std::vector<FarField> m_far;            // by cell index, the cells kFarDistance or more from their row's start
    std::shared_ptr<const char[]> m_shared;
    const char* m_sharedBegin = nullptr;
    const char* m_sharedEnd = nullptr;
    std::vector<std::shared_ptr<const char[]>> m_chunks;
    char* m_tail = nullptr;  // free room at the end of the last chunk, which this matrix made
    size_t m_tailRoom = 0;
    char* m_latest = nullptr;  // the last text stored in that room, while it can be taken back
    size_t m_nextChunk = 0;
};

using TextMatrix = CMatrix<std::string>;
using IntMatrix = CMatrix<int32_t>;
