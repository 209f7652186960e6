#include "ui/day_chart_view.h"

#include <algorithm>

#include "ui/framework/paint_dc.h"
#include "ui/painting.h"

namespace {

constexpr int kFontHeight = 12;
constexpr int kWheelRows = 3;

}  // namespace

CDayChartView::CDayChartView() : m_font(CreateChartFont(kFontHeight)) {}

void CDayChartView::Show(const DayChart& chart, const std::vector<std::string>& totals) {
    m_chart = &chart;
    m_totals = &totals;
    const HDC dc = ::GetDC(m_hWnd);
    {
        const SelectedObject font(dc, m_font.get());
        m_look = ChartPainter(chart, totals).Measure(dc);
    }
    ::ReleaseDC(m_hWnd, dc);
    m_x = m_y = 0;
    UpdateScrollBars();
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

SIZE CDayChartView::CellArea() const {
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    return {std::max<LONG>(0, client.right - m_look.frame.labelWidth - m_look.frame.rightWidth),
            std::max<LONG>(0, client.bottom - m_look.CellTop())};
}

CellSpan CDayChartView::VisibleWorkers() const {
    if (!m_chart)
        return {};
    return VisibleSpan(m_y, CellArea().cy, m_look.frame.cellHeight, m_chart->Workers());
}

CellSpan CDayChartView::VisibleSlots() const {
    if (!m_chart)
        return {};
    return VisibleSpan(m_x, CellArea().cx, m_look.frame.cellWidth, m_chart->Slots());
}

void CDayChartView::ScrollTo(int64_t x, int64_t y) {
    if (!m_chart)
        return;
    const SIZE area = CellArea();
    const int64_t width = int64_t{m_chart->Slots()} * m_look.frame.cellWidth;
    const int64_t height = int64_t{m_chart->Workers()} * m_look.frame.cellHeight;
    m_x = std::clamp<int64_t>(x, 0, std::max<int64_t>(0, width - area.cx));
    m_y = std::clamp<int64_t>(y, 0, std::max<int64_t>(0, height - area.cy));
    UpdateScrollBars();
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CDayChartView::UpdateScrollBars() {
    if (!m_chart)
        return;
    const SIZE area = CellArea();
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = static_cast<int>(int64_t{m_chart->Slots()} * m_look.frame.cellWidth) - 1;
    info.nPage = static_cast<UINT>(area.cx);
    info.nPos = static_cast<int>(m_x);
    ::SetScrollInfo(m_hWnd, SB_HORZ, &info, TRUE);
    info.nMax = static_cast<int>(int64_t{m_chart->Workers()} * m_look.frame.cellHeight) - 1;
    info.nPage = static_cast<UINT>(area.cy);
    info.nPos = static_cast<int>(m_y);
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
}

const MessageMap& CDayChartView::GetThisMessageMap() {
    static constexpr MessageEntry kEntries[] = {
        MessageEntry::Message<&CDayChartView::OnPaint>(WM_PAINT),
        MessageEntry::Message<&CDayChartView::OnEraseBkgnd>(WM_ERASEBKGND),
        MessageEntry::Message<&CDayChartView::OnSize>(WM_SIZE),
        MessageEntry::Message<&CDayChartView::OnHScroll>(WM_HSCROLL),
        MessageEntry::Message<&CDayChartView::OnVScroll>(WM_VSCROLL),
        MessageEntry::Message<&CDayChartView::OnMouseWheel>(WM_MOUSEWHEEL),
    };
    static const MessageMap map{nullptr, kEntries};
    return map;
}

const MessageMap& CDayChartView::GetMessageMap() const {
    return GetThisMessageMap();
}

// The paint covers every pixel.
LRESULT CDayChartView::OnEraseBkgnd() {
    return 1;
}

void CDayChartView::OnSize(UINT, int, int) {
    ScrollTo(m_x, m_y);
}

void CDayChartView::OnHScroll(UINT request, LPARAM) {
    OnScroll(SB_HORZ, LOWORD(request));
}

void CDayChartView::OnVScroll(UINT request, LPARAM) {
    OnScroll(SB_VERT, LOWORD(request));
}

void CDayChartView::OnMouseWheel(UINT keysAndDelta, LPARAM) {
    ScrollTo(m_x, m_y - GET_WHEEL_DELTA_WPARAM(keysAndDelta) / WHEEL_DELTA * kWheelRows * m_look.frame.cellHeight);
}

void CDayChartView::OnScroll(int bar, int request) {
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    ::GetScrollInfo(m_hWnd, bar, &info);
    const int line = bar == SB_HORZ ? m_look.frame.cellWidth : m_look.frame.cellHeight;
    int64_t position = info.nPos;
    switch (request) {
        case SB_LINELEFT:
            position -= line;
            break;
        case SB_LINERIGHT:
            position += line;
            break;
        case SB_PAGELEFT:
            position -= info.nPage;
            break;
        case SB_PAGERIGHT:
            position += info.nPage;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            position = info.nTrackPos;
            break;
        case SB_LEFT:
            position = 0;
            break;
        case SB_RIGHT:
            position = info.nMax;
            break;
        default:
            return;
    }
    if (bar == SB_HORZ)
        ScrollTo(position, m_y);
    else
        ScrollTo(m_x, position);
}

void CDayChartView::OnPaint() {
    CPaintDC paint(this);
    Draw(paint.GetSafeHdc());
}

// Drawn off screen and copied in one piece, so that scrolling does not flicker.
void CDayChartView::Draw(HDC target) const {
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    if (!m_chart || client.right <= 0 || client.bottom <= 0)
        return;
    const UniqueDC memory(::CreateCompatibleDC(target));
    const UniqueGdiObject bitmap(::CreateCompatibleBitmap(target, client.right, client.bottom));
    const SelectedObject canvas(memory.get(), bitmap.get());
    const SelectedObject font(memory.get(), m_font.get());
    const CellSpan workers = VisibleWorkers();
    const CellSpan slots = VisibleSlots();
    const POINT shift = {static_cast<LONG>(m_x - int64_t{slots.first} * m_look.frame.cellWidth),
                         static_cast<LONG>(m_y - int64_t{workers.first} * m_look.frame.cellHeight)};
    ChartPainter(*m_chart, *m_totals).Paint(memory.get(), m_look, client, workers, slots, shift);
    ::BitBlt(target, 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
}
