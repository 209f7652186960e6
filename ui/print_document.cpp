/*
 * Runs a print job on a printer's device context and hands the body of each page to a callback.
 * The constructor saves the context's state and sets its units, so that a caller can measure text
 * and choose a scale before it calls Print. The destructor puts the state back, so the context
 * must outlive the object. Print draws the title and the page number at full size and applies the
 * chosen percentage only around the callback.
 */
#include "ui/print_document.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "ui/framework/handles.h"
#include "ui/painting.h"

namespace {

constexpr int kScreenDpi = 96;
constexpr int kMargin = 24;
constexpr int kTitleHeight = 28;
constexpr int kFooterHeight = 20;
constexpr int kTitleFont = 14;
constexpr int kFooterFont = 11;

void Text(HDC dc, RECT box, const std::string& text, UINT format) {
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextA(dc, text.data(), static_cast<int>(text.size()), &box, format | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

// The printable part of the sheet, converted so that 96 units make an inch.
PrintDocument::PrintDocument(HDC printer, std::string title) : m_dc(printer), m_title(std::move(title)) {
    m_savedState = ::SaveDC(m_dc);
    const int dpiX = ::GetDeviceCaps(m_dc, LOGPIXELSX);
    const int dpiY = ::GetDeviceCaps(m_dc, LOGPIXELSY);
    ::SetMapMode(m_dc, MM_ANISOTROPIC);
    ::SetWindowExtEx(m_dc, kScreenDpi, kScreenDpi, nullptr);
    ::SetViewportExtEx(m_dc, dpiX > 0 ? dpiX : kScreenDpi, dpiY > 0 ? dpiY : kScreenDpi, nullptr);
    // With 4960 dots across at 600 dots an inch, 4960 * 96 / 600 = 793.6, which MulDiv rounds to
    // 794 units. A resolution reported as 0 counts as 96.
    m_page = {static_cast<LONG>(::MulDiv(::GetDeviceCaps(m_dc, HORZRES), kScreenDpi, dpiX > 0 ? dpiX : kScreenDpi)),
              static_cast<LONG>(::MulDiv(::GetDeviceCaps(m_dc, VERTRES), kScreenDpi, dpiY > 0 ? dpiY : kScreenDpi))};
}

PrintDocument::~PrintDocument() {
    ::RestoreDC(m_dc, m_savedState);
}

// At least 1, because Print divides by the percentage; at most 100, so that the body is never
// enlarged.
void PrintDocument::SetScale(int percent) {
    m_percent = std::clamp(percent, 1, 100);
}

// 96 units to the inch at full size, more when the body is drawn smaller.
void PrintDocument::SetUnits(int percent) {
    ::SetMapMode(m_dc, MM_ANISOTROPIC);
    ::SetWindowExtEx(m_dc, kScreenDpi * 100, kScreenDpi * 100, nullptr);
    ::SetViewportExtEx(m_dc, ::GetDeviceCaps(m_dc, LOGPIXELSX) * percent, ::GetDeviceCaps(m_dc, LOGPIXELSY) * percent,
                       nullptr);
}

SIZE PrintDocument::Body() const {
    return {m_page.cx - 2 * kMargin, m_page.cy - 2 * kMargin - kTitleHeight - kFooterHeight};
}

bool PrintDocument::Print(size_t pages, const std::function<void(HDC dc, const RECT& body, size_t page)>& paint) {
    DOCINFOA document = {};
    document.cbSize = sizeof(document);
    document.lpszDocName = m_title.c_str();
    // No document is open when this fails, so there is nothing to abort.
    if (::StartDocA(m_dc, &document) <= 0)
        return false;
    const UniqueGdiObject titleFont(CreateChartFont(kTitleFont));
    const UniqueGdiObject footerFont(CreateChartFont(kFooterFont));
    const SIZE body = Body();
    bool printed = true;
    for (size_t page = 0; page < pages && printed; ++page) {
        if (::StartPage(m_dc) <= 0) {
            printed = false;
            break;
        }
        // Some printers reset the units on every page.
        SetUnits(100);
        {
            const SelectedObject font(m_dc, titleFont.get());
            Text(m_dc, {kMargin, kMargin, kMargin + body.cx, kMargin + kTitleHeight}, m_title, DT_LEFT | DT_TOP);
        }
        const RECT area = {kMargin, kMargin + kTitleHeight, kMargin + body.cx, kMargin + kTitleHeight + body.cy};
        SetUnits(m_percent);
        // The body keeps its place on the paper while the units shrink, so its numbers grow: at 80
        // percent a left edge of 24 becomes 30. The product is widened to 64 bits before it is
        // divided.
        const auto scaled = [this](LONG length) { return static_cast<LONG>(int64_t{length} * 100 / m_percent); };
        paint(m_dc, {scaled(area.left), scaled(area.top), scaled(area.right), scaled(area.bottom)}, page);
        SetUnits(100);
        {
            const SelectedObject font(m_dc, footerFont.get());
            const std::string number = std::to_string(page + 1) + " / " + std::to_string(pages);
            Text(m_dc, {kMargin, area.bottom, kMargin + body.cx, area.bottom + kFooterHeight}, number,
                 DT_CENTER | DT_BOTTOM);
        }
        printed = ::EndPage(m_dc) > 0;
    }
    // A page refused part way abandons the job rather than ending it as a complete one.
    if (printed)
        ::EndDoc(m_dc);
    else
        ::AbortDoc(m_dc);
    return printed;
}
