#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "core/local_date.h"
#include "engine/cell_colours.h"
#include "test_support/example_day.h"
#include "ui/framework/handles.h"
#include "ui/framework/print_dialog.h"
#include "ui/painting.h"
#include "ui/print_pages.h"
#include "ui/tests/main_window_fixture.h"

namespace {

using example_day::kAptitude;
using example_day::kBreak;
using example_day::kTimeline;

// What the view shows, drawn by its own code into a bitmap of its size.
class ViewPicture {
  public:
    explicit ViewPicture(const CDayChartView& view) {
        RECT client = {};
        ::GetClientRect(view.m_hWnd, &client);
        const HDC screen = ::GetDC(nullptr);
        m_dc.reset(::CreateCompatibleDC(screen));
        m_bitmap.reset(::CreateCompatibleBitmap(screen, client.right, client.bottom));
        ::ReleaseDC(nullptr, screen);
        m_previous = ::SelectObject(m_dc.get(), m_bitmap.get());
        view.Draw(m_dc.get());
    }
    ~ViewPicture() { ::SelectObject(m_dc.get(), m_previous); }

    COLORREF At(int x, int y) const { return ::GetPixel(m_dc.get(), x, y); }

  private:
    UniqueDC m_dc;
    UniqueGdiObject m_bitmap;
    HGDIOBJ m_previous = nullptr;
};

// A point inside the cell of `worker` at `slot`, clear of its label and frame.
POINT InCell(const CDayChartView& view, int worker, int slot) {
    const ChartLook& look = view.Look();
    return {look.frame.labelWidth + slot * look.frame.cellWidth + 3,
            look.CellTop() + worker * look.frame.cellHeight + 3};
}

// A point inside the 欠員 row's first line at `slot`, below `workers` rows.
POINT InOpenRow(const CDayChartView& view, int workers, int slot) {
    const ChartLook& look = view.Look();
    return {look.frame.labelWidth + slot * look.frame.cellWidth + 3,
            look.CellTop() + workers * look.frame.cellHeight + 4};
}

bool IsHatched(COLORREF colour) {
    return colour == ColourOf(kBreakColour) || colour == RGB(0x90, 0x90, 0x90);
}

// The tip that the view's tooltip holds after the mouse moved to `point`.
std::string TipAfterMouseAt(CDayChartView& view, POINT point) {
    ::SendMessageA(view.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
    char text[256] = {};
    TOOLINFOA tool = {};
    tool.cbSize = sizeof(tool);
    tool.hwnd = view.m_hWnd;
    tool.uId = reinterpret_cast<UINT_PTR>(view.m_hWnd);
    tool.lpszText = text;
    ::SendMessageA(view.TipWindow(), TTM_GETTEXTA, sizeof(text), reinterpret_cast<LPARAM>(&tool));
    return text;
}

POINT OnAxis(const CDayChartView& view, int slot) {
    const ChartLook& look = view.Look();
    return {look.frame.labelWidth + slot * look.frame.cellWidth + 3, look.legendHeight + 3};
}

class DayChartTest : public MainWindowTest {
  protected:
    void OpenChart() {
        ASSERT_NE(dialog->m_pResultEditor.get(), nullptr);
        ::SendMessageA(::GetDlgItem(dialog->m_pResultEditor->m_hWnd, IDC_SHOW_CHART), BM_CLICK, 0, 0);
        ASSERT_NE(dialog->m_pChartWindow.get(), nullptr);
    }
    // The chart of a run of the three tables, in a window of `width` x `height`.
    CDayChartView& ChartOf(const char* aptitude, const char* timeline, const char* breaks, int width, int height) {
        WriteInputs(aptitude, timeline, breaks);
        Open();
        Output();
        OpenChart();
        ::SetWindowPos(dialog->m_pChartWindow->m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
        return dialog->m_pChartWindow->m_view;
    }
};

// A day of `workers` x `slots` where everyone is able for the one task and every slot needs two.
std::string WideAptitude(int workers) {
    std::string text = "name,A\r\n";
    for (int w = 0; w < workers; ++w)
        text += "w" + std::to_string(w) + ",3\r\n";
    return text;
}

std::string WideTimeline(int slots) {
    std::string text = "time,A\r\n";
    for (int j = 0; j < slots; ++j)
        text += "s" + std::to_string(j) + ",2\r\n";
    return text;
}

std::string WideBreaks(int workers, int slots) {
    std::string text = "time";
    for (int w = 0; w < workers; ++w)
        text += ",w" + std::to_string(w);
    text += "\r\n";
    for (int j = 0; j < slots; ++j)
        text += "s" + std::to_string(j) + std::string(static_cast<size_t>(workers), ',') + "\r\n";
    return text;
}

}  // namespace

TEST_F(DayChartTest, TheResultWindowOpensTheChartOfTheRunOnce) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    Open();
    Output();
    EXPECT_EQ(dialog->m_pChartWindow.get(), nullptr);
    const HWND button = ::GetDlgItem(dialog->m_pResultEditor->m_hWnd, IDC_SHOW_CHART);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(WindowText(button), "配置図");
    OpenChart();
    CDayChartDlg* const chart = dialog->m_pChartWindow.get();
    EXPECT_EQ(WindowText(chart->m_hWnd), "配置図");
    EXPECT_TRUE(::IsWindowVisible(chart->m_hWnd));
    EXPECT_EQ(::GetWindow(chart->m_hWnd, GW_OWNER), dialog->m_hWnd);
    // The whole small day is in view: three workers, two slots, and each worker's figures.
    EXPECT_EQ(chart->m_view.VisibleWorkers(), (CellSpan{0, 3}));
    EXPECT_EQ(chart->m_view.VisibleSlots(), (CellSpan{0, 2}));
    EXPECT_EQ(chart->m_chart.workers, (std::vector<std::string>{"p1", "p2", "p3"}));
    EXPECT_EQ(chart->m_totals, (std::vector<std::string>{"勤務 2:00 / 稼働 2:00 / 空き 0:00 / 休憩 0:00 / A 2:00",
                                                         "勤務 1:00 / 稼働 1:00 / 空き 0:00 / 休憩 0:00 / B 1:00",
                                                         "勤務 2:00 / 稼働 0:00 / 空き 2:00 / 休憩 0:00"}));
    // A second press shows the same window; nothing on the result window changed.
    OpenChart();
    EXPECT_EQ(dialog->m_pChartWindow.get(), chart);
    EXPECT_EQ(catcher.Texts(), (std::vector<std::string>{"完了しました。"}));
    EXPECT_EQ(GridRows(GridOf(dialog->m_pResultEditor.get())),
              (Rows{{"9:00", "A", "B", ""}, {"10:00", "人数不足", "休憩", "人数不足"}}));
    // The next run's day replaces it; one planned with continuity says so in the caption.
    Output();
    EXPECT_EQ(dialog->m_pChartWindow.get(), nullptr);
    ::SendMessageA(::GetDlgItem(dialog->m_hWnd, IDC_CONTINUITY), BM_CLICK, 0, 0);
    Output();
    OpenChart();
    EXPECT_EQ(WindowText(dialog->m_pChartWindow->m_hWnd), "配置図（作業の継続を優先）");
    EXPECT_EQ(dialog->m_pChartWindow->m_chart.mode, PlanMode::kContinuity);
    ::SendMessageA(::GetDlgItem(dialog->m_hWnd, IDC_CONTINUITY), BM_CLICK, 0, 0);
}

// A pinned cell carries the result window's mark in its corner; the others none.
TEST_F(DayChartTest, APinnedCellIsMarked) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    files.push_back(std::make_unique<ScopedFile>(InputPath("fixed.csv"), "time,p1,p2,p3\r\n9:00,,,B\r\n10:00,,,\r\n"));
    Open();
    Output();
    OpenChart();
    const CDayChartView& view = dialog->m_pChartWindow->m_view;
    const ViewPicture picture(view);
    const auto at = [&](POINT point) { return picture.At(point.x, point.y); };
    EXPECT_EQ(at(InCell(view, 2, 0)), kPinInk);
    EXPECT_EQ(at(InCell(view, 0, 0)), ColourOf(TaskColour(0)));
    EXPECT_EQ(at(InCell(view, 2, 1)), RGB(0xFF, 0xFF, 0xFF));
}

