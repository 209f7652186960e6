#pragma once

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

// The last column of a list `listWidth` wide whose other columns take `othersWidth`: the rest of the
// list, yet never narrower than its widest text and room need.
int LastColumnWidth(int listWidth, int othersWidth, int widestText, int room);
