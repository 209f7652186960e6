// The windows at the dpi that the test process runs at: scripts/test.sh runs these tests again in
// prefixes of 120, 144 and 192 dpi, with KOLVANE_TEST_DPI naming the dpi that each must see.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/display_scale.h"
#include "ui/day_chart_dlg.h"
#include "ui/framework/dpi.h"
#include "ui/painting.h"
#include "ui/tests/main_window_fixture.h"

namespace {

constexpr char kShort[] = "人数不足";
// What a list cell keeps free around its text, at 96 dpi.
constexpr int kCellPadding = 12;

std::string SampleFile(const std::string& folder, const char* name) {
    std::ifstream file(std::string(KOLVANE_SAMPLES) + folder + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string Describe(HWND window) {
    return "in " + WindowText(window) + " at " + std::to_string(WindowDpi(window)) + " dpi";
}

// Pixels that `text` takes in the list's own font.
int StringWidth(HWND list, const std::string& text) {
    return static_cast<int>(::SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

// The room that the label of cell (item, subItem) gives its text.
int LabelWidth(HWND list, int item, int subItem) {
    RECT cell = {};
    cell.top = subItem;
    cell.left = LVIR_LABEL;
    if (!::SendMessageA(list, LVM_GETSUBITEMRECT, item, reinterpret_cast<LPARAM>(&cell)))
        return 0;
    return cell.right - cell.left;
}

// Whether the cell's text shows whole, with the padding a list keeps beside it at the window's dpi.
bool ShowsWhole(HWND list, int item, int subItem) {
    const std::string text = ItemText(list, item, subItem);
    return StringWidth(list, text) + ScaledToDpi(kCellPadding, WindowDpi(list)) <= LabelWidth(list, item, subItem);
}

// Every visible control of `window` lies inside its client area.
void ExpectControlsInside(HWND window, const std::string& when) {
    RECT client = {};
    ::GetClientRect(window, &client);
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child))
            continue;
        RECT box = {};
        ::GetWindowRect(child, &box);
        ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&box), 2);
        EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= client.right && box.bottom <= client.bottom)
            << "control " << ::GetDlgCtrlID(child) << " (" << box.left << "," << box.top << ")-(" << box.right << ","
            << box.bottom << ") outside the client area " << client.right << "x" << client.bottom << " "
            << Describe(window) << " " << when;
    }
}

// The controls inside, as the window opens, after a resize (either way for a window that lays out its
// controls, larger only for the main window, whose controls stay where its template puts them),
// maximised and restored.
void ExpectControlsInsideThroughResizes(HWND window, bool laysOut) {
    ExpectControlsInside(window, "as it opens");
    RECT frame = {};
    ::GetWindowRect(window, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    for (const double factor : {laysOut ? 0.8 : 1.0, 1.25}) {
        ::SetWindowPos(window, nullptr, 0, 0, static_cast<int>(width * factor), static_cast<int>(height * factor),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ExpectControlsInside(window, "resized by " + std::to_string(factor));
    }
    ::ShowWindow(window, SW_MAXIMIZE);
    ExpectControlsInside(window, "maximised");
    ::ShowWindow(window, SW_RESTORE);
    ExpectControlsInside(window, "restored");
}

// The grid's first column (time slots, workers) shows every label whole.
void ExpectLabelsWhole(const CDlgCSVEditor* editor) {
    const HWND grid = GridOf(editor);
    for (int r = 0; r < ItemCount(grid); ++r)
        EXPECT_TRUE(ShowsWhole(grid, r, 0)) << "label " << ItemText(grid, r, 0) << " cut " << Describe(editor->m_hWnd);
}

// The field list shows each value of the row whole.
void ExpectValuesWhole(const CDlgCSVEditor* editor, int row) {
    const HWND fields = ::GetDlgItem(editor->m_hWnd, IDC_FIELD_LIST);
    Select(GridOf(editor), row);
    for (int f = 0; f + 1 < ItemCount(fields); ++f)
        EXPECT_TRUE(ShowsWhole(fields, f, 1))
            << "value " << ItemText(fields, f, 1) << " of row " << row << " cut " << Describe(editor->m_hWnd);
}

// The main window's text wraps at its box: no line is wider than the box's text area. The edit control
// counts its lines' starts and lengths in characters, so the lines are read and measured as such.
void ExpectTextWrapped(HWND dialog) {
    const HWND box = ::GetDlgItem(dialog, IDC_INSTRUCTIONS);
    RECT area = {};
    ::SendMessageA(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(box)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(box, text.data(), static_cast<int>(text.size()))));
    const HDC dc = ::GetDC(box);
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(box, WM_GETFONT, 0, 0)));
    const auto lines = static_cast<int>(::SendMessageA(box, EM_GETLINECOUNT, 0, 0));
    EXPECT_GT(lines, 1);
    for (int line = 0; line < lines; ++line) {
        const auto start = static_cast<size_t>(::SendMessageA(box, EM_LINEINDEX, line, 0));
        const auto length = static_cast<size_t>(::SendMessageA(box, EM_LINELENGTH, start, 0));
        ASSERT_LE(start + length, text.size());
        SIZE size = {};
        ::GetTextExtentPoint32W(dc, text.data() + start, static_cast<int>(length), &size);
        EXPECT_LE(size.cx, area.right - area.left)
            << "line " << line << " of " << length << " characters " << Describe(dialog);
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(box, dc);
}

