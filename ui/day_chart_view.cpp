/*
 * Shows a day chart in a scrolling control with a tip for the cell under the mouse. Show must come
 * first: it keeps pointers to the chart and the totals, makes the font and measures the ChartLook
 * that the other methods calculate with. The scroll position is held in pixels, and scroll, wheel
 * and size messages go through ScrollTo, which clamps it, sets the scroll bars and asks for a
 * repaint. Draw turns the position into visible spans and a shift for ChartPainter, and TipAt goes
 * the other way, from a point to a cell.
 */
#include "ui/day_chart_view.h"

#include <algorithm>
#include <utility>

#include <commctrl.h>
#include <windowsx.h>

#include "chart/chart_cells.h"
#include "chart/texts.h"
#include "core/display_scale.h"
#include "ui/framework/dpi.h"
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
    // The font and the chart's sizes follow the dpi of the view's monitor.
    const int dpi = WindowDpi(m_hWnd);
    m_font.reset(CreateChartFont(ScaledToDpi(kFontHeight, dpi)));
    const HDC dc = ::GetDC(m_hWnd);
    {
        const SelectedObject font(dc, m_font.get());
        m_look = ChartPainter(chart, totals).Measure(dc, dpi);
    }
    ::ReleaseDC(m_hWnd, dc);
    m_x = m_y = 0;
    CreateTip();
    UpdateScrollBars();
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

SIZE CDayChartView::CellArea() const {
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    // What the fixed columns and rows leave over, at least 0: a client 800 wide with names 100 and
    // figures 200 leaves 500, one 250 wide leaves 0.
    return {std::max<LONG>(0, client.right - m_look.frame.labelWidth - m_look.frame.rightWidth),
            std::max<LONG>(0, client.bottom - m_look.CellTop() - m_look.openHeight)};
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
    // The farthest position shows the last cell at the far edge: 30 slots of 44 are 1320 wide, so
    // an area of 500 allows up to 820. When the cells fit, the limit is 0.
    m_x = std::clamp<int64_t>(x, 0, std::max<int64_t>(0, width - area.cx));
    m_y = std::clamp<int64_t>(y, 0, std::max<int64_t>(0, height - area.cy));
    // A scroll bar that appears or goes changes the client area, and the resulting WM_SIZE brings
    // OnSize here again to clamp for the new area.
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
    // nMax is inclusive, hence the 1 less. For 1320 pixels and a page of 500 the thumb stops at
    // 1319 - 500 + 1 = 820, the same limit as in ScrollTo.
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
        MessageEntry::Message<&CDayChartView::OnMouseMove>(WM_MOUSEMOVE),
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
    // The high word of the request carries just 16 bits of thumb position, so OnScroll reads the
    // position from the scroll bar instead.
    OnScroll(SB_HORZ, LOWORD(request));
}

void CDayChartView::OnVScroll(UINT request, LPARAM) {
    OnScroll(SB_VERT, LOWORD(request));
}

void CDayChartView::OnMouseWheel(UINT keysAndDelta, LPARAM) {
    // A positive delta means the wheel turned away from the user and moves towards the first row:
    // one notch with rows 20 high gives 120 / 120 * 3 * 20 = 60 pixels.
    ScrollTo(m_x, m_y - GET_WHEEL_DELTA_WPARAM(keysAndDelta) / WHEEL_DELTA * kWheelRows * m_look.frame.cellHeight);
}

