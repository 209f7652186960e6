#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

// A growable list of signed 32-bit positions, of at most 2^31 - 1 entries: growing past that throws
// std::bad_alloc. Hot loops fill it through a plain pointer into its
// spare room (MakeRoom, Data, SetSize), which the compiler can keep in a register.
class PositionList {
  public:
    PositionList() = default;
    PositionList(const PositionList&) = delete;
    PositionList& operator=(const PositionList&) = delete;
    ~PositionList() = default;

    size_t Size() const { return m_size; }
    size_t Capacity() const { return m_capacity; }
    int32_t operator[](size_t index) const { return m_data.get()[index]; }
    int32_t* Data() { return m_data.get(); }
    const int32_t* Data() const { return m_data.get(); }

    void Clear() { m_size = 0; }
    void Reserve(size_t capacity);
    void MakeRoom(size_t count);
    void SetSize(size_t size) { m_size = size; }
    void PushBack(int32_t value) {
        if (m_size == m_capacity)
            MakeRoom(1);
        m_data.get()[m_size++] = value;
    }

  private:
    struct Free {
        void operator()(int32_t* data) const { std::free(data); }
    };

    std::unique_ptr<int32_t, Free> m_data;
    size_t m_size = 0;
    size_t m_capacity = 0;
};
