// Copy, paste, undo and redo in a table editor's grid, through the real clipboard and the keys a user
// presses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "test_support/text_tables.h"
#include "ui/dlg_csv_editor.h"
#include "ui/resource.h"
#include "ui/tests/ui_test_support.h"

namespace {

// The clipboard tests drive a live editor window filled from this small table: they select a grid
// row and a field, send keys or menu commands, then compare the cell matrix, the displayed text
// and the caught message boxes with literals. The selected row and the current field together are
// the corner where a paste starts. The menu test reads its menu from a timer callback, because an
// open menu runs its own message loop until it closes. The last tests leave the grid alone and
// check how a file's encoding fares through load and export.
const Names kHeader = {"作業者名", "レジ", "品出し"};
const Grid kRows = {{"佐藤", "4", "2"}, {"鈴木", "3", "0"}, {"高橋", "1", "4"}};

// The explicit byte count matters: "4" becomes the bytes 34 00, and a length taken from the first
// zero byte would stop there. No terminator is included.
std::string Utf16Bytes(const std::wstring& text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

class EditorClipboardTest : public ::testing::Test {
  protected:
    // The header and cells go in before Create, while the control handles can only be fetched
    // after it. The paste test calls this again for every case, so it must work repeatedly on one
    // fixture.
    void SetUp() override {
        editor = std::make_unique<CDlgCSVEditor>(nullptr);
        editor->m_header = kHeader;
        editor->m_cells = MatrixOf(static_cast<uint32_t>(kHeader.size()), kRows);
        ASSERT_TRUE(editor->Create(IDD_CSV_EDITOR, nullptr));
        editor->ShowWindow(SW_SHOWNORMAL);
        grid = ::GetDlgItem(editor->m_hWnd, IDC_GRID);
        fields = ::GetDlgItem(editor->m_hWnd, IDC_FIELD_LIST);
        edit = ::GetDlgItem(editor->m_hWnd, IDC_VALUE_EDIT);
    }

    // Reads the editor's own data, whereas GridRow reads what the list control displays; comparing
    // both catches a change that reached only one of them.
    Grid Cells() const { return GridOf(editor->m_cells); }
    std::vector<std::string> GridRow(int row) const {
        std::vector<std::string> texts;
        for (int c = 0; c < ColumnCount(grid); ++c)
            texts.push_back(ItemText(grid, row, c));
        return texts;
    }
    // Replaces the whole text, so Type("5") followed by Type("55") leaves 55, not 555.
    void Type(const char* text) { ::SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }

    // Declared before the editor, so it is destroyed after it.
    MessageBoxCatcher catcher;
    std::unique_ptr<CDlgCSVEditor> editor;
    HWND grid = nullptr;
    HWND fields = nullptr;
    HWND edit = nullptr;
};

struct PasteCase {
    const char* name;
    int row;    // selected before the paste
    int field;  // current field, -1 for none
    std::wstring clipboard;
    Grid after;
    std::vector<std::string> messages;
};

// A paste is clipped at the table's edges but refused as a whole for an unsupported character. In
// "over the edges", a 2 x 2 block starts at the last row and column: only 5 lands, and 6, 7 and 8
// are the three cells in the message. In the last case even the valid first row stays out, and the
// message counts rows and columns of the pasted block from 1.
const PasteCase kPasteCases[] = {
    {"a range in the middle",
     0,
     1,
     L"9\t8\r\n7\t6\r\n",
     {{"佐藤", "9", "8"}, {"鈴木", "7", "6"}, {"高橋", "1", "4"}},
     {}},
    {"over the edges",
     2,
     2,
     L"5\t6\r\n7\t8\r\n",
     {{"佐藤", "4", "2"}, {"鈴木", "3", "0"}, {"高橋", "1", "5"}},
     {"表の外にあたる3個のセルは貼り付けませんでした。"}},
    {"no current field starts at the first column",
     1,
     -1,
     L"\u5c71\u7530\t0\r\n",
     {{"佐藤", "4", "2"}, {"山田", "0", "0"}, {"高橋", "1", "4"}},
     {}},
    {"quoted tabs and line breaks",
     0,
     0,
     L"\"a\tb\"\t\"c\r\nd\"\r\n",
     {{"a\tb", "c\r\nd", "2"}, {"鈴木", "3", "0"}, {"高橋", "1", "4"}},
     {}},
    {"a character without a code page 932 form",
     0,
     0,
     L"ok\tx\r\n\u00e9t\u00e9\tz\r\n",
     kRows,
     {"貼り付ける内容の2行目・1列目に、シフトJIS（コードページ932）にない文字があるため、貼り付けませんでした。"}},
};

}  // namespace

TEST_F(EditorClipboardTest, CtrlVPastesFromTheSelectedRowAndTheCurrentField) {
    for (const PasteCase& c : kPasteCases) {
        // A new editor for each case restores the table and leaves no current field behind, which
        // the case with field -1 relies on.
        SetUp();
        catcher.boxes.clear();
        Select(grid, c.row);
        if (c.field >= 0)
            Select(fields, c.field);
        ASSERT_TRUE(PutClipboardUnicode(c.clipboard)) << c.name;
        PressCtrl(grid, 'V');
        EXPECT_EQ(Cells(), c.after) << c.name;
        EXPECT_EQ(GridRow(c.row), c.after[static_cast<size_t>(c.row)]) << c.name;
        EXPECT_EQ(catcher.Texts(), c.messages) << c.name;
        for (const CaughtBox& box : catcher.boxes)
            EXPECT_EQ(box.owner, editor->m_hWnd) << c.name;
        editor.reset();
    }
}

TEST_F(EditorClipboardTest, CtrlCCopiesTheSelectedRowsAsUnicodeAndCodePage932Text) {
    // The quotes make the copy wrap the cell in quotes and double the inner ones.
    editor->m_cells.SetAt(2, 2, "say \"x\"");
    Select(grid, 0);
    // Adds row 2 to the selection without clearing row 0, since the mask limits the change to that
    // item's selected bit. Row 1 between them must be missing from the copy.
    LVITEMA selected = {};
    selected.state = selected.stateMask = LVIS_SELECTED;
    ::SendMessageA(grid, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&selected));
    PressCtrl(grid, 'C');
    EXPECT_EQ(ClipboardBytes(CF_TEXT), "佐藤\t4\t2\r\n高橋\t1\t\"say \"\"x\"\"\"\r\n");
    EXPECT_EQ(ClipboardBytes(CF_UNICODETEXT),
              Utf16Bytes(L"\u4f50\u85e4\t4\t2\r\n\u9ad8\u6a4b\t1\t\"say \"\"x\"\"\"\r\n"));
}

