#pragma once

#include <cstdint>
#include <string_view>

// The leading decimal number of a cell text, read the way the C library's atoi reads it, with values
// outside the 32-bit range saturated.
int32_t CellNumber(std::string_view text);

// Whether a number cell reads as 0 although it holds a digit 1 to 9 (ASCII or full width): a
// full-width digit typed with the input method on, a digit after a unit or a full-width space. The
// plan reads such a cell as 0 like any other; the programs point it out.
bool ReadsAsZeroButHoldsDigit(std::string_view text);
