#include "core/position_list.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

#include "core/memory_claim.h"

namespace {

// Entries are counted and indexed with signed 32-bit integers (a row start is an index into the
// field list), so a longer list could not be addressed.
constexpr size_t kMaxEntries = std::numeric_limits<int32_t>::max();

}  // namespace

// realloc, because the entries are plain integers: a large block then grows in place or is remapped
// without copying, and its pages are not touched again. Exactly the capacity asked for, so that a
// list below it ends with that capacity. Throws std::bad_alloc with the list unchanged.
template <typename T>
void BasicPositionList<T>::Reserve(size_t capacity) {
    if (capacity <= m_capacity)
        return;
    if (capacity > kMaxEntries)
        throw std::bad_alloc();
    ClaimMemory((capacity - m_capacity) * sizeof(T));
    PrepareToGrow(m_data.get(), m_capacity * sizeof(T));
    T* const old = m_data.release();
    void* const data = std::realloc(old, capacity * sizeof(T));
    if (!data) {
        m_data.reset(old);
        throw std::bad_alloc();
    }
    m_data.reset(static_cast<T*>(data));
    m_capacity = capacity;
    if (m_pages != nullptr)
        m_pages->Prepare(data, capacity * sizeof(T));
    else
        PrepareLargeBlock(data, capacity * sizeof(T));
}

// Doubles, so that filling a list costs amortised constant time per entry, but never past the
// largest list, so that only a need beyond it fails.
template <typename T>
void BasicPositionList<T>::MakeRoom(size_t count) {
    if (m_capacity - m_size >= count)
        return;
    const size_t doubled = std::min(std::max<size_t>(m_capacity * 2, 16), kMaxEntries);
    Reserve(std::max(m_size + count, doubled));
}

template class BasicPositionList<int32_t>;
template class BasicPositionList<uint16_t>;