TEST_F(EditorClipboardTest, CtrlASelectsEveryRowAndTheTableCommandCopiesTheNamesFirst) {
    PressCtrl(grid, 'A');
    EXPECT_EQ(::SendMessageA(grid, LVM_GETSELECTEDCOUNT, 0, 0), 3);
    PressCtrl(grid, 'C');
    EXPECT_EQ(ClipboardBytes(CF_TEXT), "佐藤\t4\t2\r\n鈴木\t3\t0\r\n高橋\t1\t4\r\n");
    editor->SendMessage(WM_COMMAND, IDM_GRID_COPY_TABLE, 0);
    EXPECT_EQ(ClipboardBytes(CF_TEXT), "作業者名\tレジ\t品出し\r\n佐藤\t4\t2\r\n鈴木\t3\t0\r\n高橋\t1\t4\r\n");
}

// What is copied pastes back as it was, even cells that hold tabs and line breaks.
TEST_F(EditorClipboardTest, ACopiedRowPastesBackUnchanged) {
    editor->m_cells.SetAt(0, 1, "a\tb");
    editor->m_cells.SetAt(0, 2, "c\r\nd");
    Select(grid, 0);
    PressCtrl(grid, 'C');
    Select(grid, 2);
    // A copy holds whole rows, so it must go back in at the first column; from field 1 the last
    // cell would fall off the edge.
    Select(fields, 0);
    PressCtrl(grid, 'V');
    EXPECT_EQ(Cells(), (Grid{{"佐藤", "a\tb", "c\r\nd"}, {"鈴木", "3", "0"}, {"佐藤", "a\tb", "c\r\nd"}}));
}

