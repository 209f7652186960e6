#pragma once

#include <cstdint>

// Result grid cells: a value of 0 or more is a task index.
constexpr int32_t CELL_FREE = -1;
constexpr int32_t CELL_SHORT = -2;
constexpr int32_t CELL_BREAK = -3;
