#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// Sizes that the windows set themselves are written for a screen of 96 dots per inch; these scale
// them to the monitor's dots per inch and size columns from the widths of their texts.

inline constexpr int kBaseDpi = 96;

// `pixels` at 96 dpi as the same length at `dpi`, to the nearest pixel (halves away from zero); a dpi
// of 0 or less, which no monitor reports, leaves them as they are.
int ScaledToDpi(int pixels, int dpi);

// `pixels` laid out at dpi `from` as the same length at dpi `to`, to the nearest pixel.
int Rescaled(int pixels, int from, int to);

// A column's width: the width it is given, unless its widest text and the room the column keeps around
// a text need more.
int ColumnWidthForText(int given, int widestText, int room);

// Which of a column's texts to measure for its widest: each distinct non-empty text once, and of a
// column with more than `most` of them, the `most` longest in bytes, as measuring each text of a very
// long table would hold up the window that shows it.
std::vector<std::string_view> TextsToMeasure(std::vector<std::string_view> texts, size_t most);