// The windows at the dpi of the run; DpiTest without the samples.
class DpiTest : public MainWindowTest {};

class ScaleTest : public MainWindowTest, public testing::WithParamInterface<const char*> {
  protected:
    // The main window and every window of 出力 on the tables of samples/<folder>, the chart too.
    void OpenDay(const std::string& folder) {
        const std::string aptitude = SampleFile(folder, "tekisei.csv"), timeline = SampleFile(folder, "timeline.csv"),
                          breaks = SampleFile(folder, "break.csv");
        ASSERT_FALSE(aptitude.empty() || timeline.empty() || breaks.empty()) << folder;
        WriteInputs(aptitude.c_str(), timeline.c_str(), breaks.c_str());
        Open();
        Output();
        ASSERT_NE(dialog->m_pResultEditor.get(), nullptr);
        ::SendMessageA(::GetDlgItem(dialog->m_pResultEditor->m_hWnd, IDC_SHOW_CHART), BM_CLICK, 0, 0);
        ASSERT_NE(dialog->m_pChartWindow.get(), nullptr);
    }

    std::vector<const CDlgCSVEditor*> Tables() const {
        std::vector<const CDlgCSVEditor*> tables;
        for (const auto& editor : dialog->m_inputEditors)
            tables.push_back(editor.get());
        for (const CDlgCSVEditor* editor :
             {dialog->m_pResultEditor.get(), dialog->m_pShortageEditor.get(), dialog->m_pStaffingEditor.get()}) {
            if (editor)
                tables.push_back(editor);
        }
        return tables;
    }
};

}  // namespace

// A run asked for at another dpi must see it, or its checks would only repeat those at 96 dpi.
TEST_F(DpiTest, TheWindowsRunAtTheDpiOfTheirScreen) {
    WriteInputs("", "", "");
    catcher.boxes.clear();
    Open();
    const char* const asked = std::getenv("KOLVANE_TEST_DPI");
    const int expected = asked ? std::atoi(asked) : kBaseDpi;
    EXPECT_EQ(WindowDpi(dialog->m_hWnd), expected);
}

TEST_P(ScaleTest, EveryControlStaysInsideItsWindow) {
    OpenDay(GetParam());
    ExpectControlsInsideThroughResizes(dialog->m_hWnd, false);
    for (const CDlgCSVEditor* table : Tables())
        ExpectControlsInsideThroughResizes(table->m_hWnd, true);
    ExpectControlsInsideThroughResizes(dialog->m_pChartWindow->m_hWnd, true);
}

// The time column of every table that has one and the workers' column of the aptitude table.
TEST_P(ScaleTest, EveryRowLabelShowsWhole) {
    OpenDay(GetParam());
    for (const CDlgCSVEditor* table : Tables()) {
        if (table != dialog->m_pShortageEditor.get())
            ExpectLabelsWhole(table);
    }
}

// Above 100 % no column of any table is narrower than its widest text: the fonts do not grow exactly as
// the scale does, so each column takes the width its texts need. At 100 % the columns keep the widths
// given by their names, and a cut text shows in its tip. The breakdown's and the staffing's columns
// stop at their widest, 560 pixels at 100 %, at every scale.
TEST_P(ScaleTest, AboveOneHundredPercentEveryCellShowsWhole) {
    OpenDay(GetParam());
    const int dpi = WindowDpi(dialog->m_hWnd);
    if (dpi == kBaseDpi)
        GTEST_SKIP() << "the widths at 96 dpi are those that the names give";
    for (const CDlgCSVEditor* table : Tables()) {
        const bool capped = table == dialog->m_pShortageEditor.get() || table == dialog->m_pStaffingEditor.get();
        const HWND grid = GridOf(table);
        for (int c = 0; c < ColumnCount(grid); ++c) {
            if (capped && ColumnWidth(grid, c) >= ScaledToDpi(560, dpi))
                continue;
            for (int r = 0; r < ItemCount(grid); ++r)
                EXPECT_TRUE(ShowsWhole(grid, r, c)) << "row " << r << ", " << ColumnHeading(grid, c) << ": "
                                                    << ItemText(grid, r, c) << " " << Describe(table->m_hWnd);
        }
    }
}