void CDayChartView::OnScroll(int bar, int request) {
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    ::GetScrollInfo(m_hWnd, bar, &info);
    const int line = bar == SB_HORZ ? m_look.frame.cellWidth : m_look.frame.cellHeight;
    int64_t position = info.nPos;
    // The vertical codes have the same values as these horizontal ones (SB_LINEUP is SB_LINELEFT),
    // so one switch serves both bars. A step may leave the range, since ScrollTo clamps it.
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
    // Made from target because a new memory DC holds a monochrome bitmap, and a bitmap compatible
    // with that would lose the colours.
    const UniqueGdiObject bitmap(::CreateCompatibleBitmap(target, client.right, client.bottom));
    // Declared after the DC and the bitmap, so that both selections are undone before these are
    // destroyed.
    const SelectedObject canvas(memory.get(), bitmap.get());
    const SelectedObject font(memory.get(), m_font.get());
    const CellSpan workers = VisibleWorkers();
    const CellSpan slots = VisibleSlots();
    // The hidden part of the first cell: at m_x 100 with cells of 44 and slot 2 first, the shift
    // is 12.
    const POINT shift = {static_cast<LONG>(m_x - int64_t{slots.first} * m_look.frame.cellWidth),
                         static_cast<LONG>(m_y - int64_t{workers.first} * m_look.frame.cellHeight)};
    ChartPainter(*m_chart, *m_totals).Paint(memory.get(), m_look, client, workers, slots, shift);
    ::BitBlt(target, 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
}

// One tool over the whole view, whose text changes with the cell under the mouse; the tooltip relays the
// view's mouse messages to itself (TTF_SUBCLASS).
void CDayChartView::CreateTip() {
    if (m_tipWindow)
        return;
    m_tipWindow = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                                    ::GetModuleHandleA(nullptr), nullptr);
    if (!m_tipWindow)
        return;
    TOOLINFOA tool = {};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = m_hWnd;
    tool.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
    tool.lpszText = const_cast<char*>("");
    ::SendMessageA(m_tipWindow, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    // Long break texts and several open tasks stay on one line up to this width.
    ::SendMessageA(m_tipWindow, TTM_SETMAXTIPWIDTH, 0, 600);
}

std::string CDayChartView::TipAt(POINT point) const {
    if (!m_chart)
        return {};
    const SIZE area = CellArea();
    const int cellsLeft = m_look.frame.labelWidth;
    const int cellsTop = m_look.CellTop();
    // The cells end at the area's edge or after the last slot, whichever comes first, as they do
    // in Paint.
    const int64_t cellsRight =
        std::min<int64_t>(cellsLeft + area.cx, cellsLeft + int64_t{m_chart->Slots()} * m_look.frame.cellWidth - m_x);
    const int64_t rowsEnd = std::min<int64_t>(area.cy, int64_t{m_chart->Workers()} * m_look.frame.cellHeight - m_y);
    if (point.x < cellsLeft || point.y < cellsTop || point.y >= cellsTop + rowsEnd + m_look.openHeight)
        return {};
    // With m_x 100, names 100 wide and cells of 44, x 150 falls in slot (100 + 150 - 100) / 44 =
    // 3.
    const int64_t slot = (m_x + point.x - cellsLeft) / m_look.frame.cellWidth;
    const auto worker = static_cast<uint32_t>((m_y + point.y - cellsTop) / m_look.frame.cellHeight);
    // Below the rows the worker index has no meaning and the slot alone picks the tip.
    if (point.y >= cellsTop + rowsEnd)
        return point.x < cellsRight ? OpenTip(*m_chart, static_cast<uint32_t>(slot)) : std::string();
    if (point.x < cellsRight)
        return CellTip(*m_chart, worker, static_cast<uint32_t>(slot));
    // The figures, which their column may cut.
    if (point.x < cellsRight + m_look.frame.rightWidth && worker < m_totals->size())
        return m_chart->workers[worker] + chart_texts::kTitleApart + (*m_totals)[worker];
    return {};
}

// A new text pops the tip first, so that it shows again beside the mouse rather than over the last cell.
void CDayChartView::OnMouseMove(UINT, LPARAM point) {
    std::string tip = TipAt({GET_X_LPARAM(point), GET_Y_LPARAM(point)});
    // An unchanged text leaves the tip alone, or mouse moves inside one cell would keep popping
    // it.
    if (!m_tipWindow || tip == m_tip)
        return;
    m_tip = std::move(tip);
    ::SendMessageA(m_tipWindow, TTM_POP, 0, 0);
    TOOLINFOA tool = {};
    tool.cbSize = sizeof(tool);
    // hwnd and uId must match those given in CreateTip, since the tooltip finds its tool by them.
    tool.hwnd = m_hWnd;
    tool.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
    tool.lpszText = m_tip.data();
    ::SendMessageA(m_tipWindow, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
}
