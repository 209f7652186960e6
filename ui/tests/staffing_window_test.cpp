/*
 * Runs the main window's output on real windows and checks the extra table that opens when a slot
 * is short of workers: its headings, row, colours, width and CSV export. Each window test writes
 * the inputs, opens the main window and then runs the output, in that order, because the table is
 * looked up only after an output. The last test needs no window and checks the placing rule on
 * plain rectangles.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/cell_colours.h"
#include "test_support/example_day.h"
#include "ui/tests/main_window_fixture.h"

namespace {

using example_day::kAptitude;
using example_day::kBreak;
using example_day::kTimeline;

constexpr char kStaffingTitle[] = "人数不足の配置案";

int ColumnsWidth(HWND grid) {
    int total = 0;
    for (int c = 0; c < ColumnCount(grid); ++c)
        total += ColumnWidth(grid, c);
    return total;
}

}  // namespace

// 10:00 of the worked example: p1 takes one of A's two positions, p2 is on break, one A stays open.
TEST_F(MainWindowTest, AShortSlotsStaffingReadsLikeAResultRow) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    Open();
    // The box is caught and answered while Output still runs, so only the callback can tell
    // whether the table was already on screen when the box came up.
    bool shownFirst = false;
    catcher.onBox = [&](const CaughtBox&) {
        shownFirst = dialog->m_pStaffingEditor.get() && ::IsWindowVisible(dialog->m_pStaffingEditor->m_hWnd);
    };
    Output();
    // The lambda refers to a local of this test, which the catcher outlives.
    catcher.onBox = nullptr;
    EXPECT_TRUE(shownFirst);
    EXPECT_EQ(catcher.Texts(), (std::vector<std::string>{"完了しました。"}));
    const CDlgCSVEditor* const staffing = dialog->m_pStaffingEditor.get();
    ASSERT_NE(staffing, nullptr);
    EXPECT_EQ(WindowText(staffing->m_hWnd), kStaffingTitle);
    EXPECT_EQ(::GetWindow(staffing->m_hWnd, GW_OWNER), dialog->m_hWnd);
    const HWND grid = GridOf(staffing);
    EXPECT_EQ(Headings(grid), (std::vector<std::string>{"時間帯", "p1", "p2", "p3", "欠員"}));
    // The last column gives the task and the positions still open: A needs two, p1 covers one, so
    // "A 1". p3 is neither placed nor on break and stays blank.
    EXPECT_EQ(GridRows(grid), (Rows{{"10:00", "A", "休憩", "", "A 1"}}));
    // Its columns are the result's workers, in the result's order.
    const std::vector<std::string> result = Headings(GridOf(dialog->m_pResultEditor.get()));
    EXPECT_EQ(std::vector<std::string>(result.begin() + 1, result.end()), (std::vector<std::string>{"p1", "p2", "p3"}));
    // 10:00 now needs one worker for A, which p1 covers: without a short slot there is no staffing.
    TypeIntoCell(dialog->InputEditor(&Day::timeline), 1, 1, "1");
    Output();
    // The earlier window is no longer held after this output, so `staffing` and `grid` must not be
    // used from here on.
    EXPECT_EQ(dialog->m_pStaffingEditor.get(), nullptr);
}

// The samples' 11:30 on a 1280 x 720 screen: every column shows without scrolling sideways.
TEST_F(MainWindowTest, TheSamplesStaffingShowsWholeOnASmallScreen) {
    WriteSampleInputs();
    Open();
    Output();
    const CDlgCSVEditor* const staffing = dialog->m_pStaffingEditor.get();
    ASSERT_NE(staffing, nullptr);
    const HWND grid = GridOf(staffing);
    EXPECT_EQ(GridRows(grid), (Rows{{"11:30", "休憩", "休憩", "休憩", "休憩", "", "レジ", "調理", "接客", "調理",
                                     "レジ", "品出し", "接客", "発注 1"}}));
    RECT window = {}, client = {};
    ::GetWindowRect(staffing->m_hWnd, &window);
    ::GetClientRect(grid, &client);
    EXPECT_LE(window.right - window.left, 1280);
    // The client area leaves out borders and scroll bars, so columns whose sum fits in it need no
    // sideways scrolling.
    EXPECT_LE(ColumnsWidth(grid), client.right - client.left);
    // The cells wear the result's colours: breaks grey, tasks their own, the open position a warning.
    EXPECT_EQ(DrawnBackground(staffing, 0, 1), ColourOf(kBreakColour));
    // Columns count from the time at 0: column 1 is a break, 6 is レジ, which wears the colour of
    // task 0, and 13 is the open 発注.
    EXPECT_EQ(DrawnBackground(staffing, 0, 6), ColourOf(TaskColour(0)));
    EXPECT_EQ(DrawnBackground(staffing, 0, 13), ColourOf(kShortColour));
}

TEST_F(MainWindowTest, TheStaffingExportsAsCsv) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    Open();
    Output();
    ASSERT_NE(dialog->m_pStaffingEditor.get(), nullptr);
    const std::string path = ExecutableFolder() + "\\staffing_export.csv";
    FakeFileDialog fake(path);
    // Drops the box of the output, so that the check below sees only what the export says.
    catcher.boxes.clear();
    ::SendMessageA(::GetDlgItem(dialog->m_pStaffingEditor->m_hWnd, IDC_EXPORT_CSV), BM_CLICK, 0, 0);
    EXPECT_EQ(catcher.Texts(), (std::vector<std::string>{"ファイルに保存しました"}));
    std::ifstream file(path, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Windows would refuse to delete the file while this stream holds it open.
    file.close();
    ::DeleteFileA(path.c_str());
    EXPECT_EQ(saved, "時間帯,p1,p2,p3,欠員\r\n10:00,A,休憩,,A 1\r\n");
}

// Each case gives the anchor, the wanted size, the screen and the expected rectangle. Raised: 600
// + 200 passes 720, so the top becomes 720 - 200 = 520. Moved left: 400 + 1100 passes 1280, so the
// left becomes 180. A width of 1500 is cut to the screen's 1280.
TEST(PlaceBelow, BelowTheAnchorElseAsLowAsTheScreenAllowsAlwaysWhole) {
    ExpectPlacements(
        PlaceBelow,
        {
            {"below", {0, 0, 860, 440}, {1100, 200}, {0, 0, 1280, 720}, {0, 440, 1100, 640}},
            {"raised over the anchor", {0, 0, 860, 600}, {1100, 200}, {0, 0, 1280, 720}, {0, 520, 1100, 720}},
            {"moved left to stay whole", {400, 0, 860, 300}, {1100, 200}, {0, 0, 1280, 720}, {180, 300, 1280, 500}},
            {"a screen narrower than the window",
             {0, 0, 500, 300},
             {1500, 200},
             {0, 0, 1280, 720},
             {0, 300, 1280, 500}},
        });
}
