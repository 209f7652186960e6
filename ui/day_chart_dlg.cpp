/*
 * Shows a day chart in a dialog with a scrolling view, a print button and a choice of what to
 * print. The constructor takes over the chart and derives the totals from it; OnInitDialog
 * attaches the view, hands it both and sizes the window to the content. The view keeps pointers to
 * m_chart and m_totals, so these must stay in place while the window is open. OnSize lays out the
 * controls from the current client area and dpi, after a resize as after a change of dpi.
 */
#include "ui/day_chart_dlg.h"

#include <algorithm>
#include <utility>

#include "chart/texts.h"
#include "chart/titles.h"
#include "core/display_scale.h"
#include "ui/framework/dpi.h"
#include "ui/framework/print_dialog.h"
#include "ui/framework/wait_cursor.h"
#include "ui/print_pages.h"
#include "ui/resource.h"
#include "ui/texts.h"

namespace {

constexpr int kBottomHeight = 40;
constexpr int kGap = 4;
constexpr int kBarHeight = 24;
constexpr int kButtonWidth = 120;
constexpr int kChoiceWidth = 100;

}  // namespace

// The view's window class must exist before the template that names it is made into a window.
CDayChartDlg::CDayChartDlg(CWnd* parent, DayChart chart, std::string folderName)
    : CDialogEx(IDD_DAY_CHART, parent),
      m_chart(std::move(chart)),
      m_totals(TotalsTexts(m_chart)),
      m_folderName(std::move(folderName)) {
    CCustomControl::RegisterControlClass(CDayChartView::kClassName);
}

BOOL CDayChartDlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    const HICON icon = ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME));
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    // The caption, as the result window's, names the mode that made the plan.
    SetWindowText(ModeTitle(chart_texts::kChartTitle, m_chart.mode).c_str());
    // Show asks the view's window for its dpi and a DC, so the attachment comes first;
    // FitToContent in turn needs the sizes that Show measures.
    m_view.Attach(GetDlgItem(IDC_CHART_VIEW));
    m_view.Show(m_chart, m_totals);
    FitToContent();
    // Called directly because a fit that leaves the size as it was brings no WM_SIZE.
    OnSize(0, 0, 0);
    return TRUE;
}

const MessageMap& CDayChartDlg::GetThisMessageMap() {
    static constexpr MessageEntry kEntries[] = {
        MessageEntry::Message<&CDayChartDlg::OnSize>(WM_SIZE),
        MessageEntry::Message<&CDayChartDlg::OnWindowPosChanged>(WM_WINDOWPOSCHANGED),
        MessageEntry::Message<&CDayChartDlg::OnWindowPosChanged>(WM_EXITSIZEMOVE),
        MessageEntry::Message<&CDayChartDlg::OnDpiChanged>(WM_DPICHANGED),
        MessageEntry::Command<&CDayChartDlg::OnPrint>(IDC_PRINT, BN_CLICKED),
        MessageEntry::Command<&CDayChartDlg::OnIdOk>(IDOK, BN_CLICKED),
    };
    static const MessageMap map{&CDialogEx::GetThisMessageMap(), kEntries};
    return map;
}

const MessageMap& CDayChartDlg::GetMessageMap() const {
    return GetThisMessageMap();
}

// Enter must not close the chart.
void CDayChartDlg::OnIdOk() {}