// Successive edits of one cell merge into one step, so the history holds three: 55 in row 1, then
// 6 beside it, then the four pasted cells.
TEST_F(EditorClipboardTest, UndoAndRedoGoStepByStepAndAPasteIsOneStep) {
    Select(grid, 1);
    Select(fields, 1);
    Type("5");
    Type("55");
    Select(fields, 2);
    Type("6");
    ASSERT_TRUE(PutClipboardUnicode(L"x\ty\r\nz\tw\r\n"));
    Select(grid, 0);
    Select(fields, 1);
    PressCtrl(grid, 'V');
    const Grid pasted = {{"佐藤", "x", "y"}, {"鈴木", "z", "w"}, {"高橋", "1", "4"}};
    ASSERT_EQ(Cells(), pasted);
    const Grid typed = {{"佐藤", "4", "2"}, {"鈴木", "55", "6"}, {"高橋", "1", "4"}};
    PressCtrl(grid, 'Z');
    EXPECT_EQ(Cells(), typed);
    EXPECT_EQ(GridRow(1), typed[1]);
    EXPECT_EQ(WindowText(edit), "4");  // the current cell, row 0's レジ, shows its value again
    EXPECT_EQ(ItemText(fields, 1, 1), "4");
    PressCtrl(grid, 'Z');
    EXPECT_EQ(Cells(), (Grid{{"佐藤", "4", "2"}, {"鈴木", "55", "0"}, {"高橋", "1", "4"}}));
    PressCtrl(grid, 'Z');
    EXPECT_EQ(Cells(), kRows);
    // With the history used up, a further undo changes nothing and keeps the three redo steps that
    // follow.
    PressCtrl(grid, 'Z');
    EXPECT_EQ(Cells(), kRows);
    PressCtrl(grid, 'Y');
    PressCtrl(grid, 'Y');
    EXPECT_EQ(Cells(), typed);
    PressCtrl(grid, 'Y');
    EXPECT_EQ(Cells(), pasted);
    EXPECT_EQ(WindowText(edit), "x");
    EXPECT_TRUE(catcher.boxes.empty());
}

namespace {

struct MenuItem {
    std::string text;
    bool enabled;
};

// Globals, because a timer callback receives no pointer to the test's own data.
std::vector<MenuItem> g_menu;
char g_choice = 0;

// Runs inside the menu's own loop: reads the open menu, then picks an item by its access key.
void CALLBACK ReadMenuAndChoose(HWND, UINT, UINT_PTR timer, DWORD) {
    // #32768 is the system's window class for menus. Until one is open the timer keeps ticking;
    // once found, the timer is stopped so that the items are read only once.
    const HWND window = ::FindWindowA("#32768", nullptr);
    if (!window)
        return;
    ::KillTimer(nullptr, timer);
    const auto menu = reinterpret_cast<HMENU>(::SendMessageA(window, MN_GETHMENU, 0, 0));
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
        const UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        g_menu.push_back({text, !(state & (MF_GRAYED | MF_DISABLED))});
    }
    ::PostMessageA(window, WM_CHAR, static_cast<WPARAM>(g_choice), 0);
}

}  // namespace

TEST_F(EditorClipboardTest, TheContextMenuOffersTheGridsCommandsByTheirUsualNames) {
    Select(grid, 1);
    Select(fields, 1);
    Type("7");
    // A right click on a cell of row 1: the list asks its parent for the menu.
    RECT cell = {};
    // On input this message takes the column in top and the wanted part in left; it then
    // overwrites both with the cell's rectangle.
    cell.top = 1;
    cell.left = LVIR_BOUNDS;
    ::SendMessageA(grid, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&cell));
    const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, ReadMenuAndChoose);
    // Setting these after SetTimer is in time, as the callback runs only when messages are
    // dispatched.
    g_menu.clear();
    g_choice = 'a';
    // The list follows the press until the release, which must therefore wait in the queue already.
    ::PostMessageA(grid, WM_RBUTTONUP, 0, at);
    ::SendMessageA(grid, WM_RBUTTONDOWN, MK_RBUTTON, at);
    PumpMessages();
    ::KillTimer(nullptr, timer);
    ASSERT_EQ(g_menu.size(), 8u);
    // Undo is enabled by the typed 7, and redo is not, as nothing has been undone. Paste depends
    // on what the clipboard holds at that moment.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"元に戻す(&U)\tCtrl+Z", true},
        {"やり直し(&R)\tCtrl+Y", false},
        {"", false},
        {"コピー(&C)\tCtrl+C", true},
        {"表全体をコピー(&T)", true},
        {"貼り付け(&P)\tCtrl+V", ::IsClipboardFormatAvailable(CF_TEXT) != 0},
        {"", false},
        {"すべて選択(&A)\tCtrl+A", true}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(g_menu[i].text, expected[i].first) << i;
        // Separators have empty text, and their enabled state is not compared.
        if (!expected[i].first.empty()) {
            EXPECT_EQ(g_menu[i].enabled, expected[i].second) << expected[i].first;
        }
    }
    EXPECT_EQ(::SendMessageA(grid, LVM_GETSELECTEDCOUNT, 0, 0), 3);

    ::SetTimer(nullptr, 0, 10, ReadMenuAndChoose);
    g_menu.clear();
    // The position -1 is how Windows reports a menu opened from the keyboard. Choosing undo takes
    // back the typed 7.
    g_choice = 'u';
    ::SendMessageA(editor->m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(grid), static_cast<LPARAM>(-1));
    EXPECT_EQ(Cells(), kRows);
}

