#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <utility>

// A row-major grid of cells in one contiguous allocation. Resize always starts from scratch, and
// out-of-range accesses are refused rather than undefined: callers routinely probe past the shape.
template <typename T>
class CMatrix {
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

    void Clear() {
        m_data.reset();
        m_rows = 0;
        m_columns = 0;
    }

  private:
    static std::unique_ptr<T[]> Allocate(uint32_t rows, uint32_t columns) {
        const uint64_t count = uint64_t{rows} * columns;
        constexpr uint64_t kLimit = std::numeric_limits<uint32_t>::max();
        if (count > kLimit || count * sizeof(T) > kLimit)
            throw std::bad_alloc();
        return std::make_unique<T[]>(static_cast<size_t>(count));
    }

    void CopyFrom(const CMatrix& other) {
        auto data = Allocate(other.m_rows, other.m_columns);
        const uint64_t count = uint64_t{other.m_rows} * other.m_columns;
        for (uint64_t i = 0; i < count; ++i)
            data[i] = other.m_data[i];
        m_data = std::move(data);
        m_rows = other.m_rows;
        m_columns = other.m_columns;
    }

    void MoveFrom(CMatrix& other) {
        m_data = std::move(other.m_data);
        m_rows = std::exchange(other.m_rows, 0);
        m_columns = std::exchange(other.m_columns, 0);
    }

    uint32_t m_rows = 0;
    uint32_t m_columns = 0;
    std::unique_ptr<T[]> m_data;
};

using TextMatrix = CMatrix<std::string>;
using IntMatrix = CMatrix<int32_t>;
