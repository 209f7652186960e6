#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "test_support/text_tables.h"
#include "ui/dlg_csv_editor.h"
#include "ui/resource.h"
#include "ui/tests/noted_editor.h"
#include "ui/tests/ui_test_support.h"

namespace {

// The empty third name is deliberate: it covers a column without a heading, which has a width of
// its own.
const std::vector<std::string> kHeader = {"name", "A", ""};
// All six cells differ, so a value stored in the wrong row or column shows up in a comparison of
// the whole table.
const std::vector<std::vector<std::string>> kRows = {{"p1", "3", "x"}, {"p2", "2", "y"}};

// An editor over a small table, created and shown as the main window does it.
class EditorTest : public ::testing::Test {
  protected:
    // Runs before each test. A test that needs another table calls Open again, which replaces this
    // editor.
    void SetUp() override { Open(kHeader, kRows); }

    // The table goes in before Create, because the grid and the field list are expected to be
    // filled as soon as the window exists. A failed ASSERT leaves only this function: googletest
    // skips the test body when that happens in SetUp, but after a second Open inside a test the
    // body runs on.
    void Open(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows) {
        editor = std::make_unique<CDlgCSVEditor>(nullptr);
        editor->m_header = header;
        // The column count comes from the header, since an empty `rows` has no row to take it
        // from.
        editor->m_cells = MatrixOf(static_cast<uint32_t>(header.size()), rows);
        ASSERT_TRUE(editor->Create(IDD_CSV_EDITOR, nullptr));
        editor->ShowWindow(SW_SHOWNORMAL);
        // These handles belong to the window just created, so they must be fetched again whenever
        // the editor is replaced.
        grid = ::GetDlgItem(editor->m_hWnd, IDC_GRID);
        fields = ::GetDlgItem(editor->m_hWnd, IDC_FIELD_LIST);
        edit = ::GetDlgItem(editor->m_hWnd, IDC_VALUE_EDIT);
    }

    // Copies the table itself and asks no control, which makes it the reference for what was
    // really stored.
    std::vector<std::vector<std::string>> Cells() const {
        std::vector<std::vector<std::string>> cells(editor->m_cells.Rows());
        for (uint32_t r = 0; r < editor->m_cells.Rows(); ++r) {
            for (uint32_t c = 0; c < editor->m_cells.Columns(); ++c) {
                // Declared inside the loop so that each cell starts from an empty text and cannot
                // inherit its neighbour's.
                std::string cell;
                editor->m_cells.GetAt(r, c, cell);
                cells[r].push_back(cell);
            }
        }
        return cells;
    }

    // Reads the texts back from the grid control, in the same shape as Cells, so that both can be
    // compared with one expected table.
    std::vector<std::vector<std::string>> GridTexts() const {
        std::vector<std::vector<std::string>> texts(static_cast<size_t>(ItemCount(grid)));
        for (int r = 0; r < ItemCount(grid); ++r)
            for (int c = 0; c < ColumnCount(grid); ++c)
                texts[static_cast<size_t>(r)].push_back(ItemText(grid, r, c));
        return texts;
    }

    // Reads column 1 of the field list. The result has one entry more than the table has columns,
    // for the empty item at the end: row 0 gives "p1", "3", "x", "".
    std::vector<std::string> Values() const {
        std::vector<std::string> values;
        for (int i = 0; i < ItemCount(fields); ++i)
            values.push_back(ItemText(fields, i, 1));
        return values;
    }

    // Replaces the whole text of the box rather than adding to it. The message is sent, not
    // posted, so the editor has dealt with the change when this returns and the cells can be
    // checked at once.
    void Type(const char* text) { ::SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }

    // Owns the editor; the three handles below are only borrowed from its window.
    std::unique_ptr<CDlgCSVEditor> editor;
    HWND grid = nullptr;
    HWND fields = nullptr;
    HWND edit = nullptr;
};

}  // namespace

TEST_F(EditorTest, BuildsOneGridColumnPerNameAndOneItemPerRow) {
    ASSERT_EQ(ColumnCount(grid), 3);
    EXPECT_EQ(ColumnHeading(grid, 0), "name");
    EXPECT_EQ(ColumnHeading(grid, 1), "A");
    EXPECT_EQ(ColumnHeading(grid, 2), "");
    // A heading gets 10 pixels a byte, so "name" is 40 wide and "A" is 10. The empty heading would
    // come to 0 and gets 60 instead.
    EXPECT_EQ(ColumnWidth(grid, 0), 40);
    EXPECT_EQ(ColumnWidth(grid, 1), 10);
    EXPECT_EQ(ColumnWidth(grid, 2), 60);
    EXPECT_EQ(GridTexts(), kRows);
    EXPECT_FALSE(IsTicked(grid, 0));
    EXPECT_FALSE(IsTicked(grid, 1));
    // -1 means that nothing has been chosen yet; showing the window must not select a first row or
    // field by itself.
    EXPECT_EQ(editor->m_curRow, -1);
    EXPECT_EQ(editor->m_curField, -1);
}

