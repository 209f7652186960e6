#include "core/position_list.h"

#include <algorithm>
#include <cstring>

// Exactly the capacity asked for, so that a list below it ends with that capacity.
void CPositionList::Reserve(size_t capacity) {
    if (capacity <= m_capacity)
        return;
    auto data = std::make_unique_for_overwrite<int32_t[]>(capacity);
    if (m_size > 0)
        std::memcpy(data.get(), m_data.get(), m_size * sizeof(int32_t));
    m_data = std::move(data);
    m_capacity = capacity;
}

// Doubles, so that filling a list costs amortised constant time per entry. Throws std::bad_alloc with
// the list unchanged.
void CPositionList::MakeRoom(size_t count) {
    if (m_capacity - m_size >= count)
        return;
    Reserve(std::max(m_size + count, std::max<size_t>(m_capacity * 2, 16)));
}
