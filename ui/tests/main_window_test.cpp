/*
 * Drives the main dialog as a user would, through window messages, and checks the windows, grids
 * and message boxes that follow. The usual path is WriteInputs, then Open, which loads the three
 * tables into their editors, then edits or ticks, then Output, which plans the day and fills the
 * result and breakdown windows. The inputs have to be written before Open, since that is when they
 * are read. The tests share the fixture's dialog and its catcher, which collects the message boxes
 * in the order they appear. Handlers set on the catcher run while a box or modal dialog is up, so
 * they see state that is gone once the call returns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "test_support/example_day.h"
#include "ui/framework/app.h"
#include "ui/kolvane_dlg.h"
#include "ui/resource.h"
#include "ui/tests/main_window_fixture.h"
#include "ui/tests/ui_test_support.h"

namespace {

// The worked example of a whole run: three workers, two tasks, two time slots, p2 on break at 10:00.
using example_day::kAptitude;
using example_day::kBreak;
using example_day::kTimeline;

// Compared byte for byte with the dialog's text, so a changed space or line end fails the test as
// a changed word does. The text ends in two CR LF pairs, and they count too.
constexpr char kInstructions[] =
    "同フォルダ内にtekisei.csvとtimeline.csvとbreak.csvを置いてください。\r\n"
    "出力ボタンを押すと結果を出力します\r\n\r\n"
    "■tekisei.csv: \r\n"
    "横軸作業名、縦軸作業者名、データは熟練度あるいは優先度\r\n"
    "(0:適正無し、1:未熟、2:可能、3:熟練、4:優先)等\r\n\r\n"
    "■timeline.csv: \r\n"
    "横軸作業名、縦軸時間の所要人数の表\r\n\r\n"
    "■break.csv: \r\n"
    "横軸作業者名、縦軸時間の休憩時間の表\r\n\r\n"
    "※timeline.csvとtekisei.csvの横軸は同じものにしてください: \r\n"
    "※tekisei.csvの縦軸とbreak.csvの横軸は同じものにしてください: \r\n"
    "※timeline.csvの縦軸とbreak.csvの縦軸は同じものにしてください: \r\n"
    "※CSVはカンマ区切りの形式で用意してください: \r\n\r\n"
    "■出力:\r\n"
    "横軸作業者、縦軸タイムラインの作業者割当て表を出力します。\r\n"
    "結果が思うようにいかない場合は、優先度を調整してください。\r\n\r\n";

}  // namespace

// Rows of the aptitude and timeline tables start ticked, while those of the break table start
// unticked. The ticks of the first two choose the workers and slots that a run takes in.
TEST_F(MainWindowTest, StartUpOpensTheThreeEditorsTitledAndTicked) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    Open();
    EXPECT_TRUE(catcher.boxes.empty());
    EXPECT_EQ(dialog->m_folder, ExecutableFolder());
    const struct {
        CDlgCSVEditor* editor;
        const char* title;
        std::vector<bool> ticks;
    } editors[] = {
        {dialog->InputEditor(&Day::aptitude), "技能表", {true, true, true}},
        {dialog->InputEditor(&Day::timeline), "作業タイムライン", {true, true}},
        {dialog->InputEditor(&Day::breaks), "休憩時間及び予約時間", {false, false}},
    };
    for (const auto& e : editors) {
        ASSERT_NE(e.editor, nullptr) << e.title;
        EXPECT_EQ(WindowText(e.editor->m_hWnd), e.title);
        EXPECT_TRUE(::IsWindowVisible(e.editor->m_hWnd)) << e.title;
        // Being owned keeps an editor above the main window and has the system destroy it along
        // with its owner.
        EXPECT_EQ(::GetWindow(e.editor->m_hWnd, GW_OWNER), dialog->m_hWnd) << e.title;
        EXPECT_EQ(e.editor->m_canClose, FALSE) << e.title;
        EXPECT_EQ(Ticks(GridOf(e.editor)), e.ticks) << e.title;
    }
    // One row for each worker, the label first and then the levels in task order: p1 has 3 for A
    // and 0 for B.
    EXPECT_EQ(GridRows(GridOf(dialog->InputEditor(&Day::aptitude))),
              (Rows{{"p1", "3", "0"}, {"p2", "2", "4"}, {"p3", "1", "2"}}));
    // The result window does not exist until a run has passed its checks.
    EXPECT_EQ(dialog->m_pResultEditor.get(), nullptr);
}

TEST_F(MainWindowTest, ShowsTheInstructionTextByteForByte) {
    Open();
    // GetDlgItemTextA cuts the text to fit the buffer, so the buffer must stay larger than the
    // whole instruction text. The zero fill leaves an empty string if the call fails.
    char text[4096] = {};
    ::GetDlgItemTextA(dialog->m_hWnd, IDC_INSTRUCTIONS, text, sizeof(text));
    EXPECT_EQ(std::string(text), kInstructions);
    // Both sources have to agree: what the control holds on screen and what InstructionText
    // returns.
    EXPECT_EQ(InstructionText(), kInstructions);
}

TEST_F(MainWindowTest, AMissingAptitudeFileIsReportedTwiceAndItsEditorOpensEmpty) {
    // A null argument leaves that file absent, while the other two are written as usual.
    WriteInputs(nullptr, kTimeline, kBreak);
    Open();
    // Two messages come from one failure: first the cause, with the full path and no owner window,
    // then the failed load, with the bare file name and the main window as owner.
    ASSERT_EQ(catcher.boxes.size(), 2u);
    EXPECT_EQ(catcher.boxes[0].text, InputPath("tekisei.csv") + "が見つかりません。");
    EXPECT_EQ(catcher.boxes[0].owner, nullptr);
    EXPECT_EQ(catcher.boxes[1].text, "tekisei.csvの読み込みに失敗しました。");
    EXPECT_EQ(catcher.boxes[1].owner, dialog->m_hWnd);
    for (const CaughtBox& box : catcher.boxes)
        EXPECT_EQ(box.caption, "ui_tests");
    const HWND aptitude = GridOf(dialog->InputEditor(&Day::aptitude));
    EXPECT_EQ(ItemCount(aptitude), 0);
    EXPECT_EQ(ColumnCount(aptitude), 0);
    EXPECT_EQ(WindowText(dialog->InputEditor(&Day::aptitude)->m_hWnd), "技能表");
    EXPECT_TRUE(::IsWindowVisible(dialog->InputEditor(&Day::aptitude)->m_hWnd));
    // The failure stays with its own table: the timeline is still loaded and ticked.
    EXPECT_EQ(Ticks(GridOf(dialog->InputEditor(&Day::timeline))), (std::vector<bool>{true, true}));
}

// A UTF-8 table with a character that code page 932 lacks fails as any load does, after naming its place.
TEST_F(MainWindowTest, AnUnconvertibleUtf8TableIsReportedThenFailsAsAnyLoad) {
    // The first three bytes are the UTF-8 byte order mark, and the last four before the line end
    // encode U+1F600, which code page 932 cannot express. The bad field is in the 10:00 line. The
    // message calls this row 2, column 3, so rows are counted from below the headings and columns
    // from the label column.
    WriteInputs(kAptitude, "\xEF\xBB\xBFtime,A,B\r\n9:00,1,1\r\n10:00,2,\xF0\x9F\x98\x80\r\n", kBreak);
    Open();
    ASSERT_EQ(catcher.boxes.size(), 2u);
    EXPECT_EQ(catcher.boxes[0].text,
              InputPath("timeline.csv") +
                  "の2行目の3列目に、シフトJIS（コードページ932）にない文字があるため読み込めません。");
    EXPECT_EQ(catcher.boxes[0].owner, nullptr);
    EXPECT_EQ(catcher.boxes[1].text, "timeline.csvの読み込みに失敗しました。");
    EXPECT_EQ(catcher.boxes[1].owner, dialog->m_hWnd);
    // A table that fails on one character is dropped whole: the 9:00 row, which could be read, is
    // not shown either.
    EXPECT_EQ(ItemCount(GridOf(dialog->InputEditor(&Day::timeline))), 0);
}

TEST_F(MainWindowTest, WithNoFilesSixMessagesComeInFileOrder) {
    Open();
    // The tables are loaded one after another in the order aptitude, timeline, break, and both
    // messages of one file come before the next file is tried.
    const std::vector<std::string> expected = {
        InputPath("tekisei.csv") + "が見つかりません。",  "tekisei.csvの読み込みに失敗しました。",
        InputPath("timeline.csv") + "が見つかりません。", "timeline.csvの読み込みに失敗しました。",
        InputPath("break.csv") + "が見つかりません。",    "break.csvの読み込みに失敗しました。",
    };
    EXPECT_EQ(catcher.Texts(), expected);
    ASSERT_EQ(catcher.boxes.size(), 6u);
    // Even places hold the "not found" boxes, which have no owner; odd places hold the load
    // failures, owned by the main window.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(catcher.boxes[i].owner, i % 2 ? dialog->m_hWnd : nullptr) << i;
    for (CDlgCSVEditor* editor : {dialog->InputEditor(&Day::aptitude), dialog->InputEditor(&Day::timeline),
                                  dialog->InputEditor(&Day::breaks)}) {
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(ItemCount(GridOf(editor)), 0);
        EXPECT_TRUE(::IsWindowVisible(editor->m_hWnd));
    }
}

// A close request and the Escape key take different paths. WM_CLOSE leaves the editor on screen,
// while Escape reaches a dialog as an IDCANCEL command, which is sent here directly and hides the
// window without destroying it.
TEST_F(MainWindowTest, InputEditorsRefuseToCloseButEscapeHidesThem) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    Open();
    const HWND aptitude = dialog->InputEditor(&Day::aptitude)->m_hWnd;
    ::SendMessageA(aptitude, WM_CLOSE, 0, 0);
    PumpMessages();
    EXPECT_TRUE(::IsWindowVisible(aptitude));
    ::SendMessageA(aptitude, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    PumpMessages();
    EXPECT_FALSE(::IsWindowVisible(aptitude));
    // Hidden, the table still takes part in the output.
    Output();
    EXPECT_EQ(catcher.Texts(), (std::vector<std::string>{"完了しました。"}));
}

TEST_F(MainWindowTest, TheSystemMenuGainsASeparatorAndTheAboutCommand) {
    Open();
    // With FALSE, GetSystemMenu returns the window's own copy of the menu, the one that start-up
    // has added to. TRUE would reset it to the standard menu and lose the additions.
    const HMENU menu = ::GetSystemMenu(dialog->m_hWnd, FALSE);
    const int count = ::GetMenuItemCount(menu);
    // The checks below look at the last three places, so a shorter menu would give a negative
    // position.
    ASSERT_GE(count, 3);
    EXPECT_TRUE(::GetMenuState(menu, count - 2, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(::GetMenuItemID(menu, count - 1), static_cast<UINT>(IDM_ABOUTBOX));
    char text[64] = {};
    ::GetMenuStringA(menu, count - 1, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, "Kolvaneについて(&A)...");
    // The item before the added separator is an ordinary one, which shows that the separator was
    // added once and not twice.
    EXPECT_FALSE(::GetMenuState(menu, count - 3, MF_BYPOSITION) & MF_SEPARATOR);
}

TEST_F(MainWindowTest, SetsItsIconsAndDragsTheSameIcon) {
    Open();
    ASSERT_NE(dialog->m_hIcon, nullptr);
    // WM_GETICON returns the handle itself, so equality shows that the large and the small icon
    // are the very icon kept in m_hIcon, not copies.
    EXPECT_EQ(::SendMessageA(dialog->m_hWnd, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(dialog->m_hIcon));
    EXPECT_EQ(::SendMessageA(dialog->m_hWnd, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(dialog->m_hIcon));
    EXPECT_EQ(::SendMessageA(dialog->m_hWnd, WM_QUERYDRAGICON, 0, 0), reinterpret_cast<LRESULT>(dialog->m_hIcon));
}

// Windows uses the low four bits of a WM_SYSCOMMAND value for itself, so a handler has to mask
// them off before comparing. With the mask 0xFFF0, both 0x10 and 0x1F become 0x10; the test takes
// the two ends of that range.
TEST_F(MainWindowTest, SystemCommandsSixteenToThirtyOneOpenTheAboutBox) {
    Open();
    for (const WPARAM command : {WPARAM{0x10}, WPARAM{0x1F}}) {
        struct {
            int shown = 0;
            std::string line;
            HWND owner = nullptr;
            bool ownerEnabled = true;
            bool icon = false;
        } about;
        // The About box is modal, so the SendMessage below does not return until the box closes.
        // What it shows must therefore be gathered in this handler, which then posts OK instead of
        // sending it, so that the box handles the message in its own loop after the handler has
        // returned.
        catcher.onDialog = [&](HWND window) {
            if (WindowText(window) != "Kolvane について")
                return;
            ++about.shown;
            HWND child = nullptr;
            // Passing the last child found makes FindWindowExA go on behind it, and a null result
            // ends the walk.
            while ((child = ::FindWindowExA(window, child, "Static", nullptr))) {
                // The icon and the text line are both of class Static; only the type bits of the
                // style tell them apart.
                if ((::GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                    about.icon = ::SendMessageA(child, STM_GETICON, 0, 0) != 0;
                else
                    about.line = WindowText(child);
            }
            about.owner = ::GetWindow(window, GW_OWNER);
            // Read while the box is up, since a modal dialog disables its owner only for as long
            // as it runs. The check after the loop's SendMessage covers the other half, that the
            // owner is enabled again.
            about.ownerEnabled = ::IsWindowEnabled(dialog->m_hWnd);
            ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        };
        ::SendMessageA(dialog->m_hWnd, WM_SYSCOMMAND, command, 0);
        // The handler refers to locals of this pass of the loop, so it must be cleared before they
        // go out of scope.
        catcher.onDialog = nullptr;
        EXPECT_EQ(about.shown, 1) << command;
        EXPECT_EQ(about.line, "Kolvane、バージョン 1.0");
        EXPECT_TRUE(about.icon);
        EXPECT_EQ(about.owner, dialog->m_hWnd);
        EXPECT_FALSE(about.ownerEnabled);
        EXPECT_TRUE(::IsWindowEnabled(dialog->m_hWnd));
    }
}

TEST_F(MainWindowTest, TheAboutBoxClosesWithOkEscapeOrItsCloseBox) {
    Open();
    // OK and Escape arrive as commands, IDOK and IDCANCEL, while the close box in the title bar
    // arrives as WM_CLOSE.
    const struct {
        UINT message;
        WPARAM wParam;
    } ways[] = {
        {WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED)},
        {WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED)},
        {WM_CLOSE, 0},
    };
    for (const auto& way : ways) {
        HWND box = nullptr;
        catcher.onDialog = [&](HWND window) {
            // Only the first sighting counts: once box is set, a repeated call of the handler
            // posts no second closing message.
            if (WindowText(window) == "Kolvane について" && !box) {
                box = window;
                ::PostMessageA(window, way.message, way.wParam, 0);
            }
        };
        ::SendMessageA(dialog->m_hWnd, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
        catcher.onDialog = nullptr;
        ASSERT_NE(box, nullptr) << way.message;
        // The window must be gone, not just hidden, by the time the system command returns.
        EXPECT_FALSE(::IsWindow(box)) << way.message;
        EXPECT_TRUE(::IsWindowEnabled(dialog->m_hWnd));
    }
}

// The About command is picked out of WM_SYSCOMMAND, and the rest has to be passed on: a handler
// that swallowed it would leave the window unable to minimize or restore.
TEST_F(MainWindowTest, OtherSystemCommandsGoToTheDefaultProcessing) {
    Open();
    ::SendMessageA(dialog->m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(::IsIconic(dialog->m_hWnd));
    ::UpdateWindow(dialog->m_hWnd);
    ::SendMessageA(dialog->m_hWnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(::IsIconic(dialog->m_hWnd));
}

TEST_F(MainWindowTest, ResizingMovesNoControl) {
    Open();
    // GetWindowRect gives screen coordinates. Mapping both corners as two points turns them into
    // the dialog's client coordinates, so only a move inside the dialog would show.
    const auto placeOf = [&](int id) {
        RECT rect;
        ::GetWindowRect(::GetDlgItem(dialog->m_hWnd, id), &rect);
        ::MapWindowPoints(nullptr, dialog->m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        // RECT has no equality operator, so the edges go into a vector, which compares by value
        // and can be printed when a check fails.
        return std::vector<LONG>{rect.left, rect.top, rect.right, rect.bottom};
    };
    // The two buttons and the text are measured before the resize and once more after it.
    const std::vector<std::vector<LONG>> before = {placeOf(IDOK), placeOf(IDCANCEL), placeOf(IDC_INSTRUCTIONS)};
    ::SetWindowPos(dialog->m_hWnd, nullptr, 0, 0, 900, 700, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_EQ((std::vector<std::vector<LONG>>{placeOf(IDOK), placeOf(IDCANCEL), placeOf(IDC_INSTRUCTIONS)}), before);
}

TEST_F(MainWindowTest, AWholeRunShowsTheResultTable) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    Open();
    Output();
    ASSERT_EQ(catcher.boxes.size(), 1u);
    EXPECT_EQ(catcher.boxes[0].text, "完了しました。");
    EXPECT_EQ(catcher.boxes[0].owner, dialog->m_hWnd);
    EXPECT_EQ(catcher.boxes[0].caption, "ui_tests");

    CDlgCSVEditor* const result = dialog->m_pResultEditor.get();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(WindowText(result->m_hWnd), "出力結果");
    EXPECT_TRUE(::IsWindowVisible(result->m_hWnd));
    EXPECT_EQ(::GetWindow(result->m_hWnd, GW_OWNER), dialog->m_hWnd);
    // Unlike the input editors, the result window may be closed.
    EXPECT_EQ(result->m_canClose, TRUE);
    const HWND grid = GridOf(result);
    EXPECT_EQ(Headings(grid), (std::vector<std::string>{"", "p1", "p2", "p3"}));
    EXPECT_EQ(ColumnWidth(grid, 0), 60);
    // At 9:00 one worker is needed for A and one for B: p1 with level 3 takes A, p2 with level 4
    // takes B, and p3 stays blank. At 10:00 A needs two, but p2 is on a break and p3 has only
    // level 1, so the slot is short. No partial plan is shown then: those not on a break get the
    // shortage text.
    EXPECT_EQ(GridRows(grid), (Rows{{"9:00", "A", "B", ""}, {"10:00", "人数不足", "休憩", "人数不足"}}));
    // A slot that could be filled comes out ticked, a short one unticked.
    EXPECT_EQ(Ticks(grid), (std::vector<bool>{true, false}));
    // The aptitudes are held by worker and then task, the requirements by slot and then task. So
    // {2, 4} is p2 for A and B, while {2, 0} is 10:00 for A and B.
    EXPECT_EQ(IntGridOf(dialog->m_aptitude), (std::vector<std::vector<int32_t>>{{3, 0}, {2, 4}, {1, 2}}));
    EXPECT_EQ(IntGridOf(dialog->m_required), (std::vector<std::vector<int32_t>>{{1, 1}, {2, 0}}));
}

TEST_F(MainWindowTest, TheResultExportsAsCsv) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    Open();
    Output();
    const std::string path = InputPath("result_export.csv");
    const ScopedFile cleanup(path, "");
    // Has to be in place before the click: the whole export, file dialog included, runs inside the
    // BM_CLICK send, so the file can be read as soon as that returns.
    FakeFileDialog fileDialog(path);
    ::SendMessageA(::GetDlgItem(dialog->m_pResultEditor->m_hWnd, IDC_EXPORT_CSV), BM_CLICK, 0, 0);
    EXPECT_EQ(ReadBytes(path), example_day::kResult);
    EXPECT_EQ(catcher.Texts(), (std::vector<std::string>{"完了しました。", "ファイルに保存しました"}));
    // The save message belongs to the window that was exported, not to the main window.
    EXPECT_EQ(catcher.boxes[1].owner, dialog->m_pResultEditor->m_hWnd);
}

TEST_F(MainWindowTest, OutputReadsTheEditorsEditsAndTicks) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    Open();
    // Row 2 is p3, whose column is missing from the result below; row 0 of the timeline is 9:00,
    // whose row is missing too.
    SetTicked(GridOf(dialog->InputEditor(&Day::aptitude)), 2, false);
    const HWND timeline = GridOf(dialog->InputEditor(&Day::timeline));
    SetTicked(timeline, 0, false);
    // Through the timeline editor: 10:00 needs one worker for A.
    TypeIntoCell(dialog->InputEditor(&Day::timeline), 1, 1, "1");
    Output();
    ASSERT_NE(dialog->m_pResultEditor.get(), nullptr);
    const HWND grid = GridOf(dialog->m_pResultEditor.get());
    EXPECT_EQ(Headings(grid), (std::vector<std::string>{"", "p1", "p2"}));
    // With the need for A lowered from two to one, p1 alone covers 10:00, so the slot is no longer
    // short and its row is ticked.
    EXPECT_EQ(GridRows(grid), (Rows{{"10:00", "A", "休憩"}}));
    EXPECT_EQ(Ticks(grid), (std::vector<bool>{true}));
}

// A paste into the aptitude table that is undone leaves the plan as it was before the paste.
TEST_F(MainWindowTest, OutputUsesTheTableAsItStandsAfterAnUndo) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    Open();
    Output();
    const Rows before = GridRows(GridOf(dialog->m_pResultEditor.get()));
    CDlgCSVEditor* const aptitude = dialog->InputEditor(&Day::aptitude);
    Select(GridOf(aptitude), 0);
    // Entry 1 of the field list is the first column after the label, so the paste starts at p1's
    // level for A and its two values fill A and B while the name stays.
    Select(::GetDlgItem(aptitude->m_hWnd, IDC_FIELD_LIST), 1);
    ASSERT_TRUE(PutClipboardUnicode(L"0\t0\r\n"));
    aptitude->SendMessage(WM_COMMAND, IDM_GRID_PASTE, 0);
    // The paste is confirmed first, for if it had done nothing, the comparison after the undo
    // would hold without proving anything.
    ASSERT_EQ(GridRows(GridOf(aptitude))[0], (std::vector<std::string>{"p1", "0", "0"}));
    Output();
    // With 0 for both tasks p1 can no longer take A at 9:00, so the plan has to differ from the
    // first one.
    EXPECT_NE(GridRows(GridOf(dialog->m_pResultEditor.get())), before);
    aptitude->SendMessage(WM_COMMAND, IDM_GRID_UNDO, 0);
    Output();
    EXPECT_EQ(GridRows(GridOf(dialog->m_pResultEditor.get())), before);
    // Redo brings the zeros back, which shows that a run reads the table as it is now and does not
    // reuse an earlier plan.
    aptitude->SendMessage(WM_COMMAND, IDM_GRID_REDO, 0);
    Output();
    EXPECT_NE(GridRows(GridOf(dialog->m_pResultEditor.get())), before);
}

TEST_F(MainWindowTest, ASecondRunReplacesTheFirstResultWindow) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    Open();
    Output();
    // The window handle is kept and not the object's address, since a new editor could be given
    // the memory of the old one.
    const HWND first = dialog->m_pResultEditor->m_hWnd;
    // Ticking the short 10:00 row by hand shows that the new window starts from the plan's own
    // ticks and takes nothing over from the old one.
    SetTicked(GridOf(dialog->m_pResultEditor.get()), 1, true);
    SetTicked(GridOf(dialog->InputEditor(&Day::aptitude)), 0, false);
    Output();
    EXPECT_EQ(catcher.Texts(), (std::vector<std::string>{"完了しました。", "完了しました。"}));
    EXPECT_FALSE(::IsWindow(first));
    ASSERT_NE(dialog->m_pResultEditor.get(), nullptr);
    const HWND grid = GridOf(dialog->m_pResultEditor.get());
    EXPECT_EQ(Headings(grid), (std::vector<std::string>{"", "p2", "p3"}));
    // Without p1, p2 takes A and p3 takes B at 9:00; 10:00 is short as before, and unticked again.
    EXPECT_EQ(GridRows(grid), (Rows{{"9:00", "A", "B"}, {"10:00", "休憩", "人数不足"}}));
    EXPECT_EQ(Ticks(grid), (std::vector<bool>{true, false}));
    // EnumThreadWindows takes a plain function pointer, so the lambda cannot capture; the counter
    // travels as a pointer in the LPARAM.
    int resultWindows = 0;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM count) {
            if (WindowText(window) == "出力結果")
                ++*reinterpret_cast<int*>(count);
            // Returning FALSE would end the enumeration at the first window.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&resultWindows));
    EXPECT_EQ(resultWindows, 1);
}

TEST_F(MainWindowTest, AFailedCheckLeavesThePreviousResultAlone) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    Open();
    Output();
    CDlgCSVEditor* const result = dialog->m_pResultEditor.get();
    const HWND window = result->m_hWnd;
    const HWND aptitude = GridOf(dialog->InputEditor(&Day::aptitude));
    // With no worker ticked, the run stops at its check with one message, before it touches the
    // result of the run before.
    for (int row = 0; row < 3; ++row)
        SetTicked(aptitude, row, false);
    Output();
    EXPECT_EQ(catcher.Texts(), (std::vector<std::string>{"完了しました。", "技能表にチェックが付いていません。"}));
    EXPECT_EQ(catcher.boxes[1].owner, dialog->m_hWnd);
    // The same object and the same window must still be there; a new window with equal contents
    // would not do.
    EXPECT_EQ(dialog->m_pResultEditor.get(), result);
    ASSERT_TRUE(::IsWindow(window));
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_EQ(GridRows(GridOf(result)), (Rows{{"9:00", "A", "B", ""}, {"10:00", "人数不足", "休憩", "人数不足"}}));
    EXPECT_EQ(Ticks(GridOf(result)), (std::vector<bool>{true, false}));
}

TEST_F(MainWindowTest, ABreakTableWithoutItsLabelColumnFailsTheFirstCheck) {
    // The first column of the break table is taken as the labels, so p1 is lost as a name and two
    // workers remain against three in the aptitude table. The timeline has one task against two,
    // which would fail as well; that only the roster message appears shows that this check comes
    // first and ends the run.
    WriteInputs(kAptitude, "time,A\r\n9:00,1\r\n", "p1,p2,p3\r\n,,\r\n,x,\r\n");
    Open();
    Output();
    EXPECT_EQ(catcher.Texts(), (std::vector<std::string>{"技能表の名簿行数と、休憩表の名簿列数が一致しません。"}));
    EXPECT_EQ(dialog->m_pResultEditor.get(), nullptr);
}

TEST_F(MainWindowTest, DestroyingTheWindowDeletesEveryEditor) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    Open();
    Output();
    // The handles are collected beforehand, because the editors can no longer be asked for them
    // once the main window is gone.
    const HWND windows[] = {dialog->InputEditor(&Day::aptitude)->m_hWnd, dialog->InputEditor(&Day::timeline)->m_hWnd,
                            dialog->m_pResultEditor->m_hWnd, dialog->InputEditor(&Day::breaks)->m_hWnd};
    ::DestroyWindow(dialog->m_hWnd);
    // Only the window is destroyed. The dialog object lives on, so its null handle and null editor
    // pointers can still be read.
    EXPECT_EQ(dialog->m_hWnd, nullptr);
    for (const HWND window : windows)
        EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(dialog->InputEditor(&Day::aptitude), nullptr);
    EXPECT_EQ(dialog->InputEditor(&Day::timeline), nullptr);
    EXPECT_EQ(dialog->m_pResultEditor.get(), nullptr);
    EXPECT_EQ(dialog->InputEditor(&Day::breaks), nullptr);
}

namespace {

// A hook procedure has no parameter for the caller's data, so the list is reached through this
// pointer. While it is null, nothing is recorded.
std::vector<std::string>* g_destroyed = nullptr;

// HCBT_DESTROYWND is reported before the window goes, so its title can still be read. Only windows
// of class "#32770", the system's dialog class, are recorded, which leaves out the buttons, grids
// and other children.
LRESULT CALLBACK RecordDestroyed(int code, WPARAM wParam, LPARAM lParam) {
    const auto window = reinterpret_cast<HWND>(wParam);
    // For some other hook codes wParam is no window handle. The class name then stays empty and
    // does not match.
    char name[16] = {};
    ::GetClassNameA(window, name, sizeof(name));
    if (code == HCBT_DESTROYWND && g_destroyed && std::string(name) == "#32770")
        g_destroyed->push_back(WindowText(window));
    // A non-zero result for HCBT_DESTROYWND would stop the destruction, so the next hook's answer
    // is returned unchanged.
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

// The system destroys owned windows before their owner gets WM_DESTROY, so the editors are set free of
// the main window first: their windows then go only when OnDestroy deletes their objects.
TEST_F(MainWindowTest, EditorsAreDeletedInTheOrderAptitudeTimelineResultBreakThenTheBreakdown) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    Open();
    Output();
    for (CDlgCSVEditor* editor :
         {dialog->InputEditor(&Day::aptitude), dialog->InputEditor(&Day::timeline), dialog->m_pResultEditor.get(),
          dialog->InputEditor(&Day::breaks), dialog->m_pShortageEditor.get(), dialog->m_pStaffingEditor.get()})
        ::SetWindowLongPtrA(editor->m_hWnd, GWLP_HWNDPARENT, 0);
    std::vector<std::string> destroyed;
    g_destroyed = &destroyed;
    {
        // The hook covers this thread only and lives just for this block, so the list pointer is
        // cleared after it.
        const UniqueHook hook(::SetWindowsHookExA(WH_CBT, RecordDestroyed, nullptr, ::GetCurrentThreadId()));
        ::DestroyWindow(dialog->m_hWnd);
    }
    g_destroyed = nullptr;
    // The main window comes first because the hook hears of it before it gets WM_DESTROY, the
    // message in which the editors are deleted.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"Kolvane ver1.0", "技能表", "作業タイムライン", "出力結果",
                                                   "休憩時間及び予約時間", "人数不足の内訳", "人数不足の配置案"}));
    EXPECT_EQ(dialog->m_pShortageEditor.get(), nullptr);
    EXPECT_EQ(dialog->m_pStaffingEditor.get(), nullptr);
}

namespace {

constexpr char kShortageTitle[] = "人数不足の内訳";

// The headings in column order; an empty cell in a row below them means that nobody fits that
// column.
const std::vector<std::string> kShortageHeadings = {
    "時間帯", "作業", "必要人数", "対応可能な空き", "不足", "休憩中で対応可能", "技能1で空き", "配置案",
};

// 10:00 of the worked example: A needs two, p1 is free and able, p2 able but on break, p3 free at level 1.
// p2 is unavailable in the day's last slot: gone home, so not listed as on a break.
const Rows kShortageRows = {{"10:00", "A", "2", "1人（p1）", "1", "", "p3", "A：p1・A：欠員"}};

RECT WindowRect(HWND window) {
    RECT rect = {};
    ::GetWindowRect(window, &rect);
    return rect;
}

// Counts the top-level windows of this thread with the given title, hidden ones included. It finds
// windows that no dialog pointer refers to any longer, which a check of the pointers would miss.
int WindowsTitled(const char* title) {
    struct Count {
        const char* title;
        int found;
    } count{title, 0};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM data) {
            auto& c = *reinterpret_cast<Count*>(data);
            // The comparison gives true or false and adds 1 or 0.
            c.found += WindowText(window) == c.title;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count.found;
}

}  // namespace

TEST_F(MainWindowTest, AShortSlotOpensItsBreakdownBesideTheResultBeforeTheCompletionMessage) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    Open();
    // Starts as false and is set only from the message box handler, so the test also fails if no
    // box appears.
    bool breakdownShownFirst = false;
    // Runs while the completion message is up, the one moment at which the order of the two
    // windows can be seen.
    catcher.onBox = [&](const CaughtBox&) {
        breakdownShownFirst = dialog->m_pShortageEditor.get() && ::IsWindowVisible(dialog->m_pShortageEditor->m_hWnd) &&
                              WindowText(dialog->m_pShortageEditor->m_hWnd) == kShortageTitle;
    };
    Output();
    catcher.onBox = nullptr;
    EXPECT_EQ(catcher.Texts(), (std::vector<std::string>{"完了しました。"}));
    EXPECT_TRUE(breakdownShownFirst);

    CDlgCSVEditor* const breakdown = dialog->m_pShortageEditor.get();
    ASSERT_NE(breakdown, nullptr);
    EXPECT_EQ(::GetWindow(breakdown->m_hWnd, GW_OWNER), dialog->m_hWnd);
    EXPECT_EQ(breakdown->m_canClose, TRUE);
    const HWND grid = GridOf(breakdown);
    EXPECT_EQ(Headings(grid), kShortageHeadings);
    EXPECT_EQ(GridRows(grid), kShortageRows);
    const RECT result = WindowRect(dialog->m_pResultEditor->m_hWnd);
    const RECT beside = WindowRect(breakdown->m_hWnd);
    RECT overlap;
    // Windows that merely share an edge do not intersect, so a breakdown placed exactly at the
    // result's right edge passes.
    EXPECT_FALSE(::IntersectRect(&overlap, &result, &beside));
    // The result window is the same as without a breakdown.
    EXPECT_EQ(GridRows(GridOf(dialog->m_pResultEditor.get())),
              (Rows{{"9:00", "A", "B", ""}, {"10:00", "人数不足", "休憩", "人数不足"}}));
    EXPECT_EQ(Ticks(GridOf(dialog->m_pResultEditor.get())), (std::vector<bool>{true, false}));
}

TEST_F(MainWindowTest, TheBreakdownExportsAsCsv) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    Open();
    Output();
    ASSERT_NE(dialog->m_pShortageEditor.get(), nullptr);
    const std::string path = InputPath("shortage_export.csv");
    const ScopedFile cleanup(path, "");
    FakeFileDialog fileDialog(path);
    ::SendMessageA(::GetDlgItem(dialog->m_pShortageEditor->m_hWnd, IDC_EXPORT_CSV), BM_CLICK, 0, 0);
    // The headings are written as the first line, and the empty cell for workers on a break
    // becomes the two commas in a row between 1 and p3.
    EXPECT_EQ(ReadBytes(path),
              "時間帯,作業,必要人数,対応可能な空き,不足,休憩中で対応可能,技能1で空き,配置案\r\n"
              "10:00,A,2,1人（p1）,1,,p3,A：p1・A：欠員\r\n");
    EXPECT_EQ(catcher.Texts(), (std::vector<std::string>{"完了しました。", "ファイルに保存しました"}));
    EXPECT_EQ(catcher.boxes[1].owner, dialog->m_pShortageEditor->m_hWnd);
}

TEST_F(MainWindowTest, EachRunReplacesTheBreakdownAndARunWithoutShortSlotsRemovesIt) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    Open();
    Output();
    const HWND first = dialog->m_pShortageEditor->m_hWnd;
    // The inputs are unchanged, yet the window is made anew: the old handle dies and exactly one
    // breakdown remains.
    Output();
    EXPECT_FALSE(::IsWindow(first));
    ASSERT_NE(dialog->m_pShortageEditor.get(), nullptr);
    EXPECT_EQ(GridRows(GridOf(dialog->m_pShortageEditor.get())), kShortageRows);
    EXPECT_EQ(WindowsTitled(kShortageTitle), 1);

    // 10:00 now needs one worker for A, which p1 covers: no slot is short.
    const HWND second = dialog->m_pShortageEditor->m_hWnd;
    TypeIntoCell(dialog->InputEditor(&Day::timeline), 1, 1, "1");
    Output();
    // Round brackets make three copies of the text, one for each of the three runs.
    EXPECT_EQ(catcher.Texts(), (std::vector<std::string>(3, "完了しました。")));
    EXPECT_EQ(dialog->m_pShortageEditor.get(), nullptr);
    EXPECT_FALSE(::IsWindow(second));
    // The breakdown is removed, not left open with the rows of the earlier run.
    EXPECT_EQ(WindowsTitled(kShortageTitle), 0);
    EXPECT_EQ(Ticks(GridOf(dialog->m_pResultEditor.get())), (std::vector<bool>{true, true}));
}

TEST_F(MainWindowTest, AFailedCheckLeavesTheBreakdownAlone) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    Open();
    Output();
    CDlgCSVEditor* const breakdown = dialog->m_pShortageEditor.get();
    ASSERT_NE(breakdown, nullptr);
    // Kept to show that a failed run does not place the window again either.
    const RECT before = WindowRect(breakdown->m_hWnd);
    for (int row = 0; row < 3; ++row)
        SetTicked(GridOf(dialog->InputEditor(&Day::aptitude)), row, false);
    Output();
    EXPECT_EQ(catcher.Texts(), (std::vector<std::string>{"完了しました。", "技能表にチェックが付いていません。"}));
    EXPECT_EQ(dialog->m_pShortageEditor.get(), breakdown);
    ASSERT_TRUE(::IsWindow(breakdown->m_hWnd));
    EXPECT_TRUE(::IsWindowVisible(breakdown->m_hWnd));
    const RECT after = WindowRect(breakdown->m_hWnd);
    EXPECT_TRUE(::EqualRect(&before, &after));
    EXPECT_EQ(GridRows(GridOf(breakdown)), kShortageRows);
}

// The order of choice is right of the anchor, then below it, then right with the width cut, and
// last a place that covers the anchor. In the first two, the window is shifted along the anchor's
// edge if it would otherwise leave the screen.
TEST(PlaceBeside, TakesTheFirstPlaceThatLeavesTheAnchorUncovered) {
    // A case holds the anchor, the wanted size, the screen area and the expected place. "Raised":
    // 700 + 400 passes 1040, so the top becomes 1040 - 400 = 640. "Below": 880 + 860 passes 1280,
    // but 470 + 450 = 920 fits in 1024. "Narrowed": 860 + 860 passes 1366 and 920 passes 728, so
    // the width shrinks to 1366 - 860 = 506. "No room": the window goes to the top right corner,
    // with its left edge at 1280 - 860 = 420.
    ExpectPlacements(
        PlaceBeside,
        {
            {"right", {0, 0, 800, 400}, {600, 300}, {0, 0, 1920, 1040}, {800, 0, 1400, 300}},
            {"right, raised to stay on screen",
             {0, 700, 800, 1000},
             {600, 400},
             {0, 0, 1920, 1040},
             {800, 640, 1400, 1040}},
            {"below", {20, 20, 880, 470}, {860, 450}, {0, 0, 1280, 1024}, {20, 470, 880, 920}},
            {"below, kept on screen", {600, 20, 1200, 470}, {860, 450}, {0, 0, 1280, 1024}, {420, 470, 1280, 920}},
            {"right, narrowed", {0, 20, 860, 470}, {860, 450}, {0, 0, 1366, 728}, {860, 20, 1366, 470}},
            {"no room anywhere", {0, 0, 1280, 1024}, {860, 450}, {0, 0, 1280, 1024}, {420, 0, 1280, 450}},
        });
}

// Far more cells than any memory holds (70,001 columns by 70,000 rows) from 140 KB of commas and line
// feeds: the load runs out of memory before the cells exist.
std::string TableTooLargeForMemory() {
    // The commas part 70,001 empty headings, and each lone line feed is one row, which makes about
    // 4.9 billion cells.
    return std::string(70000, ',') + "\r\n" + std::string(70000, '\n');
}

TEST_F(MainWindowTest, ATableTooLargeForMemoryFailsAloneAndOutputStillAnswers) {
    const std::string tooLarge = TableTooLargeForMemory();
    // The last member is the message of the run that follows. A failed table counts as empty, so a
    // lost aptitude or break table breaks the match of worker counts, and a lost timeline the
    // match of task counts.
    const struct {
        const char* name;
        const char* failure;
        const char* check;
    } cases[] = {
        {"tekisei.csv", "tekisei.csvの読み込みに失敗しました。",
         "技能表の名簿行数と、休憩表の名簿列数が一致しません。"},
        {"timeline.csv", "timeline.csvの読み込みに失敗しました。",
         "技能表の工程数と、タイムラインの工程数が一致しません。"},
        {"break.csv", "break.csvの読み込みに失敗しました。", "技能表の名簿行数と、休憩表の名簿列数が一致しません。"},
    };
    for (const auto& c : cases) {
        const std::string name = c.name;
        WriteInputs(name == "tekisei.csv" ? tooLarge.c_str() : kAptitude,
                    name == "timeline.csv" ? tooLarge.c_str() : kTimeline,
                    name == "break.csv" ? tooLarge.c_str() : kBreak);
        Open();
        ASSERT_EQ(catcher.Texts(), (std::vector<std::string>{"メモリが不足しました。", c.failure})) << c.name;
        // Both boxes belong to the main window here, unlike the message for an absent file, which
        // has no owner.
        for (const CaughtBox& box : catcher.boxes) {
            EXPECT_EQ(box.owner, dialog->m_hWnd) << c.name;
            EXPECT_EQ(box.caption, "ui_tests") << c.name;
        }
        const struct {
            CDlgCSVEditor* editor;
            const char* file;
            const char* title;
            int rows;
        } editors[] = {
            {dialog->InputEditor(&Day::aptitude), "tekisei.csv", "技能表", 3},
            {dialog->InputEditor(&Day::timeline), "timeline.csv", "作業タイムライン", 2},
            {dialog->InputEditor(&Day::breaks), "break.csv", "休憩時間及び予約時間", 2},
        };
        for (const auto& e : editors) {
            ASSERT_NE(e.editor, nullptr) << c.name << " " << e.title;
            const bool failed = name == e.file;
            EXPECT_EQ(ItemCount(GridOf(e.editor)), failed ? 0 : e.rows) << c.name << " " << e.title;
            // Comparing with failed checks both directions at once: the failed table has no
            // columns, and the other two do have some.
            EXPECT_EQ(ColumnCount(GridOf(e.editor)) == 0, failed) << c.name << " " << e.title;
            EXPECT_EQ(e.editor->m_header.empty(), failed) << c.name << " " << e.title;
            EXPECT_EQ(e.editor->m_cells.Rows() == 0 && e.editor->m_cells.Columns() == 0, failed) << e.title;
            EXPECT_EQ(WindowText(e.editor->m_hWnd), e.title) << c.name;
            EXPECT_TRUE(::IsWindowVisible(e.editor->m_hWnd)) << c.name << " " << e.title;
            EXPECT_EQ(e.editor->m_canClose, FALSE) << c.name << " " << e.title;
        }
        if (name != "tekisei.csv") {
            EXPECT_EQ(Ticks(GridOf(dialog->InputEditor(&Day::aptitude))), (std::vector<bool>{true, true, true}))
                << c.name;
        }

        // Cleared so that the texts checked next come from the run alone and not from the load.
        catcher.boxes.clear();
        Output();
        EXPECT_EQ(catcher.Texts(), (std::vector<std::string>{c.check})) << c.name;
        EXPECT_EQ(dialog->m_pResultEditor.get(), nullptr) << c.name;

        // Takes the place of a fresh fixture for the next case: the window is closed while the
        // dialog still exists, then the object goes, then the files. The framework calls TearDown
        // once more after the last case, so it has to cope with an empty dialog pointer.
        TearDown();
        dialog.reset();
        files.clear();
        catcher.boxes.clear();
    }
}

namespace {

// The continuity check box's setting under a key of the tests' own, absent at the start and at the end.
class ContinuityBoxTest : public MainWindowTest {
  protected:
    void SetUp() override {
        // The key has to be set before ProfileKey is asked for the path. Deleting that path then
        // removes what an interrupted run may have left behind.
        GetApp()->SetRegistryKey("Kolvane tests");
        settings = GetApp()->ProfileKey();
        ::RegDeleteTreeA(HKEY_CURRENT_USER, settings.c_str());
    }

    // The window is closed first, so that anything stored up to then is deleted as well. The app
    // object outlives the test, so its key is cleared for the tests that follow.
    void TearDown() override {
        MainWindowTest::TearDown();
        ::RegDeleteTreeA(HKEY_CURRENT_USER, settings.c_str());
        GetApp()->m_registryKey.clear();
    }

    // The stored value as the registry holds it, or -1 when there is none.
    long Stored() const {
        DWORD value = 0;
        DWORD size = sizeof(value);
        const std::string key = settings + "\\" + kSettingsSection;
        // The flag accepts only a DWORD, so a value of another type gives -1 as an absent one
        // does.
        if (::RegGetValueA(HKEY_CURRENT_USER, key.c_str(), kContinuityEntry, RRF_RT_REG_DWORD, nullptr, &value,
                           &size) != ERROR_SUCCESS)
            return -1;
        return static_cast<long>(value);
    }

    HWND Box() const { return ::GetDlgItem(dialog->m_hWnd, IDC_CONTINUITY); }
    bool Ticked() const { return ::SendMessageA(Box(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

    // Stands for closing the program and starting it again. It calls the base TearDown and not
    // this class's own, which would delete the stored setting that the next start is to find.
    void Reopen() {
        MainWindowTest::TearDown();
        dialog.reset();
        Open();
    }

    std::string settings;
};

// 9:00 needs A once, 10:00 needs A and B; only p1 can do B. Slot by slot, p1 takes 9:00's A and moves
// to B at 10:00; with continuity, p2 takes 9:00's A and keeps it.
constexpr char kMovingAptitude[] = "name,A,B\r\np1,3,3\r\np2,3,0\r\n";
constexpr char kMovingTimeline[] = "time,A,B\r\n9:00,1,0\r\n10:00,1,1\r\n";
constexpr char kMovingBreak[] = "time,p1,p2\r\n9:00,,\r\n10:00,,\r\n";

}  // namespace

TEST_F(ContinuityBoxTest, StartsOffBelowTheTextAndItsStateLastsToTheNextStart) {
    Open();
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(WindowText(Box()), "作業の継続を優先");
    EXPECT_TRUE(::IsWindowVisible(Box()));
    RECT text = {}, box = {}, output = {};
    ::GetWindowRect(::GetDlgItem(dialog->m_hWnd, IDC_INSTRUCTIONS), &text);
    ::GetWindowRect(Box(), &box);
    ::GetWindowRect(::GetDlgItem(dialog->m_hWnd, IDOK), &output);
    // The box lies between the instruction text and the output button; touching edges are allowed.
    EXPECT_GE(box.top, text.bottom);
    EXPECT_LE(box.bottom, output.top);
    EXPECT_FALSE(Ticked());
    // Opening the window stores nothing: -1 means no value, which differs from the 0 left behind
    // when the box is unticked later.
    EXPECT_EQ(Stored(), -1);

    ::SendMessageA(Box(), BM_CLICK, 0, 0);
    EXPECT_TRUE(Ticked());
    // The value is stored at the click and does not wait for the window to close.
    EXPECT_EQ(Stored(), 1);
    Reopen();
    EXPECT_TRUE(Ticked());

    ::SendMessageA(Box(), BM_CLICK, 0, 0);
    EXPECT_FALSE(Ticked());
    EXPECT_EQ(Stored(), 0);
    Reopen();
    EXPECT_FALSE(Ticked());
}

TEST_F(ContinuityBoxTest, TheResultCaptionNamesTheModeThatMadeThePlan) {
    WriteInputs(kMovingAptitude, kMovingTimeline, kMovingBreak);
    Open();
    Output();
    ASSERT_NE(dialog->m_pResultEditor.get(), nullptr);
    EXPECT_EQ(WindowText(dialog->m_pResultEditor->m_hWnd), "出力結果");
    // Each run takes p1 first where both can do the task, so p1 changes from A to B at 10:00.
    EXPECT_EQ(GridRows(GridOf(dialog->m_pResultEditor.get())), (Rows{{"9:00", "A", ""}, {"10:00", "B", "A"}}));

    ::SendMessageA(Box(), BM_CLICK, 0, 0);
    Output();
    ASSERT_NE(dialog->m_pResultEditor.get(), nullptr);
    EXPECT_EQ(WindowText(dialog->m_pResultEditor->m_hWnd), "出力結果（作業の継続を優先）");
    // Only p1 can do B, so the 10:00 row is the same in both modes; the difference lies in who
    // gets A at 9:00.
    EXPECT_EQ(GridRows(GridOf(dialog->m_pResultEditor.get())), (Rows{{"9:00", "", "A"}, {"10:00", "B", "A"}}));
    EXPECT_EQ(catcher.Texts(), (std::vector<std::string>{"完了しました。", "完了しました。"}));
}
