/*
 * Wraps the few GDI calls that put filled boxes, frames, text and pin marks onto a device context
 * that the caller supplies.
 */
#include "ui/painting.h"

#include "ui/framework/handles.h"

// An opaque text call without any text fills the box with the background colour, so no brush has
// to be made; the dc keeps that background colour afterwards.
void Fill(HDC dc, const RECT& box, COLORREF colour) {
    ::SetBkColor(dc, colour);
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
}

// The stock DC brush takes its colour from the dc, so there is nothing to delete.
void Frame(HDC dc, const RECT& box, COLORREF colour) {
    ::SetDCBrushColor(dc, colour);
    ::FrameRect(dc, &box, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
}

void Label(HDC dc, const RECT& box, std::string_view text, bool centred) {
    RECT inner = box;
    if (!centred)
        inner.left += kPadding / 2;
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextA(dc, text.data(), static_cast<int>(text.size()), &inner,
                (centred ? DT_CENTER : DT_LEFT) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SetBkMode(dc, mode);
}

int TextWidth(HDC dc, std::string_view text) {
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// The minus sign asks for the height of the characters themselves, without the leading above them.
HFONT CreateChartFont(int height) {
    return ::CreateFontA(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS UI Gothic");
}

void PinMark(HDC dc, const RECT& cell, int size) {
    const POINT corner[] = {{cell.left, cell.top}, {cell.left + size, cell.top}, {cell.left, cell.top + size}};
    const UniqueGdiObject brush(::CreateSolidBrush(kPinInk));
    const UniqueGdiObject pen(::CreatePen(PS_SOLID, 1, kPinInk));
    if (!brush || !pen)
        return;
    // Declared after the brush and the pen, so that both selections end before those two are
    // destroyed.
    const SelectedObject brushUsed(dc, brush.get());
    const SelectedObject penUsed(dc, pen.get());
    ::Polygon(dc, corner, 3);
}