// Every 人数不足 of the result shows whole: on the small samples at every dpi; on the store's day, whose
// short names give columns too narrow for it at 96 dpi (its tip shows it there), at any other dpi.
TEST_P(ScaleTest, EveryShortCellOfTheResultShowsWhole) {
    OpenDay(GetParam());
    if (*GetParam() && WindowDpi(dialog->m_hWnd) == kBaseDpi)
        return;
    const HWND grid = GridOf(dialog->m_pResultEditor.get());
    int seen = 0;
    for (int r = 0; r < ItemCount(grid); ++r) {
        for (int c = 1; c < ColumnCount(grid); ++c) {
            if (ItemText(grid, r, c) != kShort)
                continue;
            ++seen;
            EXPECT_TRUE(ShowsWhole(grid, r, c))
                << "row " << r << ", " << ColumnHeading(grid, c) << " " << Describe(dialog->m_pResultEditor->m_hWnd);
        }
    }
    EXPECT_GT(seen, 0);
}

TEST_P(ScaleTest, TheFieldListShowsTheValuesWhole) {
    OpenDay(GetParam());
    for (const CDlgCSVEditor* table : Tables()) {
        const int rows = ItemCount(GridOf(table));
        for (const int row : {0, rows / 2, rows - 1}) {
            if (row >= 0)
                ExpectValuesWhole(table, row);
        }
    }
}

TEST_P(ScaleTest, TheMainWindowsTextWrapsAtItsBox) {
    OpenDay(GetParam());
    ExpectTextWrapped(dialog->m_hWnd);
}

// The chart's sizes grow with the dpi, and its cells, names and figures hold their texts whole in the
// view's font: every time label on the axis, each name and each worker's figures, up to the widest that
// the frame allows them.
TEST_P(ScaleTest, TheChartsCellsHoldTheirTexts) {
    OpenDay(GetParam());
    const CDayChartView& view = dialog->m_pChartWindow->m_view;
    const int dpi = WindowDpi(view.m_hWnd);
    const ChartLook& look = view.Look();
    EXPECT_EQ(look.frame.cellHeight, ScaledToDpi(20, dpi));
    EXPECT_GE(look.frame.cellWidth, ScaledToDpi(44, dpi));
    const DayChart& chart = dialog->m_pChartWindow->m_chart;
    const HDC dc = ::GetDC(view.m_hWnd);
    const HGDIOBJ old = ::SelectObject(dc, view.Font());
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(dc, &metrics);
    EXPECT_GE(metrics.tmHeight, ScaledToDpi(12, dpi) - 1) << Describe(view.m_hWnd);
    for (const std::string& slot : chart.slots)
        EXPECT_LE(TextWidth(dc, slot) + kPadding, look.frame.cellWidth) << slot << " " << Describe(view.m_hWnd);
    for (const std::string& name : chart.workers)
        EXPECT_LE(std::min(TextWidth(dc, name), ScaledToDpi(200, dpi) - 2 * kPadding) + 2 * kPadding,
                  look.frame.labelWidth)
            << name;
    for (const std::string& figures : dialog->m_pChartWindow->m_totals)
        EXPECT_LE(std::min(TextWidth(dc, figures), ScaledToDpi(420, dpi) - 2 * kPadding) + 2 * kPadding,
                  look.frame.rightWidth)
            << figures;
    ::SelectObject(dc, old);
    ::ReleaseDC(view.m_hWnd, dc);
}

INSTANTIATE_TEST_SUITE_P(Samples, ScaleTest, testing::Values("", "/store"), [](const auto& info) {
    return std::string(info.param[0] ? "Store" : "Small");
});

// Moved to a monitor of twice the dpi, an editor takes the rectangle the system suggests and doubles
// its own sizes: the strip on the right and the columns as they stood.
TEST_F(DpiTest, AnEditorMovedToAnotherDpiScalesItsOwnSizes) {
    WriteInputs("name,A\r\nx,1\r\n", "", "");
    catcher.boxes.clear();
    Open();
    const CDlgCSVEditor* const editor = dialog->InputEditor(&Day::aptitude);
    ASSERT_NE(editor, nullptr);
    const int dpi = WindowDpi(editor->m_hWnd);
    const HWND grid = GridOf(editor);
    const HWND fields = ::GetDlgItem(editor->m_hWnd, IDC_FIELD_LIST);
    const int nameWidth = ColumnWidth(grid, 1);
    const int fieldWidth = ColumnWidth(fields, 0);
    RECT suggested = {10, 20, 1210, 820};
    ::SendMessageA(editor->m_hWnd, WM_DPICHANGED, MAKEWPARAM(2 * dpi, 2 * dpi), reinterpret_cast<LPARAM>(&suggested));
    RECT frame = {}, side = {}, client = {};
    ::GetWindowRect(editor->m_hWnd, &frame);
    EXPECT_EQ((std::vector<LONG>{frame.left, frame.top, frame.right, frame.bottom}),
              (std::vector<LONG>{10, 20, 1210, 820}));
    ::GetClientRect(editor->m_hWnd, &client);
    ::GetWindowRect(fields, &side);
    EXPECT_EQ(side.right - side.left, ScaledToDpi(160, 2 * dpi));
    EXPECT_EQ(ColumnWidth(grid, 1), 2 * nameWidth);
    EXPECT_EQ(ColumnWidth(fields, 0), 2 * fieldWidth);
    ExpectControlsInside(editor->m_hWnd, "after the dpi changed");
}
