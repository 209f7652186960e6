#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

#include "core/memory_pages.h"

// A growable list of positions (signed 32-bit offsets and indexes, or 16-bit distances), of at most
// 2^31 - 1 entries: growing past that throws std::bad_alloc. Hot loops fill it through a plain pointer
// into its spare room (MakeRoom, Data, SetSize), which the compiler can keep in a register. A list
// given a PageFaulter readies its grown blocks with it, else each block on its own.
template <typename T>
class BasicPositionList {
  public:
    BasicPositionList() = default;
    explicit BasicPositionList(PageFaulter* pages) : m_pages(pages) {}
    BasicPositionList(const BasicPositionList&) = delete;
    BasicPositionList& operator=(const BasicPositionList&) = delete;
    ~BasicPositionList() = default;

    size_t Size() const { return m_size; }
    size_t Capacity() const { return m_capacity; }
    T operator[](size_t index) const { return m_data.get()[index]; }
    T* Data() { return m_data.get(); }
    const T* Data() const { return m_data.get(); }

    void Clear() { m_size = 0; }
    void Reserve(size_t capacity);
    void MakeRoom(size_t count);
    void SetSize(size_t size) { m_size = size; }
    void PushBack(T value) {
        if (m_size == m_capacity)
            MakeRoom(1);
        m_data.get()[m_size++] = value;
    }

    struct Free {
        void operator()(T* data) const { std::free(data); }
    };
    using Block = std::unique_ptr<T, Free>;

    // Hands over the block of entries, from malloc, with room for the capacity; the list is left empty
    // with no room.
    Block Release() {
        m_size = 0;
        m_capacity = 0;
        return std::move(m_data);
    }

  private:
    Block m_data;
    size_t m_size = 0;
    size_t m_capacity = 0;
    PageFaulter* m_pages = nullptr;  // not owned
};

using PositionList = BasicPositionList<int32_t>;
using DistanceList = BasicPositionList<uint16_t>;

extern template class BasicPositionList<int32_t>;
extern template class BasicPositionList<uint16_t>;
