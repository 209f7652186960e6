#pragma once

#include <cstdint>

#include "core/position_list.h"

// Splits `text` (length bytes and a zero byte after them) in place into fields and rows: zeroes every
// byte that ends a field and appends each field's start to `fields` and each row's first-field index
// to `rowStarts`. Both lists start empty.
void SplitText(char* text, int32_t length, PositionList& fields, PositionList& rowStarts);
