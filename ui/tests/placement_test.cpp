/*
 * Checks where the program's windows appear: first the functions that work on plain rectangles,
 * with tables of cases, then the real windows over the sample tables. The window tests replace the
 * source of the work area with one that returns g_work, so a test picks its screen by setting
 * g_work and then calling Reopen, in that order. Kept places go under a registry key that survives
 * Reopen, which lets it stand for a restart. The rectangles are read back from the live windows
 * and judged with Inside, Apart and Sides.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/tests/main_window_fixture.h"
#include "ui/tests/rect_checks.h"
#include "ui/window_placement.h"

namespace {

// A rectangle that fits keeps its size. The second case is 860 by 500, so it moves to left 1280 -
// 860 = 420 and top 1024 - 500 = 524.
TEST(BroughtInside, MovesARectangleInAndCutsItOnlyWhereTheWorkAreaIsSmaller) {
    const RECT work = {0, 0, 1280, 1024};
    const struct {
        const char* what;
        RECT rect;
        RECT expected;
    } cases[] = {
        {"inside already", {100, 100, 500, 400}, {100, 100, 500, 400}},
        {"beyond the right and lower edges", {1500, 900, 2360, 1400}, {420, 524, 1280, 1024}},
        {"above and left of the screen", {-300, -50, 200, 250}, {0, 0, 500, 300}},
        {"larger than the screen", {-10, -10, 2000, 1200}, {0, 0, 1280, 1024}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sides(BroughtInside(c.rect, work)), Sides(c.expected)) << c.what;
}

// In the second case the wish of 155 is below an equal share of 1024, so it is met and 869 is left
// for two wishes of 505. That is 434 each with one pixel over, which the later window gets, so the
// heights fill the room exactly.
TEST(SharedHeights, TheLowWishesAreMetAndTheHighShareWhatIsLeft) {
    const struct {
        const char* what;
        std::vector<LONG> wanted;
        LONG room;
        std::vector<LONG> expected;
    } cases[] = {
        {"all fit", {300, 200}, 600, {300, 200}},
        {"the highest are cut alike", {505, 505, 155}, 1024, {434, 435, 155}},
        {"every one cut", {500, 500, 500}, 900, {300, 300, 300}},
        {"none", {}, 100, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SharedHeights(c.wanted, c.room), c.expected) << c.what;
}

// An empty result means no room. In the first case the window beside the anchor is cut from 505 to
// the anchor's height of 470; the band below is 1024 - 470 = 554 high, of which 155 goes to the
// low window and 399 to the other, which ends at 869. In the second case that band would be only
// 298 high, so all three share the column of 1024 - 380 = 644 pixels, each 768 / 3 = 256 high.
TEST(Tiled, PutsTheWindowsBesideTheAnchorWithoutOverlapOrReportsThatThereIsNoRoom) {
    const RECT main = {0, 0, 380, 470};
    const struct {
        const char* what;
        RECT anchor;
        std::vector<SIZE> sizes;
        RECT work;
        std::vector<std::vector<LONG>> expected;
    } cases[] = {
        {"the first beside, the others whole below",
         main,
         {{865, 505}, {1000, 505}, {1011, 155}},
         {0, 0, 1280, 1024},
         {{380, 0, 1245, 470}, {0, 470, 1000, 869}, {0, 869, 1011, 1024}}},
        {"one column to the right when the band below is too low",
         main,
         {{865, 505}, {865, 505}, {865, 505}},
         {0, 0, 1024, 768},
         {{380, 0, 1024, 256}, {380, 256, 1024, 512}, {380, 512, 1024, 768}}},
        {"to the left of an anchor at the right edge",
         {900, 0, 1280, 1024},
         {{865, 505}, {865, 505}},
         {0, 0, 1280, 1024},
         {{0, 0, 865, 505}, {0, 505, 865, 1010}}},
        {"no room anywhere", main, {{865, 505}, {865, 505}, {865, 505}}, {0, 0, 640, 480}, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::vector<LONG>> got;
        for (const RECT& rect : Tiled(c.anchor, c.sizes, c.work))
            got.push_back(Sides(rect));
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

// The first window already stands one step of 30 away from the given corner, not on it. The two
// large ones are cut at the lower right of the work area, while the one of 300 by 200 still fits
// at 90, 90 and keeps its size.
TEST(Cascaded, EachWindowOneStepFurtherAndInsideTheWorkArea) {
    const std::vector<RECT> rects = Cascaded({0, 0}, {{865, 505}, {865, 505}, {300, 200}}, {0, 0, 640, 480}, 30);
    ASSERT_EQ(rects.size(), 3U);
    EXPECT_EQ(Sides(rects[0]), (std::vector<LONG>{30, 30, 640, 480}));
    EXPECT_EQ(Sides(rects[1]), (std::vector<LONG>{60, 60, 640, 480}));
    EXPECT_EQ(Sides(rects[2]), (std::vector<LONG>{90, 90, 390, 290}));
}

// A negative side must survive, since a screen left of the primary one has negative coordinates.
// The refused texts are empty, have too few or too many numbers, a right side before the left one
// (5 after 10), a letter, other separators or a trailing space.
TEST(PlaceText, ReadsBackWhatItWroteAndNothingElse) {
    EXPECT_EQ(Sides(PlaceFromText(PlaceText({-20, 5, 900, 700})).value()), (std::vector<LONG>{-20, 5, 900, 700}));
    for (const char* text : {"", "1,2,3", "1,2,3,4,5", "10,10,5,20", "1,2,3,x", "1;2;3;4", "1,2,3,4 "})
        EXPECT_FALSE(PlaceFromText(text).has_value()) << text;
}

// The work area that the windows are placed in, whatever the screen of the test run.
RECT g_work = {};

// The argument is ignored, so every caller gets the same area, whichever rectangle it asks about.
RECT TestWorkArea(const RECT&) {
    return g_work;
}

// The main window over the sample tables on a work area of the case's size, with places kept under a
// key of the tests' own, absent at the start and at the end.
class PlacementTest : public MainWindowTest {
  protected:
    // ProfileKey is read only after the tests' registry key is set, so the deletions here and in
    // TearDown hit the tests' settings and not the program's own. Deleting at the start clears
    // what an interrupted run left behind.
    void SetUp() override {
        m_previous = SetWorkAreaSource(TestWorkArea);
        GetApp()->SetRegistryKey("Kolvane placement tests");
        m_settings = GetApp()->ProfileKey();
        ::RegDeleteTreeA(HKEY_CURRENT_USER, m_settings.c_str());
        WriteSampleInputs();
    }

    // The base teardown goes first, while the key and the work area are still the test's, so a
    // place written while the windows close lands under the key that is deleted next. The last two
    // steps undo what SetUp changed for the whole process.
    void TearDown() override {
        MainWindowTest::TearDown();
        ::RegDeleteTreeA(HKEY_CURRENT_USER, m_settings.c_str());
        GetApp()->m_registryKey.clear();
        SetWorkAreaSource(m_previous);
    }

    // The registry key and the input files stay, while the dialog is a new object. The tests also
    // open their first window this way, so the base TearDown has to work before there is any
    // window, and once more at the end of the test.
    void Reopen() {
        MainWindowTest::TearDown();
        dialog.reset();
        Open();
    }

    // The main window comes first, then the editors in the order of kDayInputs. The cascade test
    // needs this order, because it compares each window with the one before it.
    std::vector<std::pair<std::string, HWND>> StartWindows() const {
        std::vector<std::pair<std::string, HWND>> windows = {{"main", dialog->m_hWnd}};
        for (size_t i = 0; i < kDayInputCount; ++i)
            windows.emplace_back(kDayInputs[i].title, dialog->m_inputEditors[i]->m_hWnd);
        return windows;
    }

    // The order is fixed: result, breakdown, staffing. A window that the run did not open is left
    // out, so a test that needs all three asserts the count first.
    std::vector<std::pair<std::string, HWND>> OutputWindows() const {
        std::vector<std::pair<std::string, HWND>> windows;
        for (CDlgCSVEditor* editor :
             {dialog->m_pResultEditor.get(), dialog->m_pShortageEditor.get(), dialog->m_pStaffingEditor.get()}) {
            if (editor)
                windows.emplace_back(WindowText(editor->m_hWnd), editor->m_hWnd);
        }
        return windows;
    }

    // Read afresh on each call, because tests move the main window.
    RECT OutputButton() const { return ScreenRect(::GetDlgItem(dialog->m_hWnd, IDOK)); }

    WorkAreaSource m_previous = nullptr;
    std::string m_settings;
};

// Each pair is compared once. The checks do not stop the test, so one run reports every window
// that is out of place on a screen.
void ExpectInsideAndApart(const std::vector<std::pair<std::string, HWND>>& windows,
                          const RECT& work,
                          const char* screen) {
    for (size_t i = 0; i < windows.size(); ++i) {
        const RECT rect = ScreenRect(windows[i].second);
        EXPECT_TRUE(Inside(rect, work)) << screen << " " << windows[i].first;
        for (size_t j = i + 1; j < windows.size(); ++j)
            EXPECT_TRUE(Apart(rect, ScreenRect(windows[j].second)))
                << screen << " " << windows[i].first << " / " << windows[j].first;
    }
}

const struct Screen {
    const char* name;
    RECT work;
} kScreens[] = {
    {"1024x768", {0, 0, 1024, 768}},
    {"1280x1024", {0, 0, 1280, 1024}},
    {"1920x1080", {0, 0, 1920, 1080}},
    {"1920x1080 beside a taskbar", {0, 0, 1920, 1040}},
};

}  // namespace

TEST_F(PlacementTest, OnEveryScreenTheWindowsOpenInsideTheWorkAreaAndApart) {
    for (const Screen& screen : kScreens) {
        g_work = screen.work;
        Reopen();
        // The texts are compared as a whole list below, so messages from an earlier round must not
        // remain.
        catcher.boxes.clear();
        ExpectInsideAndApart(StartWindows(), screen.work, screen.name);

        Output();
        ASSERT_EQ(catcher.Texts(), (std::vector<std::string>{"完了しました。"})) << screen.name;
        const std::vector<std::pair<std::string, HWND>> output = OutputWindows();
        ASSERT_EQ(output.size(), 3U) << screen.name;
        ExpectInsideAndApart(output, screen.work, screen.name);
        // The output windows are held apart from each other and from this button only; covering
        // another part of the main window does not fail the test.
        const RECT button = OutputButton();
        for (const auto& [title, window] : output)
            EXPECT_TRUE(Apart(ScreenRect(window), button)) << screen.name << " " << title;

        ::SendMessageA(::GetDlgItem(dialog->m_pResultEditor->m_hWnd, IDC_SHOW_CHART), BM_CLICK, 0, 0);
        // The chart has only to lie inside the work area; it may cover other windows.
        ASSERT_NE(dialog->m_pChartWindow.get(), nullptr);
        EXPECT_TRUE(Inside(ScreenRect(dialog->m_pChartWindow->m_hWnd), screen.work)) << screen.name;
    }
}

// A main window made so large that no column beside it has room: the output windows cover the rest of
// it, beside its output button.
TEST_F(PlacementTest, BesideALargeMainWindowTheOutputLeavesItsButtonUncovered) {
    g_work = {0, 0, 1280, 1024};
    Reopen();
    // This leaves 1280 - 900 = 380 pixels to the right and 1024 - 700 = 324 below.
    MoveWindowTo(dialog->m_hWnd, {0, 0, 900, 700});
    Output();
    const std::vector<std::pair<std::string, HWND>> output = OutputWindows();
    ASSERT_EQ(output.size(), 3U);
    ExpectInsideAndApart(output, g_work, "1280x1024");
    for (const auto& [title, window] : output)
        EXPECT_TRUE(Apart(ScreenRect(window), OutputButton())) << title;
}

// Too small a screen for the editors beside the main window: each stands one caption lower and further
// right than the one before. The output windows go beside the output button, and none hides another's
// caption either way.
TEST_F(PlacementTest, OnATinyScreenTheWindowsCascadeWithEveryCaptionInSight) {
    g_work = {0, 0, 640, 480};
    Reopen();
    Output();
    // The height of a title bar as the system draws it, so the checks hold under any theme or
    // scaling of the test run.
    const LONG caption = ::GetSystemMetrics(SM_CYCAPTION);
    const std::vector<std::pair<std::string, HWND>> start = StartWindows();
    for (size_t i = 0; i < start.size(); ++i) {
        const RECT rect = ScreenRect(start[i].second);
        EXPECT_TRUE(Inside(rect, g_work)) << start[i].first;
        if (i > 0) {
            const RECT before = ScreenRect(start[i - 1].second);
            // A full caption lower, so the title bar of the window before stays readable even with
            // this one on top.
            EXPECT_GE(rect.top, before.top + caption) << start[i].first;
            EXPECT_GT(rect.left, before.left) << start[i].first;
        }
    }
    const std::vector<std::pair<std::string, HWND>> output = OutputWindows();
    for (size_t i = 0; i < output.size(); ++i) {
        const RECT rect = ScreenRect(output[i].second);
        EXPECT_TRUE(Inside(rect, g_work)) << output[i].first;
        EXPECT_TRUE(Apart(rect, OutputButton())) << output[i].first;
        for (size_t j = i + 1; j < output.size(); ++j) {
            const RECT later = ScreenRect(output[j].second);
            // Overlapping is allowed here, but then the later window must begin below the caption
            // of the earlier one.
            EXPECT_TRUE(Apart(rect, later) || later.top >= rect.top + caption) << output[j].first;
        }
    }
}

// Moved as a drag moves a window; the main window and the result keep their places over a second run
// and over a restart, the others are placed as before.
TEST_F(PlacementTest, AWindowThePlannerMovedKeepsItsPlaceOverRunsAndRestarts) {
    g_work = {0, 0, 1280, 1024};
    Reopen();
    Output();
    const RECT staffingBefore = ScreenRect(dialog->m_pStaffingEditor->m_hWnd);
    const RECT moved = {300, 520, 1000, 900};
    // The message sent after the move is the one Windows sends when the user lets go of a dragged
    // frame.
    MoveWindowTo(dialog->m_pResultEditor->m_hWnd, moved);
    ::SendMessageA(dialog->m_pResultEditor->m_hWnd, WM_EXITSIZEMOVE, 0, 0);
    const RECT mainMoved = {40, 30, 40 + 380, 30 + 470};
    MoveWindowTo(dialog->m_hWnd, mainMoved);

    // A different handle after the second run shows that the result is a new window, so its place
    // was restored and not merely left alone.
    const HWND first = dialog->m_pResultEditor->m_hWnd;
    Output();
    ASSERT_NE(dialog->m_pResultEditor->m_hWnd, first);
    EXPECT_EQ(Sides(ScreenRect(dialog->m_pResultEditor->m_hWnd)), Sides(moved));

    Reopen();
    EXPECT_EQ(Sides(ScreenRect(dialog->m_hWnd)), Sides(mainMoved));
    Output();
    EXPECT_EQ(Sides(ScreenRect(dialog->m_pResultEditor->m_hWnd)), Sides(moved));
    // Only the width is compared with the first run: the staffing window was not moved by hand, so
    // its position may follow the main window, which now stands elsewhere.
    const RECT staffing = ScreenRect(dialog->m_pStaffingEditor->m_hWnd);
    EXPECT_EQ(SizeOf(staffing).cx, SizeOf(staffingBefore).cx);
    EXPECT_TRUE(Inside(staffing, g_work));
    EXPECT_TRUE(Apart(staffing, OutputButton()));
}

TEST_F(PlacementTest, APlaceKeptOnALargerScreenComesBackInside) {
    g_work = {0, 0, 1920, 1080};
    Reopen();
    Output();
    MoveWindowTo(dialog->m_pResultEditor->m_hWnd, {1000, 500, 1900, 1050});
    MoveWindowTo(dialog->m_hWnd, {1500, 600, 1880, 1070});

    // Both places lie partly or wholly outside this smaller area, the main window's left side of
    // 1500 being beyond its right edge at 1024.
    g_work = {0, 0, 1024, 768};
    Reopen();
    EXPECT_TRUE(Inside(ScreenRect(dialog->m_hWnd), g_work));
    Output();
    const RECT result = ScreenRect(dialog->m_pResultEditor->m_hWnd);
    EXPECT_TRUE(Inside(result, g_work));
    // 900 by 550 fits into 1024 by 768, so the window has to be moved without being cut.
    EXPECT_EQ(SizeOf(result).cx, 900);
    EXPECT_EQ(SizeOf(result).cy, 550);
}

// Hidden by Escape, each table window comes back from the main window's system menu as it was left.
TEST_F(PlacementTest, TheSystemMenuShowsAHiddenTableWindowWithItsEdits) {
    g_work = {0, 0, 1280, 1024};
    Reopen();
    // With FALSE the call returns the window's own menu, so the same handle also shows the
    // commands that later output runs add.
    const HMENU menu = ::GetSystemMenu(dialog->m_hWnd, FALSE);
    const auto menuText = [menu](UINT id) {
        // The buffer starts zeroed, so a command that is not in the menu reads as an empty text.
        char text[64] = {};
        ::GetMenuStringA(menu, id, text, sizeof(text), MF_BYCOMMAND);
        return std::string(text);
    };
    EXPECT_EQ(menuText(IDM_SHOW_TABLE), "技能表を表示");
    // The ids are 0x10 apart because Windows uses the low four bits of the WM_SYSCOMMAND parameter
    // itself.
    EXPECT_EQ(menuText(IDM_SHOW_TABLE + 0x10), "作業タイムラインを表示");
    EXPECT_EQ(menuText(IDM_SHOW_TABLE + 0x20), "休憩時間及び予約時間を表示");
    // GetMenuState returns -1 for a command that does not exist: before the first run there is no
    // result to show.
    EXPECT_EQ(::GetMenuState(menu, IDM_SHOW_RESULT, MF_BYCOMMAND), static_cast<UINT>(-1));

    for (size_t i = 0; i < kDayInputCount; ++i) {
        CDlgCSVEditor* const editor = dialog->m_inputEditors[i].get();
        // An edit that is not in the input file proves that the same window comes back, not one
        // filled again from disk.
        TypeIntoCell(editor, 0, 1, "9");
        ::SendMessageA(editor->m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        PumpMessages();
        ASSERT_FALSE(::IsWindowVisible(editor->m_hWnd)) << kDayInputs[i].title;
        ::SendMessageA(dialog->m_hWnd, WM_SYSCOMMAND, IDM_SHOW_TABLE + i * 0x10, 0);
        PumpMessages();
        EXPECT_TRUE(::IsWindowVisible(editor->m_hWnd)) << kDayInputs[i].title;
        EXPECT_EQ(::GetForegroundWindow(), editor->m_hWnd) << kDayInputs[i].title;
        EXPECT_EQ(ItemText(GridOf(editor), 0, 1), "9") << kDayInputs[i].title;
    }

    Output();
    EXPECT_EQ(menuText(IDM_SHOW_RESULT), "出力結果を表示");
    const HWND result = dialog->m_pResultEditor->m_hWnd;
    ::SendMessageA(result, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    PumpMessages();
    ASSERT_FALSE(::IsWindowVisible(result));
    ::SendMessageA(dialog->m_hWnd, WM_SYSCOMMAND, IDM_SHOW_RESULT, 0);
    EXPECT_TRUE(::IsWindowVisible(result));
    // A second run replaces the result and leaves one command for it.
    Output();
    int commands = 0;
    // Counts by position, since a lookup by id would find the first match and hide a duplicate.
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
        commands += ::GetMenuItemID(menu, i) == static_cast<UINT>(IDM_SHOW_RESULT);
    EXPECT_EQ(commands, 1);
    // The command for the result must go in above the about entry, which stays last.
    EXPECT_EQ(::GetMenuItemID(menu, ::GetMenuItemCount(menu) - 1), static_cast<UINT>(IDM_ABOUTBOX));
}

// Every table window's CSV export asks for a file in the folder of the tables.
TEST_F(PlacementTest, TheSaveDialogOpensInTheFolderOfTheTables) {
    g_work = {0, 0, 1280, 1024};
    Reopen();
    Output();
    // The fake gets no file to answer with; it records the settings of each call, which are what
    // is compared.
    FakeFileDialog fileDialog(std::nullopt);
    for (const CDlgCSVEditor* editor : {dialog->InputEditor(&Day::aptitude), dialog->m_pResultEditor.get(),
                                        dialog->m_pShortageEditor.get(), dialog->m_pStaffingEditor.get()})
        ::SendMessageA(::GetDlgItem(editor->m_hWnd, IDC_EXPORT_CSV), BM_CLICK, 0, 0);
    // Checked first, because the loop below would pass if no export had asked for a file.
    ASSERT_EQ(fileDialog.calls.size(), 4U);
    for (const FileDialogSettings& call : fileDialog.calls)
        EXPECT_EQ(call.folder, ExecutableFolder());
}