TEST_F(DayChartTest, CellsShowTaskColoursBreaksIdleAndTheShortSlot) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    Open();
    Output();
    OpenChart();
    const CDayChartView& view = dialog->m_pChartWindow->m_view;
    const ViewPicture picture(view);
    const auto at = [&](POINT point) { return picture.At(point.x, point.y); };
    EXPECT_EQ(at(InCell(view, 0, 0)), ColourOf(TaskColour(0)));
    EXPECT_EQ(at(InCell(view, 1, 0)), ColourOf(TaskColour(1)));
    EXPECT_EQ(at(InCell(view, 2, 0)), RGB(0xFF, 0xFF, 0xFF));
    // The short slot shows its staffing: p1 on A, p3 left free.
    EXPECT_EQ(at(InCell(view, 0, 1)), ColourOf(TaskColour(0)));
    EXPECT_EQ(at(InCell(view, 2, 1)), RGB(0xFF, 0xFF, 0xFF));
    // p2 is not there in the day's last slot: outside its hours, in the plain quiet grey.
    EXPECT_EQ(at(InCell(view, 1, 1)), ColourOf(kOutsideHoursColour));
    // The time axis marks the short slot, 10:00, and only that one.
    EXPECT_EQ(at(OnAxis(view, 1)), ColourOf(kShortColour));
    EXPECT_EQ(at(OnAxis(view, 0)), RGB(0xFF, 0xFF, 0xFF));
}

