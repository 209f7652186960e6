// Reads and sets the editors' rows from outside the process, as accessibility tools and test drivers do,
// with the standard list-view messages: texts, check marks and selection.

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "../resource.h"
#include "driver.h"
#include "test_main.h"

namespace {

using e2e::ChildProcess;
using e2e::ListContents;
using e2e::MessageBoxInfo;
using Texts = std::vector<std::string>;

constexpr char kMainTitle[] = "Kolvane ver1.0";
constexpr char kAptitudeTitle[] = "技能表";
constexpr char kBreakTitle[] = "休憩時間及び予約時間";
constexpr char kResultTitle[] = "出力結果";
// In a list view with check boxes, state image 1 is the empty box and 2 the ticked one. The macro
// shifts the index into the state-image bits, so these are 0x1000 and 0x2000, to be sent with
// LVIS_STATEIMAGEMASK.
constexpr UINT kUntickedState = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kTickedState = INDEXTOSTATEIMAGEMASK(2);

// p3 is the best for the one position; unticking it hands the position to p1.
constexpr char kAptitude[] = "name,A\r\np1,3\r\np2,2\r\np3,4\r\n";
// A single slot that needs one worker at A, so exactly one name can be placed.
constexpr char kTimeline[] = "time,A\r\n9:00,1\r\n";
// No marks for anyone, so aptitude alone decides who gets the slot.
constexpr char kBreak[] = "time,p1,p2,p3\r\n9:00,,,\r\n";

std::string Label(int row) {
    std::string label = "t";
    label += std::to_string(row);
    return label;
}

// A break table long enough that only a small part of it is ever on screen.
std::string LongBreakTable(int rows) {
    // Only p2's column is ever marked, on every seventh row: row 7 becomes "t7,,x," and row 8
    // "t8,,,".
    std::string table = "time,p1,p2,p3\r\n";
    for (int r = 0; r < rows; ++r) {
        table.append(Label(r)).append(",,");
        table.append(r % 7 == 0 ? "x" : "").append(",\r\n");
    }
    return table;
}

class ListAccess : public ::testing::Test {
  protected:
    // Each test calls this first with its own break table; the other two tables stay the same.
    void Start(const std::string& breaks) {
        ASSERT_TRUE(
            installation.Install(e2e::g_programPath, "Kolvane.exe",
                                 {{"tekisei.csv", kAptitude}, {"timeline.csv", kTimeline}, {"break.csv", breaks}}));
        ASSERT_TRUE(process.Start(installation.exePath, installation.folder.Folder()));
        mainWindow = e2e::WaitForProcessWindow(process.Id(), kMainTitle);
        ASSERT_NE(mainWindow, nullptr);
        ASSERT_TRUE(e2e::WaitForVisible(mainWindow));
    }

    // Looks the editor up once, without waiting, so it relies on Start having seen the main window
    // become visible. Null when the editor is not found.
    HWND Grid(const char* title) const {
        const HWND editor = e2e::FindProcessWindow(process.Id(), title);
        return editor ? GetDlgItem(editor, IDC_GRID) : nullptr;
    }

    void TearDown() override {
        // Still null when Start failed before finding the window; there is nothing to press then,
        // and the destructor of `process` ends whatever was started.
        if (mainWindow == nullptr)
            return;
        e2e::PressButton(mainWindow, IDCANCEL);
        EXPECT_TRUE(process.WaitForExit(e2e::kWaitLimitMs));
    }

