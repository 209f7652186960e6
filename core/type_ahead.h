#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/matrix.h"

// Type-ahead in a table's grid: the row that a typed text leads to.

// Whether `text` starts with `typed`, both code page 932, ASCII letters in either case; a two-byte
// character matches only itself, so that a trail byte is never taken for a letter.
bool StartsWithTyped(std::string_view text, std::string_view typed);

// The first row from `start` on whose first column starts with `typed`, then, with `wrap`, from the top
// up to `start`; nothing when no row does or `typed` is empty, so the selection stays where it is.
std::optional<uint32_t> FindTypedRow(const TextMatrix& cells, std::string_view typed, uint32_t start, bool wrap);
