#pragma once

#include <cstddef>
#include <string_view>

// A read-only view of one text cell: its bytes, followed by a zero byte so that c_str() can go straight
// to C-style interfaces. Valid until that cell is set or its matrix is resized, cleared or destroyed.
class CellView {
  public:
    constexpr CellView() = default;
    constexpr CellView(const char* text, size_t size) : m_text(text), m_size(size) {}

    const char* c_str() const { return m_text; }
    const char* data() const { return m_text; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    operator std::string_view() const { return {m_text, m_size}; }

    friend bool operator==(CellView cell, std::string_view text) { return std::string_view(cell) == text; }

  private:
    const char* m_text = "";
    size_t m_size = 0;
};