    // Declared before `process`, so it is destroyed after it: the program has been told to end
    // before its folder object goes.
    e2e::Installation installation;
    ChildProcess process;
    HWND mainWindow = nullptr;
};

TEST_F(ListAccess, TicksSetFromOutsideReadBackAndReachTheOutput) {
    Start(kBreak);
    const HWND aptitude = Grid(kAptitudeTitle);
    // Items count from 0, so 2 is p3, the last row of the table.
    ASSERT_TRUE(e2e::SetListItemState(process, aptitude, 2, kUntickedState, LVIS_STATEIMAGEMASK));
    ListContents contents;
    ASSERT_TRUE(e2e::ReadList(process, aptitude, contents));
    EXPECT_EQ(contents.checks, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(contents.cells, (std::vector<Texts>{{"p1", "3"}, {"p2", "2"}, {"p3", "4"}}));

    e2e::PressButton(mainWindow, IDOK);
    MessageBoxInfo done;
    ASSERT_TRUE(e2e::WaitForMessageBox(process.Id(), done));
    EXPECT_EQ(done.text, "完了しました。");
    // The completion box is answered before the result window is read.
    ASSERT_TRUE(e2e::DismissMessageBox(done));
    const HWND result = e2e::WaitForProcessWindow(process.Id(), kResultTitle);
    ASSERT_NE(result, nullptr);
    ListContents table;
    ASSERT_TRUE(e2e::ReadList(process, GetDlgItem(result, IDC_GRID), table));
    // The unticked p3 has no column at all, and p1 takes A because its 3 beats p2's 2.
    EXPECT_EQ(table.headings, (Texts{"", "p1", "p2"}));
    EXPECT_EQ(table.cells, (std::vector<Texts>{{"9:00", "A", ""}}));
    EXPECT_EQ(table.checks, (std::vector<bool>{true}));
}

TEST_F(ListAccess, EveryRowOfALongTableCanBeReadAndTicked) {
    constexpr int kRows = 20000;
    Start(LongBreakTable(kRows));
    const HWND breaks = Grid(kBreakTitle);
    // The first row, the second marked one, one past the middle and the last. 10001 leaves 5 when
    // divided by 7, so it is the one row here without a mark; 19999 is 7 times 2857 and has one.
    for (const int row : {0, 7, kRows / 2 + 1, kRows - 1}) {
        Texts texts;
        // Starts as the opposite of the expected value, so a read that never sets it fails the
        // check below.
        bool checked = true;
        ASSERT_TRUE(e2e::ReadListItem(process, breaks, row, 3, texts, checked)) << row;
        EXPECT_EQ(texts, (Texts{Label(row), "", row % 7 == 0 ? "x" : ""})) << row;
        EXPECT_FALSE(checked) << row;
    }
    ASSERT_TRUE(e2e::SetListItemState(process, breaks, kRows - 1, kTickedState, LVIS_STATEIMAGEMASK));
    ASSERT_TRUE(e2e::SetListItemState(process, breaks, -1, kTickedState, LVIS_STATEIMAGEMASK));
    // Must follow the call for all rows, which would tick row 3 again. One cleared row among
    // ticked ones shows that single rows still change after a bulk set.
    ASSERT_TRUE(e2e::SetListItemState(process, breaks, 3, kUntickedState, LVIS_STATEIMAGEMASK));
    for (const int row : {0, 3, kRows - 1}) {
        Texts texts;
        bool checked = false;
        ASSERT_TRUE(e2e::ReadListItem(process, breaks, row, 1, texts, checked)) << row;
        EXPECT_EQ(checked, row != 3) << row;
    }
}

// Selecting a row from outside shows its fields, and Space on it, as the keyboard sends it, toggles it.
TEST_F(ListAccess, ASelectionFromOutsideShowsTheRowAndSpaceTogglesIt) {
    Start(kBreak);
    const HWND aptitude = Grid(kAptitudeTitle);
    constexpr UINT kSelected = LVIS_SELECTED | LVIS_FOCUSED;
    // State and mask are the same bits, so both are switched on and the tick is left alone. Focus
    // matters as well as selection, since Space acts on the focused row.
    ASSERT_TRUE(e2e::SetListItemState(process, aptitude, 1, kSelected, kSelected));
    ListContents fields;
    const HWND editor = e2e::FindProcessWindow(process.Id(), kAptitudeTitle);
    ASSERT_TRUE(e2e::ReadList(process, GetDlgItem(editor, IDC_FIELD_LIST), fields));
    // Fatal on a mismatch, because the next lines index into the rows.
    ASSERT_EQ(fields.cells.size(), 3u);
    EXPECT_EQ(fields.cells[0], (Texts{"name", "p2"}));
    EXPECT_EQ(fields.cells[1], (Texts{"A", "2"}));

    PostMessageA(aptitude, WM_KEYDOWN, VK_SPACE, 0x00390001);
    PostMessageA(aptitude, WM_KEYUP, VK_SPACE, 0xC0390001);
    // The posted keys are handled after any message sent meanwhile, so the read is repeated.
    ListContents contents;
    // At most 100 reads with 20 ms between them, about 2 s plus the reads. Running out is not an
    // error here; the comparison after the loop then fails with the last contents.
    for (int attempt = 0; attempt < 100; ++attempt) {
        ASSERT_TRUE(e2e::ReadList(process, aptitude, contents));
        if (!contents.checks[1])
            break;
        Sleep(20);
    }
    // Comparing all three marks also shows that the key left p1 and p3 ticked.
    EXPECT_EQ(contents.checks, (std::vector<bool>{true, false, true}));
}

}  // namespace