namespace {

// 佐藤 and 表 in UTF-8, after the byte order mark; an edit in between, and CSV出力 writes the form again.
const std::string kUtf8Table = "\xEF\xBB\xBF\xE4\xBD\x90\xE8\x97\xA4,A\r\n\xE8\xA1\xA8,1\r\n";

}  // namespace

TEST(EditorUtf8, AUtf8TableExportsAsUtf8WithTheMarkAgain) {
    const ScopedFile file(ExecutableFolder() + "\\editor_utf8.csv", kUtf8Table);
    CDlgCSVEditor editor(nullptr);
    MessageBoxCatcher catcher;
    ASSERT_TRUE(editor.LoadCsv(file.Path().c_str()));
    // The names are held in code page 932 after loading, and the byte order mark is not part of
    // the first one.
    EXPECT_EQ(editor.m_header, (std::vector<std::string>{"佐藤", "A"}));
    ASSERT_TRUE(editor.Create(IDD_CSV_EDITOR, nullptr));
    const std::string path = ExecutableFolder() + "\\editor_utf8_export.csv";
    const ScopedFile cleanup(path, "");
    FakeFileDialog fileDialog(path);
    ::SendMessageA(::GetDlgItem(editor.m_hWnd, IDC_EXPORT_CSV), BM_CLICK, 0, 0);
    EXPECT_EQ(ReadBytes(path), kUtf8Table);
    EXPECT_EQ(catcher.Texts(), (std::vector<std::string>{"ファイルに保存しました"}));
}

TEST(EditorUtf8, ACodePage932TableStillExportsAsCodePage932) {
    // In code page 932 the second byte of 表 equals a backslash, so this also covers a character
    // that byte-wise handling could damage.
    const ScopedFile file(ExecutableFolder() + "\\editor_cp932.csv", "佐藤,A\r\n表,1\r\n");
    CDlgCSVEditor editor(nullptr);
    ASSERT_TRUE(editor.LoadCsv(file.Path().c_str()));
    ASSERT_TRUE(editor.Create(IDD_CSV_EDITOR, nullptr));
    const std::string path = ExecutableFolder() + "\\editor_cp932_export.csv";
    const ScopedFile cleanup(path, "");
    FakeFileDialog fileDialog(path);
    MessageBoxCatcher catcher;
    ::SendMessageA(::GetDlgItem(editor.m_hWnd, IDC_EXPORT_CSV), BM_CLICK, 0, 0);
    EXPECT_EQ(ReadBytes(path), "佐藤,A\r\n表,1\r\n");
}

TEST(EditorUtf8, ACharacterWithoutACodePage932FormIsRefusedAtLoadWithItsPlace) {
    const ScopedFile file(ExecutableFolder() + "\\editor_emoji.csv", "\xEF\xBB\xBFname,A\r\np1,\xF0\x9F\x98\x80\r\n");
    CDlgCSVEditor editor(nullptr);
    MessageBoxCatcher catcher;
    EXPECT_FALSE(editor.LoadCsv(file.Path().c_str()));
    ASSERT_EQ(catcher.boxes.size(), 1u);
    // The row number leaves out the header: p1 is on the file's second line but counts as row 1.
    EXPECT_EQ(catcher.boxes[0].text,
              file.Path() + "の1行目の2列目に、シフトJIS（コードページ932）にない文字があるため読み込めません。");
    // Loading happens before Create, so there is no editor window to own the box.
    EXPECT_EQ(catcher.boxes[0].owner, nullptr);
    EXPECT_TRUE(editor.m_header.empty());
}