TEST_F(EditorTest, FieldListHoldsTheNamesThenOneEmptyItem) {
    ASSERT_EQ(ColumnCount(fields), 2);
    EXPECT_EQ(ColumnHeading(fields, 0), "項目");
    EXPECT_EQ(ColumnHeading(fields, 1), "値");
    EXPECT_EQ(ColumnWidth(fields, 0), 100);
    EXPECT_EQ(ColumnWidth(fields, 1), 40);
    // Three names and the extra item, whose index 3 lies one past the last column of the table.
    ASSERT_EQ(ItemCount(fields), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ItemText(fields, i, 0), kHeader[static_cast<size_t>(i)]);
    EXPECT_EQ(ItemText(fields, 3, 0), "");
    EXPECT_EQ(Values(), std::vector<std::string>(4, ""));
}

TEST_F(EditorTest, OnlyTheGridHasCheckBoxes) {
    const auto gridStyle = static_cast<DWORD>(::SendMessageA(grid, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    const auto fieldStyle = static_cast<DWORD>(::SendMessageA(fields, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    constexpr DWORD kBoth = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES;
    // The mask limits the comparison to the three styles of interest, so other extended styles may
    // be set without failing the test. For the field list the same mask proves the check box style
    // absent.
    EXPECT_EQ(gridStyle & (kBoth | LVS_EX_CHECKBOXES), kBoth | LVS_EX_CHECKBOXES);
    EXPECT_EQ(fieldStyle & (kBoth | LVS_EX_CHECKBOXES), kBoth);
}

TEST_F(EditorTest, WidthOfAHeadingCountsBytes) {
    // 技能表 is six bytes in the code page; forty ASCII bytes give 400 pixels.
    Open({"技能表", std::string(40, 'n')}, {});
    EXPECT_EQ(ColumnWidth(grid, 0), 60);
    EXPECT_EQ(ColumnWidth(grid, 1), 400);
    EXPECT_EQ(ItemCount(grid), 0);
}

TEST_F(EditorTest, ATableWithoutNamesOrRowsShowsOnlyTheEmptyField) {
    Open({}, {});
    EXPECT_EQ(ColumnCount(grid), 0);
    EXPECT_EQ(ItemCount(grid), 0);
    ASSERT_EQ(ItemCount(fields), 1);
    EXPECT_EQ(ItemText(fields, 0, 0), "");
}

TEST_F(EditorTest, SelectingARowFillsTheValueColumn) {
    Select(grid, 1);
    EXPECT_EQ(editor->m_curRow, 1);
    // The fourth value belongs to the extra item, which has no cell behind it and stays empty.
    EXPECT_EQ(Values(), (std::vector<std::string>{"p2", "2", "y", ""}));
    Select(grid, 0);
    EXPECT_EQ(editor->m_curRow, 0);
    EXPECT_EQ(Values(), (std::vector<std::string>{"p1", "3", "x", ""}));
}

TEST_F(EditorTest, SelectingAFieldPutsItsValueInTheEditBox) {
    Select(grid, 1);
    Select(fields, 2);
    EXPECT_EQ(editor->m_curField, 2);
    EXPECT_EQ(WindowText(edit), "y");
}

// Each selection writes the edit box, whose change is stored back into the current cell: the current
// row and field must already be the new ones then, or one cell's value lands in another.
TEST_F(EditorTest, MovingBetweenRowsAndFieldsStoresNothingNew) {
    Select(grid, 1);
    Select(fields, 2);
    // The box goes from "y" to "x" here. If m_curRow were still 1 while that change is handled,
    // "x" would be stored in row 1 and the comparison of the whole table at the end would fail.
    Select(grid, 0);
    EXPECT_EQ(WindowText(edit), "x");
    Select(fields, 0);
    EXPECT_EQ(WindowText(edit), "p1");
    Select(grid, 1);
    EXPECT_EQ(WindowText(edit), "p2");
    // Changes the field while row 1 is selected, then the row while field 1 is selected, so both
    // orders of moving are covered.
    Select(fields, 1);
    Select(grid, 0);
    EXPECT_EQ(WindowText(edit), "3");
    EXPECT_EQ(Cells(), kRows);
    EXPECT_EQ(GridTexts(), kRows);
}

TEST_F(EditorTest, TypingChangesExactlyTheCurrentCell) {
    Select(grid, 1);
    Select(fields, 1);
    Type("4");
    // Starts from the original table and changes one cell, so the comparisons also prove that the
    // other five kept their values.
    auto expected = kRows;
    expected[1][1] = "4";
    EXPECT_EQ(Cells(), expected);
    EXPECT_EQ(GridTexts(), expected);
    EXPECT_EQ(Values(), (std::vector<std::string>{"p2", "4", "y", ""}));
    // Moving to field 0 puts "p2" in the box, and only then is new text typed; the "4" stored
    // before must survive the move.
    Select(fields, 0);
    Type("新人");
    expected[1][0] = "新人";
    EXPECT_EQ(Cells(), expected);
    EXPECT_EQ(GridTexts(), expected);
}

TEST_F(EditorTest, TextTypedIntoTheExtraFieldIsStoredNowhere) {
    Select(grid, 0);
    // Item 3 is the extra one. The columns are 0 to 2, so m_curField is valid for the list but not
    // for the table.
    Select(fields, 3);
    EXPECT_EQ(editor->m_curField, 3);
    EXPECT_EQ(WindowText(edit), "");
    Type("memo");
    EXPECT_EQ(Cells(), kRows);
    EXPECT_EQ(GridTexts(), kRows);
    EXPECT_EQ(ItemText(fields, 3, 1), "memo");
    // Selecting another row refills the values of the real columns. "memo" stays, since no cell
    // exists to replace it from.
    Select(grid, 1);
    EXPECT_EQ(ItemText(fields, 3, 1), "memo");
    EXPECT_EQ(Cells(), kRows);
}

// Storing needs both a row and a field. The first "z" is typed with neither chosen, the second
// with a row but no field.
TEST_F(EditorTest, TypingBeforeAnySelectionStoresNothing) {
    Type("z");
    EXPECT_EQ(Cells(), kRows);
    Select(grid, 0);
    Type("z");
    EXPECT_EQ(Cells(), kRows);
    EXPECT_EQ(editor->m_curField, -1);
}

TEST_F(EditorTest, WithNamesButNoRowsAFieldShowsEmptyAndTypingStoresNothing) {
    Open({"a", "b"}, {});
    ::SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("old"));
    // The box held "old" before, so the empty text expected next must come from this selection and
    // not from a box that was never filled.
    Select(fields, 1);
    EXPECT_EQ(WindowText(edit), "");
    Type("q");
    // Without rows a field can be current while the row stays -1; the typed text then reaches
    // neither a cell nor the value column.
    EXPECT_EQ(editor->m_curRow, -1);
    EXPECT_EQ(ItemText(fields, 1, 1), "");
}

TEST_F(EditorTest, AfterTheSelectionIsClearedTypingStillChangesTheLastRow) {
    Select(grid, 1);
    Select(fields, 2);
    Deselect(grid, 1);
    // Confirms that the list itself has no selected row. The search starts at -1, before the first
    // item, and returns -1 when nothing matches.
    EXPECT_EQ(::SendMessageA(grid, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), -1);
    // m_curRow outlives the selection: it is still 1 and the field is 2, so "w" lands in the cell
    // that held "y".
    Type("w");
    auto expected = kRows;
    expected[1][2] = "w";
    EXPECT_EQ(Cells(), expected);
}

TEST_F(EditorTest, TickingChangesOnlyTheCheckMark) {
    // Row 1 is selected while row 0 gets the tick, so a tick that also moved the current row would
    // change the values checked below.
    Select(grid, 1);
    SetTicked(grid, 0, true);
    EXPECT_NE(editor->m_grid.GetCheck(0), 0);
    EXPECT_EQ(editor->m_grid.GetCheck(1), 0);
    EXPECT_EQ(Values(), (std::vector<std::string>{"p2", "2", "y", ""}));
    SetTicked(grid, 0, false);
    EXPECT_EQ(editor->m_grid.GetCheck(0), 0);
    EXPECT_EQ(Cells(), kRows);
}

TEST_F(EditorTest, CloseIsRefusedWhileLockedAndHidesOtherwise) {
    // m_canClose decides what WM_CLOSE does: with FALSE the window stays visible, with TRUE it is
    // hidden.
    editor->m_canClose = FALSE;
    ::SendMessageA(editor->m_hWnd, WM_CLOSE, 0, 0);
    PumpMessages();
    EXPECT_TRUE(::IsWindowVisible(editor->m_hWnd));
    editor->m_canClose = TRUE;
    ::SendMessageA(editor->m_hWnd, WM_CLOSE, 0, 0);
    PumpMessages();
    // Closing hides the window without destroying it, so the handle stays valid and the table
    // keeps its contents.
    ASSERT_TRUE(::IsWindow(editor->m_hWnd));
    EXPECT_FALSE(::IsWindowVisible(editor->m_hWnd));
    EXPECT_EQ(Cells(), kRows);
}

TEST_F(EditorTest, EscapeHidesEvenWhileLocked) {
    // The dialog manager turns Escape into the IDCANCEL command sent below. That path ignores
    // m_canClose, unlike WM_CLOSE.
    editor->m_canClose = FALSE;
    ::SendMessageA(editor->m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    PumpMessages();
    ASSERT_TRUE(::IsWindow(editor->m_hWnd));
    EXPECT_FALSE(::IsWindowVisible(editor->m_hWnd));
}

// In a dialog Enter arrives as the IDOK command, whose default handling would end the dialog; here
// the window must stay visible.
TEST_F(EditorTest, EnterDoesNothing) {
    ::SendMessageA(editor->m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    PumpMessages();
    EXPECT_TRUE(::IsWindowVisible(editor->m_hWnd));
}

TEST_F(EditorTest, SizeMessagesLayTheControlsOut) {
    const struct { int width, height; } cases[] = {{800, 500}, {400, 300}, {1000, 200}};
    for (const auto& c : cases) {
        ::SetWindowPos(editor->m_hWnd, nullptr, 0, 0, c.width, c.height, SWP_NOZORDER | SWP_NOMOVE);
        // The layout follows the client area, which is smaller than the size given to SetWindowPos
        // by the frame and the caption.
        RECT client;
        ::GetClientRect(editor->m_hWnd, &client);
        const int w = client.right;
        const int h = client.bottom;
        // For a client area of 700 by 400 the grid is 536 by 360 and the field list starts at x
        // 540, which leaves a gap of 4 pixels. The edit box lies at (540, 364) and the export
        // button at (0, 364), both 24 high, so 12 pixels stay free at the bottom.
        const struct {
            int id, x, y, width, height;
        } expected[] = {
            {IDC_GRID, 0, 0, w - 164, h - 40},
            {IDC_FIELD_LIST, w - 160, 0, 160, h - 40},
            {IDC_VALUE_EDIT, w - 160, h - 36, 160, 24},
            {IDC_EXPORT_CSV, 0, h - 36, 120, 24},
        };
        for (const auto& e : expected) {
            // GetWindowRect answers in screen coordinates. Mapping the rectangle as two points
            // turns both corners into client coordinates of the editor, the ones `expected` uses.
            RECT rect;
            ::GetWindowRect(::GetDlgItem(editor->m_hWnd, e.id), &rect);
            ::MapWindowPoints(nullptr, editor->m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
            EXPECT_EQ(rect.left, e.x) << e.id << " at " << c.width;
            EXPECT_EQ(rect.top, e.y) << e.id << " at " << c.width;
            EXPECT_EQ(rect.right - rect.left, e.width) << e.id << " at " << c.width;
            EXPECT_EQ(rect.bottom - rect.top, e.height) << e.id << " at " << c.width;
        }
    }
}

TEST_F(EditorTest, ExportWritesTheWholeTableAndSaysSo) {
    const std::string path = ExecutableFolder() + "\\editor_export.csv";
    // The old file has 43 bytes and the new one 25, so a write that did not cut the file first
    // would leave a tail for ReadBytes to show.
    const ScopedFile old(path, "old content that is longer than the table\r\n");
    // A tick is only a mark in the grid: the file must hold both rows, and nothing in it may tell
    // which one was ticked.
    SetTicked(grid, 1, true);
    FakeFileDialog fileDialog(path);
    MessageBoxCatcher catcher;
    ::SendMessageA(::GetDlgItem(editor->m_hWnd, IDC_EXPORT_CSV), BM_CLICK, 0, 0);
    EXPECT_EQ(ReadBytes(path), "name,A,\r\np1,3,x\r\np2,2,y\r\n");
    // Exactly one box is expected, and the ASSERT keeps the index below within range when there is
    // none.
    ASSERT_EQ(catcher.boxes.size(), 1u);
    EXPECT_EQ(catcher.boxes[0].text, "ファイルに保存しました");
    EXPECT_EQ(catcher.boxes[0].caption, "ui_tests");
    // The message box belongs to the editor, while the file dialog checked further down is opened
    // without an owner.
    EXPECT_EQ(catcher.boxes[0].owner, editor->m_hWnd);

    ASSERT_EQ(fileDialog.calls.size(), 1u);
    const FileDialogSettings& settings = fileDialog.calls[0];
    EXPECT_FALSE(settings.openDialog);
    EXPECT_EQ(settings.defaultExtension, "*.csv");
    EXPECT_EQ(settings.fileName, "");
    // The settings must ask for the overwrite prompt and carry no other flag, as the whole value
    // is compared.
    EXPECT_EQ(settings.flags, static_cast<DWORD>(OFN_OVERWRITEPROMPT));
    ASSERT_EQ(settings.filters.size(), 1u);
    EXPECT_EQ(settings.filters[0].first, "CSVファイル(.csv)");
    EXPECT_EQ(settings.filters[0].second, "*.csv");
    EXPECT_EQ(settings.owner, nullptr);
    EXPECT_TRUE(settings.modernStyle);
}

TEST_F(EditorTest, ExportThatCannotWriteSaysItFailed) {
    // The folder does not exist, so the path is accepted by the dialog but the file cannot be
    // created.
    FakeFileDialog fileDialog(ExecutableFolder() + "\\no such folder\\out.csv");
    MessageBoxCatcher catcher;
    ::SendMessageA(::GetDlgItem(editor->m_hWnd, IDC_EXPORT_CSV), BM_CLICK, 0, 0);
    ASSERT_EQ(catcher.boxes.size(), 1u);
    EXPECT_EQ(catcher.boxes[0].text, "保存に失敗しました");
    EXPECT_EQ(catcher.boxes[0].owner, editor->m_hWnd);
    EXPECT_EQ(Cells(), kRows);
}

TEST_F(EditorTest, CancelledExportDoesNothing) {
    // No path stands for a dialog that the user cancelled. The dialog is still asked for once, and
    // neither success nor failure is reported.
    FakeFileDialog fileDialog(std::nullopt);
    MessageBoxCatcher catcher;
    ::SendMessageA(::GetDlgItem(editor->m_hWnd, IDC_EXPORT_CSV), BM_CLICK, 0, 0);
    EXPECT_EQ(fileDialog.calls.size(), 1u);
    EXPECT_TRUE(catcher.boxes.empty());
}

namespace {

// The point of row `item`'s check box, found by the list's own hit test.
POINT CheckBoxPoint(HWND list, int item) {
    RECT bounds = {};
    // LVM_GETITEMRECT reads the wanted part of the item from `left` before it overwrites the
    // rectangle, so this must be set before the call.
    bounds.left = LVIR_BOUNDS;
    ::SendMessageA(list, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&bounds));
    // Tries one pixel after another from the left edge of the row, at half its height, so the test
    // does not depend on the theme's box size or margin.
    for (int x = bounds.left; x < bounds.left + 40; ++x) {
        LVHITTESTINFO hit = {};
        hit.pt = {x, (bounds.top + bounds.bottom) / 2};
        // Both conditions matter: the hit must be on this row, and on the state image alone.
        // LVHT_ONITEM covers icon, label and state image together, hence the mask and the
        // comparison.
        if (::SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)) == item &&
            (hit.flags & LVHT_ONITEM) == LVHT_ONITEMSTATEICON)
            return hit.pt;
    }
    // Marks the test as failed without ending it; the caller goes on with the point (0, 0).
    ADD_FAILURE() << "no check box found in row " << item;
    return {};
}

// `point` is in client coordinates of `window`, as the mouse messages expect. The press and the
// release go straight to the window, so the real pointer is not moved.
void Click(HWND window, POINT point) {
    ::SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    ::SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
}

// Both messages are sent, not posted, so the key has been handled when this returns.
void PressSpace(HWND window) {
    ::SendMessageA(window, WM_KEYDOWN, VK_SPACE, 0x00390001);
    ::SendMessageA(window, WM_KEYUP, VK_SPACE, 0xC0390001);
}

}  // namespace

TEST_F(EditorTest, AClickOnABoxTogglesItsRow) {
    // Row 0 is selected and the box of row 1 is clicked: the tick must change while the values
    // shown remain those of row 0.
    Select(grid, 0);
    const POINT box = CheckBoxPoint(grid, 1);
    Click(grid, box);
    EXPECT_NE(editor->m_grid.GetCheck(1), 0);
    EXPECT_FALSE(IsTicked(grid, 0));
    EXPECT_EQ(Values(), (std::vector<std::string>{"p1", "3", "x", ""}));
    Click(grid, box);
    EXPECT_EQ(editor->m_grid.GetCheck(1), 0);
    EXPECT_EQ(Cells(), kRows);
}

TEST_F(EditorTest, SpaceTogglesTheFocusedRow) {
    // Puts the selection on row 1 first, so a toggle that always took the first row would be
    // noticed.
    Select(grid, 1);
    PressSpace(grid);
    EXPECT_TRUE(IsTicked(grid, 1));
    EXPECT_FALSE(IsTicked(grid, 0));
    PressSpace(grid);
    EXPECT_FALSE(IsTicked(grid, 1));
    EXPECT_EQ(Cells(), kRows);
}

namespace {

// The list gathers the characters typed within its key delay into one text; a pause starts a new one.
constexpr DWORD kPastTheKeyDelay = 600;

// The wide message carries a character such as 山 whole instead of as two code page bytes. There is
// no pause between the characters, so "q2" is taken as one text and not as two searches.
void TypeInto(HWND list, const std::wstring& text) {
    for (const wchar_t c : text)
        ::SendMessageW(list, WM_CHAR, c, 1);
    PumpMessages();
}

// Gives the first selected row, or -1 when none is selected.
int SelectedRow(HWND list) {
    return static_cast<int>(::SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

}  // namespace

// Typing in the grid goes to the next row whose first column starts with the typed text, in either case
// of a letter, from the top again after the last row; a text that no row starts with leaves the
// selection where it is.
TEST_F(EditorTest, TypingFindsTheNextRowThatStartsWithTheText) {
    // The last row holds "p" in its second column as a trap: the second search for "p" starts
    // after row 3 and would stop at row 4 if that column counted, instead of going round to row 0.
    Open({"name", "A"}, {{"p1", "3"}, {"q2", "1"}, {"山田", "2"}, {"P3", "0"}, {"x", "p"}});
    Select(grid, 1);
    struct Step {
        std::wstring typed;
        int selected;
    };
    // The order matters, as each step starts from the selection that the one before it left. In
    // "qx" the "q" alone fits row 1, but the whole text fits no row, so row 1 stays selected.
    const Step steps[] = {
        {L"z", 1},       // nothing starts with it
        {L"p", 3},       // after the selected row, P3
        {L"p", 0},       // from the top again
        {L"\u5C71", 2},  // 山
        {L"1", 2},       // only the first column counts
        {L"q2", 1},     {L"qx", 1},
    };
    for (const Step& step : steps) {
        ::Sleep(kPastTheKeyDelay);
        TypeInto(grid, step.typed);
        // The character is printed as a number because the message stream is narrow and could not
        // show the wide text.
        EXPECT_EQ(SelectedRow(grid), step.selected) << static_cast<int>(step.typed[0]);
    }
    EXPECT_EQ(editor->m_cells.Rows(), 5u);
}

TEST_F(EditorTest, ItemMinusOneTicksEveryRowAndRowsOutsideAreRefused) {
    // To the list view, item -1 in a state message means every item at once.
    SetTicked(grid, -1, true);
    EXPECT_TRUE(IsTicked(grid, 0));
    EXPECT_TRUE(IsTicked(grid, 1));
    editor->m_grid.SetCheck(0, FALSE);
    EXPECT_EQ(editor->m_grid.GetCheck(0), 0);
    EXPECT_NE(editor->m_grid.GetCheck(1), 0);
    // The table has rows 0 and 1, so 2 is the first index past the end. -2 shows that -1 is a
    // special case and not a sign that negative rows are accepted.
    EXPECT_FALSE(editor->m_grid.SetCheck(2, TRUE));
    EXPECT_FALSE(editor->m_grid.SetCheck(-2, TRUE));
    EXPECT_EQ(ItemCount(grid), 2);
}

// Selection and focus go on to the control with the tick in the same message, as on an ordinary list.
TEST_F(EditorTest, ATickAndASelectionInOneMessageBothTakeEffect) {
    LVITEMA both = {};
    // State image 2 is the ticked box and 1 the empty one. The image number shares the state word
    // with the selection and focus bits, so one message can set all of them.
    both.state = INDEXTOSTATEIMAGEMASK(2) | LVIS_SELECTED | LVIS_FOCUSED;
    // Only bits named in the mask are changed; a bit set in `state` but absent here would be
    // ignored.
    both.stateMask = LVIS_STATEIMAGEMASK | LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(grid, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&both));
    EXPECT_TRUE(IsTicked(grid, 1));
    EXPECT_EQ(::SendMessageA(grid, LVM_GETITEMSTATE, 1, LVIS_SELECTED | LVIS_STATEIMAGEMASK),
              static_cast<LRESULT>(LVIS_SELECTED | INDEXTOSTATEIMAGEMASK(2)));
    EXPECT_EQ(editor->m_curRow, 1);
    EXPECT_EQ(Values(), (std::vector<std::string>{"p2", "2", "y", ""}));
}

TEST(EditorTicks, EachChangeOfATickIsReportedOnce) {
    CNotedEditor editor(nullptr);
    editor.m_header = {"a"};
    editor.m_cells.Resize(3, 1);
    ASSERT_TRUE(editor.Create(IDD_CSV_EDITOR, nullptr));
    // Drops whatever was reported while the window was being created, so that the counts below
    // cover the ticks alone.
    editor.changes.clear();
    editor.m_grid.SetCheck(2, TRUE);
    // The row is ticked already, so this second call changes nothing and must add no report.
    editor.m_grid.SetCheck(2, TRUE);
    ASSERT_EQ(editor.changes.size(), 1u);
    EXPECT_EQ(editor.changes[0].iItem, 2);
    EXPECT_EQ(editor.changes[0].uChanged, static_cast<UINT>(LVIF_STATE));
    // The report carries the state before and after: from image 1, empty, to image 2, ticked. Row
    // 2 thus counts as unticked, and not as without a box, before its first tick.
    EXPECT_EQ(editor.changes[0].uOldState, static_cast<UINT>(INDEXTOSTATEIMAGEMASK(1)));
    EXPECT_EQ(editor.changes[0].uNewState, static_cast<UINT>(INDEXTOSTATEIMAGEMASK(2)));
    editor.m_grid.SetCheck(2, FALSE);
    ASSERT_EQ(editor.changes.size(), 2u);
    EXPECT_EQ(editor.changes[1].uNewState, static_cast<UINT>(INDEXTOSTATEIMAGEMASK(1)));
}

// Clearing the selection of every row at once is reported with item -1; the current row stays.
TEST_F(EditorTest, ClearingEverySelectionAtOnceKeepsTheCurrentRow) {
    Select(grid, 1);
    Select(fields, 1);
    Deselect(grid, -1);
    EXPECT_EQ(::SendMessageA(grid, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), -1);
    // The grid has no selected item now, yet m_curRow is still 1 and the field 1, so "5" goes to
    // the cell that held "2".
    EXPECT_EQ(editor->m_grid.GetSelectedItem(), -1);
    Type("5");
    auto expected = kRows;
    expected[1][1] = "5";
    EXPECT_EQ(Cells(), expected);
    // Selecting again must load "3" from row 0 into the box and leave the "5" in row 1 alone.
    Select(grid, 0);
    EXPECT_EQ(editor->m_grid.GetSelectedItem(), 0);
    EXPECT_EQ(WindowText(edit), "3");
    EXPECT_EQ(Cells(), expected);
}

// A list of owner data may report a selection over a range of rows in one notification.
TEST_F(EditorTest, ARangeReportOfTheSelectionIsFollowed) {
    // Built by hand and sent to the dialog, as the list would send it. The list itself has
    // selected nothing, so the row 1 expected below can come only from the report.
    NMLVODSTATECHANGE change = {};
    change.hdr = {grid, IDC_GRID, LVN_ODSTATECHANGED};
    change.iFrom = 1;
    change.iTo = 1;
    change.uNewState = LVIS_SELECTED;
    ::SendMessageA(editor->m_hWnd, WM_NOTIFY, IDC_GRID, reinterpret_cast<LPARAM>(&change));
    EXPECT_EQ(editor->m_grid.GetSelectedItem(), 1);
    EXPECT_EQ(editor->m_curRow, 1);
    EXPECT_EQ(Values(), (std::vector<std::string>{"p2", "2", "y", ""}));
    // Now rows 0 to 1 lose the selection. The selected item becomes -1, while the current row
    // stays 1 as it does after any cleared selection.
    change.iFrom = 0;
    change.uNewState = 0;
    change.uOldState = LVIS_SELECTED;
    ::SendMessageA(editor->m_hWnd, WM_NOTIFY, IDC_GRID, reinterpret_cast<LPARAM>(&change));
    EXPECT_EQ(editor->m_grid.GetSelectedItem(), -1);
    EXPECT_EQ(editor->m_curRow, 1);
}

TEST_F(EditorTest, TextSetOnTheGridBecomesTheCell) {
    Select(grid, 0);
    LVITEMA text = {};
    // The column travels in the structure and the row in the message's first parameter, which is 0
    // here: the cell changed is the "3" of the first row.
    text.iSubItem = 1;
    text.pszText = const_cast<char*>("9");
    EXPECT_TRUE(::SendMessageA(grid, LVM_SETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&text)));
    auto expected = kRows;
    expected[0][1] = "9";
    EXPECT_EQ(Cells(), expected);
    EXPECT_EQ(GridTexts(), expected);
    // Row 0 is the current one, so the value column has to follow a change made through the grid.
    EXPECT_EQ(Values(), (std::vector<std::string>{"p1", "9", "x", ""}));
    // Column 3 is one past the last, so this text has no cell to go to and the table must stay as
    // it was.
    text.iSubItem = 3;
    ::SendMessageA(grid, LVM_SETITEMTEXTA, 1, reinterpret_cast<LPARAM>(&text));
    EXPECT_EQ(Cells(), expected);
}

// The grid asks for the cells it shows, so every row of a long table is there at once and reads the same.
TEST_F(EditorTest, ALongTableShowsEveryRow) {
    constexpr uint32_t kLongRows = 100000;
    // Built without Open so that the rows are written straight into the table. Only the grid and
    // the field list are fetched afterwards, as this test types nothing.
    editor = std::make_unique<CDlgCSVEditor>(nullptr);
    editor->m_header = {"time", "n"};
    editor->m_cells.Resize(kLongRows, 2);
    for (uint32_t r = 0; r < kLongRows; ++r) {
        std::string label = "t";
        label += std::to_string(r);
        editor->m_cells.SetAt(r, 0, label);
    }
    editor->m_cells.SetAt(kLongRows - 1, 1, "最後");
    ASSERT_TRUE(editor->Create(IDD_CSV_EDITOR, nullptr));
    editor->ShowWindow(SW_SHOWNORMAL);
    grid = ::GetDlgItem(editor->m_hWnd, IDC_GRID);
    fields = ::GetDlgItem(editor->m_hWnd, IDC_FIELD_LIST);
    ASSERT_EQ(ItemCount(grid), static_cast<int>(kLongRows));
    EXPECT_EQ(ItemText(grid, 0, 0), "t0");
    EXPECT_EQ(ItemText(grid, kLongRows - 1, 0), "t99999");
    EXPECT_EQ(ItemText(grid, kLongRows - 1, 1), "最後");
    // One past the last row, index 100000: the grid answers with an empty text instead of some
    // cell.
    EXPECT_EQ(ItemText(grid, kLongRows, 0), "");
    Select(grid, kLongRows - 1);
    EXPECT_EQ(Values(), (std::vector<std::string>{"t99999", "最後", ""}));
    SetTicked(grid, kLongRows - 1, true);
    EXPECT_NE(editor->m_grid.GetCheck(kLongRows - 1), 0);
    // The row above, 99998, shows that the tick was kept for the last row alone.
    EXPECT_EQ(editor->m_grid.GetCheck(kLongRows - 2), 0);
}

TEST_F(EditorTest, ShowsTheProgramIcon) {
    // LoadIcon hands out one shared handle for a resource, so the handles can be compared
    // directly; the icon must not be destroyed here.
    const HICON icon = ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(::SendMessageA(editor->m_hWnd, WM_GETICON, ICON_BIG, 0)), icon);
    EXPECT_EQ(reinterpret_cast<HICON>(::SendMessageA(editor->m_hWnd, WM_GETICON, ICON_SMALL, 0)), icon);
}

// A comma typed into the last worker's name would shift the columns of the file written: the user is
// told which cell and what to remove, before any file is asked for, and nothing is written.
TEST_F(EditorTest, ExportOfACellThatWouldReadBackChangedSaysWhichAndWritesNothing) {
    const std::string path = ExecutableFolder() + "\\editor_export.csv";
    const ScopedFile old(path, "old\r\n");
    Select(grid, 1);
    Select(fields, 0);
    // The selected row is 1 and the field 0, so the table now holds "p2,x", which would read back
    // from the file as two cells.
    Type("p2,x");
    FakeFileDialog fileDialog(path);
    MessageBoxCatcher catcher;
    ::SendMessageA(::GetDlgItem(editor->m_hWnd, IDC_EXPORT_CSV), BM_CLICK, 0, 0);
    ASSERT_EQ(catcher.boxes.size(), 1u);
    // The message counts rows from 1, so row index 1 appears as 2, and it names the column by its
    // heading.
    EXPECT_EQ(catcher.boxes[0].text, "2行目の「name」の値は保存できません。カンマ（,）を取り除いてください。");
    EXPECT_EQ(catcher.boxes[0].caption, "ui_tests");
    EXPECT_EQ(catcher.boxes[0].owner, editor->m_hWnd);
    // The dialog would have answered with a usable path; the empty list proves that the check
    // comes before the question.
    EXPECT_TRUE(fileDialog.calls.empty());
    EXPECT_EQ(ReadBytes(path), "old\r\n");
    // The refused text stays in the table and in the grid, so the user can correct it there.
    EXPECT_EQ(Cells(), (std::vector<std::vector<std::string>>{{"p1", "3", "x"}, {"p2,x", "2", "y"}}));
    EXPECT_EQ(ItemText(grid, 1, 0), "p2,x");
}

TEST_F(EditorTest, ExportOfAnUnclosedQuoteInAColumnNameNamesTheColumnLine) {
    // The second name begins with a quotation mark that is never closed. The rows are harmless, so
    // the refusal must come from the heading.
    Open({"name", "\"A"}, {{"p1", "3"}});
    FakeFileDialog fileDialog(ExecutableFolder() + "\\editor_export.csv");
    MessageBoxCatcher catcher;
    ::SendMessageA(::GetDlgItem(editor->m_hWnd, IDC_EXPORT_CSV), BM_CLICK, 0, 0);
    ASSERT_EQ(catcher.boxes.size(), 1u);
    // A heading has no row number, so the message speaks of the line of column names and quotes
    // the name itself.
    EXPECT_EQ(catcher.boxes[0].text,
              "列名の行の「\"A」は保存できません。ダブルクォーテーション（\"）を取り除いてください。");
    EXPECT_TRUE(fileDialog.calls.empty());
}

TEST(EditorLoad, MissingFileIsReportedWithoutOwnerAndLeavesTheTableEmpty) {
    CDlgCSVEditor editor(nullptr);
    const std::string path = ExecutableFolder() + "\\absent.csv";
    MessageBoxCatcher catcher;
    // Called before Create, so there is no editor window yet and the message box has no owner.
    EXPECT_FALSE(editor.LoadCsv(path.c_str()));
    ASSERT_EQ(catcher.boxes.size(), 1u);
    EXPECT_EQ(catcher.boxes[0].text, path + "が見つかりません。");
    EXPECT_EQ(catcher.boxes[0].caption, "ui_tests");
    EXPECT_EQ(catcher.boxes[0].owner, nullptr);
    EXPECT_TRUE(editor.m_header.empty());
    EXPECT_EQ(editor.m_cells.Rows(), 0u);
}

TEST(EditorLoad, AFileFillsNamesAndCells) {
    const ScopedFile file(ExecutableFolder() + "\\editor_load.csv", "name,A\r\np1,3\r\n");
    CDlgCSVEditor editor(nullptr);
    MessageBoxCatcher catcher;
    ASSERT_TRUE(editor.LoadCsv(file.Path().c_str()));
    EXPECT_TRUE(catcher.boxes.empty());
    EXPECT_EQ(editor.m_header, (std::vector<std::string>{"name", "A"}));
    std::string cell;
    // The first line of the file became the names, so table row 0 is the second line, and column 1
    // holds "3".
    ASSERT_TRUE(editor.m_cells.GetAt(0, 1, cell));
    EXPECT_EQ(cell, "3");
}

TEST(EditorLoad, AFolderIsUnreadableWithoutAMessage) {
    CDlgCSVEditor editor(nullptr);
    MessageBoxCatcher catcher;
    // The path exists but is a folder, so it is not reported as missing: the call fails and no box
    // appears.
    EXPECT_FALSE(editor.LoadCsv(ExecutableFolder().c_str()));
    EXPECT_TRUE(catcher.boxes.empty());
}

TEST(EditorClass, CarriesItsRuntimeClass) {
    CDlgCSVEditor editor(nullptr);
    const CRuntimeClass* info = editor.GetRuntimeClass();
    EXPECT_STREQ(info->m_lpszClassName, "CDlgCSVEditor");
    // Guards the next line, which follows the pointer to the base class.
    ASSERT_NE(info->m_pBaseClass, nullptr);
    EXPECT_STREQ(info->m_pBaseClass->m_lpszClassName, "CDialogEx");
}
