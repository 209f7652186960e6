#pragma once

#include <cstdint>
#include <string_view>

// The leading decimal number of a cell text, read the way the C library's atoi reads it, with values
// outside the 32-bit range saturated.
int32_t CellNumber(std::string_view text);
