#pragma once

#include <windows.h>

#include <string_view>

#include "engine/cell_colours.h"

// What the chart's and the table's painters share, on screen and on paper: the room beside a text, the
// ground and ink colours, the font and the few GDI calls that they draw with.
inline constexpr int kPadding = 6;
inline constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);

inline COLORREF ToColorRef(const Rgb& colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

// Fills `box` with `colour`.
void Fill(HDC dc, const RECT& box, COLORREF colour);
// A one-unit line of `colour` around the inside of `box`.
void Frame(HDC dc, const RECT& box, COLORREF colour);
// Text in the box, cut at its edges; `centred` or from the left with a little room.
void Label(HDC dc, const RECT& box, std::string_view text, bool centred);

// The mark of a pinned cell: a small triangle of kPinInk in the cell's top left corner, `size` units a side.
inline constexpr COLORREF kPinInk = RGB(0x20, 0x40, 0xA0);
void PinMark(HDC dc, const RECT& cell, int size);

// Logical units that `text` takes in dc's current font.
int TextWidth(HDC dc, std::string_view text);

// The font the painters draw with, `height` logical units tall; the caller selects and deletes it.
HFONT CreateChartFont(int height);