// As large as the whole chart, as far as the monitor's work area allows.
void CDayChartDlg::FitToContent() {
    const ChartLook& look = m_view.Look();
    const int64_t cellsWidth = int64_t{m_chart.Slots()} * look.frame.cellWidth;
    const int64_t cellsHeight = int64_t{m_chart.Workers()} * look.frame.cellHeight;
    RECT frame = {}, client = {};
    ::GetWindowRect(m_hWnd, &frame);
    GetClientRect(&client);
    // What the window needs beyond the chart: its borders, room for a scroll bar and a small
    // reserve. A frame 816 wide around a client 800 wide with a 17-pixel scroll bar gives 16 + 17
    // + 4 = 37.
    const int64_t extraWidth = (frame.right - frame.left) - client.right + ::GetSystemMetrics(SM_CXVSCROLL) + 4;
    const int64_t extraHeight =
        (frame.bottom - frame.top) - client.bottom + ::GetSystemMetrics(SM_CYHSCROLL) + 4 + Scaled(kBottomHeight);
    const RECT work = WorkAreaOf(m_hWnd);
    // Cut to the work area here, then raised to at least Scaled(400) by Scaled(240) below, so the
    // minimum wins on a tiny monitor. At 96 dpi with 1920 available, 2500 becomes 1920 and 250
    // becomes 400.
    const int64_t width = std::min<int64_t>(work.right - work.left,
                                            look.frame.labelWidth + cellsWidth + look.frame.rightWidth + extraWidth);
    const int64_t height =
        std::min<int64_t>(work.bottom - work.top, look.CellTop() + cellsHeight + look.openHeight + extraHeight);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, static_cast<int>(std::max<int64_t>(width, Scaled(400))),
                   static_cast<int>(std::max<int64_t>(height, Scaled(240))),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDayChartDlg::OnSize(UINT, int, int) {
    RequestDefaultProcessing();
    // WM_SIZE can arrive while the dialog is being created, before the view is attached.
    if (!m_view.m_hWnd)
        return;
    RECT client;
    GetClientRect(&client);
    // With a client 600 high at 96 dpi the view ends at 560 and the controls begin at 564; the
    // choice starts 12 to the right of the button, at 132.
    const int barTop = client.bottom - Scaled(kBottomHeight) + Scaled(kGap);
    ::SetWindowPos(m_view.m_hWnd, nullptr, 0, 0, client.right, client.bottom - Scaled(kBottomHeight), kMoveControl);
    ::SetWindowPos(GetDlgItem(IDC_PRINT), nullptr, 0, barTop, Scaled(kButtonWidth), Scaled(kBarHeight), kMoveControl);
    ::SetWindowPos(GetDlgItem(IDC_PRINT_SHEETS), nullptr, Scaled(kButtonWidth + 3 * kGap), barTop, Scaled(kChoiceWidth),
                   Scaled(kBarHeight), kMoveControl);
}

void CDayChartDlg::OnWindowPosChanged() {
    // DefWindowProc makes WM_SIZE and WM_MOVE out of WM_WINDOWPOSCHANGED, so OnSize depends on the
    // message going on to it.
    RequestDefaultProcessing();
    if (m_place)
        m_place->Changed(m_hWnd);
}

// Moved to a monitor of another dpi: the chart is measured again in its font there, and the window
// takes the rectangle that the system suggests.
void CDayChartDlg::OnDpiChanged(UINT, LPARAM suggested) {
    RequestDefaultProcessing();
    if (!m_view.m_hWnd)
        return;
    const RECT& at = *reinterpret_cast<const RECT*>(suggested);
    ::SetWindowPos(m_hWnd, nullptr, at.left, at.top, at.right - at.left, at.bottom - at.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    // Show also scrolls back to the first worker and slot, as the old pixel offsets mean nothing
    // at the new cell sizes.
    m_view.Show(m_chart, m_totals);
    OnSize(0, 0, 0);
}

int CDayChartDlg::Scaled(int pixels) const {
    return ScaledToDpi(pixels, WindowDpi(m_hWnd));
}

// The chart, or with 個人別 ticked each worker's card of the day. Cancelling the dialog prints nothing and
// says nothing.
void CDayChartDlg::OnPrint() {
    const UniqueDC printer = RunPrintDialog(m_hWnd);
    if (!printer)
        return;
    const CWaitCursor wait;
    bool printed = false;
    if (::IsDlgButtonChecked(m_hWnd, IDC_PRINT_SHEETS) == BST_CHECKED) {
        const std::string title = PrintTitle(chart_texts::kSheetsTitle, m_chart.mode, m_folderName);
        printed = PrintWorkerSheets(printer.get(), m_chart, m_totals, title, title);
    } else {
        printed = PrintDayChart(printer.get(), m_chart, m_totals,
                                PrintTitle(chart_texts::kChartTitle, m_chart.mode, m_folderName));
    }
    if (!printed)
        MessageBox(ui_texts::kPrintFailed);
}