TEST_F(DayChartTest, ALargeDayScrollsAndFollowsTheWindowsSize) {
    constexpr int kWorkers = 80;
    constexpr int kSlots = 300;
    const std::string aptitude = WideAptitude(kWorkers), timeline = WideTimeline(kSlots),
                      breaks = WideBreaks(kWorkers, kSlots);
    WriteInputs(aptitude.c_str(), timeline.c_str(), breaks.c_str());
    Open();
    Output();
    OpenChart();
    CDayChartDlg* const chart = dialog->m_pChartWindow.get();
    CDayChartView& view = chart->m_view;
    ::SetWindowPos(chart->m_hWnd, nullptr, 0, 0, 800, 500, SWP_NOMOVE | SWP_NOZORDER);
    const CellSpan workers = view.VisibleWorkers();
    const CellSpan slots = view.VisibleSlots();
    EXPECT_EQ(workers.first, 0u);
    EXPECT_EQ(slots.first, 0u);
    EXPECT_LT(workers.end, 40u);
    EXPECT_LT(slots.end, 30u);
    // The scroll bars say how much is out of view.
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    ASSERT_TRUE(::GetScrollInfo(view.m_hWnd, SB_HORZ, &info));
    EXPECT_EQ(info.nMax + 1, kSlots * view.Look().frame.cellWidth);
    // To the far end of the day, as the scroll bar's end button takes it.
    ::SendMessageA(view.m_hWnd, WM_HSCROLL, SB_RIGHT, 0);
    ::SendMessageA(view.m_hWnd, WM_VSCROLL, SB_RIGHT, 0);
    EXPECT_EQ(view.VisibleSlots().end, static_cast<uint32_t>(kSlots));
    EXPECT_EQ(view.VisibleWorkers().end, static_cast<uint32_t>(kWorkers));
    EXPECT_EQ(view.VisibleSlots().Count(), slots.Count());
    // A larger window shows more, and still ends at the day's end.
    ::SetWindowPos(chart->m_hWnd, nullptr, 0, 0, 1200, 900, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_GT(view.VisibleSlots().Count(), slots.Count());
    EXPECT_GT(view.VisibleWorkers().Count(), workers.Count());
    EXPECT_EQ(view.VisibleSlots().end, static_cast<uint32_t>(kSlots));
    // Back at the start: the same worker rows hold the task in every slot, the others stay blank.
    ::SendMessageA(view.m_hWnd, WM_HSCROLL, SB_LEFT, 0);
    ::SendMessageA(view.m_hWnd, WM_VSCROLL, SB_LEFT, 0);
    EXPECT_EQ(view.VisibleSlots().first, 0u);
    const ViewPicture picture(view);
    const auto at = [&](int worker, int slot) {
        const POINT point = InCell(view, worker, slot);
        return picture.At(point.x, point.y);
    };
    int busy = 0;
    for (int w = 0; w < 10; ++w) {
        busy += at(w, 0) == ColourOf(TaskColour(0));
        EXPECT_EQ(at(w, 0), at(w, 5)) << w;
    }
    EXPECT_EQ(busy, 2);
}

// p1 takes a break (休) between two slots at work; p2 starts late (遅番) and leaves early (早退).
TEST_F(DayChartTest, BreaksAreHatchedAndTheHoursOutsideAShiftPlain) {
    CDayChartView& view = ChartOf("name,A\r\np1,3\r\np2,3\r\n", "time,A\r\n9:00,1\r\n10:00,1\r\n11:00,1\r\n12:00,1\r\n",
                                  "time,p1,p2\r\n9:00,,遅番\r\n10:00,休,\r\n11:00,,\r\n12:00,,早退\r\n", 800, 400);
    const ViewPicture picture(view);
    const auto at = [&](int worker, int slot) {
        const POINT point = InCell(view, worker, slot);
        return picture.At(point.x, point.y);
    };
    EXPECT_TRUE(IsHatched(at(0, 1))) << std::hex << at(0, 1);
    EXPECT_EQ(at(1, 0), ColourOf(kOutsideHoursColour));
    EXPECT_EQ(at(1, 3), ColourOf(kOutsideHoursColour));
    EXPECT_EQ(at(0, 0), ColourOf(TaskColour(0)));
    // The hatching runs through the break's whole cell; the hours outside have no line in them.
    const ChartLook& look = view.Look();
    const POINT breakCell = InCell(view, 0, 1);
    const POINT outsideCell = InCell(view, 1, 0);
    int hatchLines = 0, outsideOther = 0;
    for (int dx = 2; dx < look.frame.cellWidth - 6; ++dx) {
        for (int dy = 0; dy < look.frame.cellHeight - 6; ++dy) {
            hatchLines += picture.At(breakCell.x + dx, breakCell.y + dy) == RGB(0x90, 0x90, 0x90);
            outsideOther += picture.At(outsideCell.x + dx, outsideCell.y + dy) != ColourOf(kOutsideHoursColour);
        }
    }
    EXPECT_GT(hatchLines, 0);
    EXPECT_EQ(outsideOther, 0);
    // The tip tells the break table's own text, and the task where the worker is at work.
    EXPECT_EQ(view.TipAt(InCell(view, 0, 1)), "p1　10:00　休憩（休）");
    EXPECT_EQ(TipAfterMouseAt(view, InCell(view, 0, 1)), "p1　10:00　休憩（休）");
    EXPECT_EQ(TipAfterMouseAt(view, InCell(view, 1, 0)), "p2　9:00　勤務外（遅番）");
    EXPECT_EQ(TipAfterMouseAt(view, InCell(view, 0, 0)), "p1　9:00　A");
    // Over the figures, a worker's figures whole, which their column may cut.
    const POINT figures = {look.frame.labelWidth + 4 * look.frame.cellWidth + 5, InCell(view, 1, 0).y};
    EXPECT_EQ(TipAfterMouseAt(view, figures), "p2　" + dialog->m_pChartWindow->m_totals[1]);
    // Over the names and below the rows there is nothing to tell.
    EXPECT_EQ(TipAfterMouseAt(view, {3, InCell(view, 0, 0).y}), "");
    EXPECT_EQ(view.TipAt(InCell(view, 2, 0)), "");
}

// The example's 10:00 is short: p1 on A, p3 free, one position of A open.
TEST_F(DayChartTest, AShortSlotShowsItsStaffingAndItsOpenPositionsBelowTheWorkers) {
    CDayChartView& view = ChartOf(kAptitude, kTimeline, kBreak, 800, 400);
    EXPECT_EQ(view.Look().openHeight, view.Look().frame.cellHeight);
    const ViewPicture picture(view);
    const auto at = [&](POINT point) { return picture.At(point.x, point.y); };
    EXPECT_EQ(at(InOpenRow(view, 3, 1)), ColourOf(TaskColour(0)));
    EXPECT_EQ(at(InOpenRow(view, 3, 0)), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(at(OnAxis(view, 1)), ColourOf(kShortColour));
    EXPECT_EQ(TipAfterMouseAt(view, InOpenRow(view, 3, 1)), "欠員　10:00　A 1");
    EXPECT_EQ(view.TipAt(InOpenRow(view, 3, 0)), "");
    EXPECT_EQ(TipAfterMouseAt(view, InCell(view, 0, 1)), "p1　10:00　A");
}

// With more workers than the window shows, the 欠員 row stays in view at the bottom while they scroll.
TEST_F(DayChartTest, TheOpenPositionsStayInViewWhileTheWorkersScroll) {
    constexpr int kWorkers = 60;
    const std::string aptitude = WideAptitude(kWorkers), breaks = WideBreaks(kWorkers, 3);
    CDayChartView& view = ChartOf(aptitude.c_str(), "time,A\r\ns0,2\r\ns1,70\r\ns2,2\r\n", breaks.c_str(), 600, 400);
    ASSERT_LT(view.VisibleWorkers().end, static_cast<uint32_t>(kWorkers));
    RECT client = {};
    ::GetClientRect(view.m_hWnd, &client);
    const ChartLook& look = view.Look();
    const POINT open = {look.frame.labelWidth + look.frame.cellWidth + 3, client.bottom - look.openHeight + 4};
    for (const int request : {SB_LEFT, SB_PAGERIGHT, SB_RIGHT}) {
        ::SendMessageA(view.m_hWnd, WM_VSCROLL, request, 0);
        const ViewPicture picture(view);
        EXPECT_EQ(picture.At(open.x, open.y), ColourOf(TaskColour(0))) << request;
        EXPECT_EQ(view.TipAt(open), "欠員　s1　A 10") << request;
    }
    // At the end the last worker's row stands whole above the 欠員 row.
    EXPECT_EQ(view.VisibleWorkers().end, static_cast<uint32_t>(kWorkers));
    EXPECT_EQ(view.TipAt({open.x, open.y - look.frame.cellHeight}), "w59　s1　A");
}

namespace {

int g_printDialogs = 0;

UniqueDC CancelledPrintDialog(HWND) {
    ++g_printDialogs;
    return UniqueDC();
}

}  // namespace

// The system's dialog is replaced by one that the user cancels: nothing is printed and nothing said.
TEST_F(DayChartTest, ACancelledPrintDialogPrintsNothingAndSaysNothing) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    Open();
    Output();
    OpenChart();
    const PrintDialogRunner previous = SetPrintDialogRunner(CancelledPrintDialog);
    g_printDialogs = 0;
    catcher.boxes.clear();
    const HWND resultPrint = ::GetDlgItem(dialog->m_pResultEditor->m_hWnd, IDC_PRINT_RESULT);
    ASSERT_NE(resultPrint, nullptr);
    EXPECT_EQ(WindowText(resultPrint), "印刷");
    ::SendMessageA(resultPrint, BM_CLICK, 0, 0);
    ::SendMessageA(::GetDlgItem(dialog->m_pChartWindow->m_hWnd, IDC_PRINT), BM_CLICK, 0, 0);
    // 個人別, unticked at first, is a choice of the same print: cancelled, it too prints nothing.
    const HWND sheets = ::GetDlgItem(dialog->m_pChartWindow->m_hWnd, IDC_PRINT_SHEETS);
    ASSERT_NE(sheets, nullptr);
    EXPECT_EQ(WindowText(sheets), "個人別");
    EXPECT_EQ(::SendMessageA(sheets, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    ::SendMessageA(sheets, BM_CLICK, 0, 0);
    EXPECT_EQ(::SendMessageA(sheets, BM_GETCHECK, 0, 0), BST_CHECKED);
    ::SendMessageA(::GetDlgItem(dialog->m_pChartWindow->m_hWnd, IDC_PRINT), BM_CLICK, 0, 0);
    SetPrintDialogRunner(previous);
    EXPECT_EQ(g_printDialogs, 3);
    EXPECT_TRUE(catcher.boxes.empty());
}

// A printed title names what it is, with the mode when continuity made the plan, the folder and the
// date of printing; the result window's caption carries the same mark.
TEST(PrintTitle, NamesTheModeTheFolderAndTheDate) {
    const std::string dated = "　store　印刷日 " + LocalDateText();
    EXPECT_EQ(PrintTitle("配置図", PlanMode::kSlotBySlot, "store"), "配置図" + dated);
    EXPECT_EQ(PrintTitle("出力結果", PlanMode::kContinuity, "store"), "出力結果（作業の継続を優先）" + dated);
}
