// The editor's grid keeps its ticks itself, so it must answer the mouse and the keyboard as the
// control's own check-box list does. Each case sends the same input to the grid and to such a list,
// made here with the same styles, and compares ticks, selection and focus after every step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "test_support/text_tables.h"
#include "ui/dlg_csv_editor.h"
#include "ui/resource.h"
#include "ui/tests/noted_editor.h"
#include "ui/tests/ui_test_support.h"

namespace {

// Row numbers in the cases must stay below this; the highest in use is 6. The `finally` strings
// also hold one character per row in each half, so another count means writing them anew.
constexpr int kRows = 8;
constexpr int kColumns = 3;
// A control's id comes back as the wParam of its WM_NOTIFY, which is how ReferenceParentProc knows
// the list's notifications.
constexpr int kReferenceId = 2001;

// The tick is a state image index in bits 12 to 15 of the item state: 1 unticked, 2 ticked. A tick
// turns 0x1000 into 0x2000, whose XOR is 0x3000 and counts; a change of selection or focus alone
// leaves those bits equal and does not. A row's first image, 0 to 1, counts too.
bool TickChanged(LPARAM lParam) {
    const auto& change = *reinterpret_cast<const NMLISTVIEW*>(lParam);
    return (change.uChanged & LVIF_STATE) && ((change.uNewState ^ change.uOldState) & LVIS_STATEIMAGEMASK);
}

// The parent of the reference list counts its tick changes the same way.
int g_referenceTickChanges = 0;

// A window procedure gets no pointer to the fixture, so the count lives in a global. Counted
// notifications still go on to the default procedure, which answers 0 and so lets the list carry
// on with its own handling.
LRESULT CALLBACK ReferenceParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && wParam == kReferenceId &&
        reinterpret_cast<const NMHDR*>(lParam)->code == LVN_ITEMCHANGED && TickChanged(lParam))
        ++g_referenceTickChanges;
    return ::DefWindowProcA(window, message, wParam, lParam);
}

const char* ReferenceParentClass() {
    // The fixture builds a parent window for each case, but a class name can be registered just
    // once in a process: a second RegisterClassA would fail and return 0. The static keeps the
    // result of the first call.
    static const ATOM atom = [] {
        WNDCLASSA info = {};
        info.lpfnWndProc = ReferenceParentProc;
        info.hInstance = ::GetModuleHandleA(nullptr);
        info.lpszClassName = "KolvaneReferenceParent";
        return ::RegisterClassA(&info);
    }();
    return atom ? "KolvaneReferenceParent" : nullptr;
}

// The order matters: Describe uses these values as indexes into kAt.
enum class At { kCell, kLabel, kBox };

// One action of the user. Clicks use `at` and `row`, keys use `key`, and `keys` holds the
// modifiers for either.
struct Input {
    enum Kind { kClick, kDoubleClick, kKey } kind;
    At at = At::kCell;
    int row = 0;
    WPARAM keys = 0;  // MK_SHIFT, MK_CONTROL held with the click or the key
    UINT key = 0;
};

Input Click(At at, int row, WPARAM keys = 0) {
    return {Input::kClick, at, row, keys, 0};
}
Input DoubleClick(At at, int row) {
    return {Input::kDoubleClick, at, row, 0, 0};
}
// The cell and row 0 are fillers: Send works out their point before it looks at the kind, and the
// key branch ignores it.
Input Key(UINT key, WPARAM keys = 0) {
    return {Input::kKey, At::kCell, 0, keys, key};
}

// Centres of a row's parts, from the list's own rectangles. The check box is the state image left of
// the icon rectangle.
POINT PointOf(HWND list, At at, int row) {
    // These messages read their request from the rectangle they fill: `left` names the part wanted
    // and is then overwritten by the answer.
    RECT bounds = {};
    bounds.left = LVIR_BOUNDS;
    ::SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds));
    const int y = (bounds.top + bounds.bottom) / 2;
    RECT part = {};
    switch (at) {
        case At::kCell:
            // For a subitem the request also needs `top`, the column's index. Column 1 is used
            // because the bounds of column 0 would be those of the whole row.
            part.top = 1;
            part.left = LVIR_BOUNDS;
            ::SendMessageA(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&part));
            return {(part.left + part.right) / 2, y};
        case At::kLabel:
            part.left = LVIR_LABEL;
            ::SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&part));
            return {(part.left + part.right) / 2, y};
        case At::kBox:
            part.left = LVIR_ICON;
            ::SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&part));
            // The box has no rectangle of its own, so its centre is taken halfway between the
            // row's left edge and the icon's. With a row from 0 and an icon from 20, x is 10.
            return {(bounds.left + part.left) / 2, y};
    }
    return {};
}

// Sent, not posted: the call returns once the list has handled the message, so the parts of a
// click arrive in order. The point is in the list's client coordinates.
void SendMouse(HWND list, UINT message, WPARAM keys, POINT point) {
    ::SendMessageA(list, message, keys, MAKELPARAM(point.x, point.y));
}

// What a user's action sends: a double click is a click, then a second press that comes as a double
// click; a key comes with its character where it has one, as TranslateMessage makes it.
void Send(HWND list, const Input& input) {
    const POINT point = PointOf(list, input.at, input.row);
    switch (input.kind) {
        case Input::kDoubleClick:
        // Both kinds begin with the same press and release; the double click then adds its second
        // press below.
        case Input::kClick:
            SendMouse(list, WM_LBUTTONDOWN, MK_LBUTTON | input.keys, point);
            SendMouse(list, WM_LBUTTONUP, input.keys, point);
            if (input.kind == Input::kDoubleClick) {
                SendMouse(list, WM_LBUTTONDBLCLK, MK_LBUTTON | input.keys, point);
                SendMouse(list, WM_LBUTTONUP, input.keys, point);
            }
            break;
        case Input::kKey: {
            // Mouse messages carry Shift and Ctrl in wParam, but key messages have no place for
            // them, so they are set up apart. `held` lives to the end of this block and so spans
            // the key down, the character and the key up. Shift wins if both bits are given.
            const KeysHeld held = input.keys & MK_SHIFT     ? KeysHeld({VK_SHIFT, VK_LSHIFT})
                                  : input.keys & MK_CONTROL ? KeysHeld({VK_CONTROL, VK_LCONTROL})
                                                            : KeysHeld({});
            // The scan code belongs in bits 16 to 23 of lParam, above a repeat count of 1. Space
            // has scan code 0x39, so its key down carries 0x00390001; the key up adds bits 30 and
            // 31 and carries 0xC0390001.
            const UINT scan = ::MapVirtualKeyA(input.key, MAPVK_VK_TO_VSC);
            ::SendMessageA(list, WM_KEYDOWN, input.key, static_cast<LPARAM>(1 | (scan << 16)));
            // These messages bypass a message loop, so nothing translates them into characters. Of
            // the keys in the cases, Space alone has a character; arrows, Home, End and the page
            // keys have none.
            if (input.key == VK_SPACE)
                ::SendMessageA(list, WM_CHAR, ' ', static_cast<LPARAM>(1 | (scan << 16)));
            ::SendMessageA(list, WM_KEYUP, input.key, static_cast<LPARAM>(1 | (scan << 16) | 0xC0000000u));
            break;
        }
    }
    // Handles what the input left in the queue, so that the caller compares settled states.
    PumpMessages();
}

// Per row: 'x' ticked or '.' not; then per row 's' selected or '.'; then the focused row.
std::string StateOf(HWND list) {
    // With rows 1, 3 and 4 ticked and nothing selected or focused, the result is ".x.xx...
    // ........ focus -1".
    std::string ticks;
    std::string selected;
    for (int row = 0; row < ItemCount(list); ++row) {
        ticks += IsTicked(list, row) ? 'x' : '.';
        const auto state = ::SendMessageA(list, LVM_GETITEMSTATE, row, LVIS_SELECTED);
        selected += (state & LVIS_SELECTED) ? 's' : '.';
    }
    // A start of -1 makes the search include row 0; the answer is -1 when no row has the focus.
    const auto focused = ::SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED);
    return ticks + " " + selected + " focus " + std::to_string(focused);
}

// Builds the trail of steps for failure messages: Click(At::kCell, 4, MK_SHIFT) gives "shift+click
// cell of row 4" and Key(VK_SPACE) gives "key 32".
std::string Describe(const Input& input) {
    static const char* const kAt[] = {"cell", "label", "box"};
    switch (input.kind) {
        case Input::kClick:
            return std::string(input.keys & MK_SHIFT     ? "shift+"
                               : input.keys & MK_CONTROL ? "ctrl+"
                                                         : "") +
                   "click " + kAt[static_cast<int>(input.at)] + " of row " + std::to_string(input.row);
        case Input::kDoubleClick:
            return std::string("double click ") + kAt[static_cast<int>(input.at)] + " of row " +
                   std::to_string(input.row);
        case Input::kKey:
            return std::string(input.keys & MK_SHIFT     ? "shift+"
                               : input.keys & MK_CONTROL ? "ctrl+"
                                                         : "") +
                   "key " + std::to_string(input.key);
    }
    return {};
}

// The inputs of a case run one after another on the same pair of lists, each starting from the
// state the last one left. `name` also becomes the test's name, so names must still differ once
// their punctuation is replaced.
struct InputCase {
    const char* name;
    std::vector<Input> inputs;
    // What the control's own list shows at the end, where the case pins down how it behaves.
    const char* finally = nullptr;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it the
// struct would appear as raw bytes.
void PrintTo(const InputCase& input, std::ostream* out) {
    *out << input.name;
}

// Rows 1, 3 and 4 start ticked.
const std::vector<int> kTickedRows = {1, 3, 4};

// The last case, traced from ticks on 1, 3 and 4: Shift+Down twice brings the focus from 1 to 3,
// and Space unticks 3. Shift+End goes to 7, Ctrl+Up moves the focus alone to 6, and Ctrl+Space
// ticks 6. Shift+Home then goes to 0 and Space ticks it, leaving 0, 1, 4 and 6 ticked and row 0
// selected.
const InputCase kInputCases[] = {
    {"cells of unticked and ticked rows", {Click(At::kCell, 0), Click(At::kCell, 1), Click(At::kCell, 1)}},
    {"labels", {Click(At::kLabel, 2), Click(At::kLabel, 3)}},
    {"boxes", {Click(At::kBox, 2), Click(At::kBox, 3), Click(At::kBox, 2)}},
    {"box of the selected row", {Click(At::kCell, 5), Click(At::kBox, 5)}},
    {"double clicks",
     {DoubleClick(At::kCell, 0), DoubleClick(At::kCell, 4), DoubleClick(At::kLabel, 1), DoubleClick(At::kBox, 6),
      DoubleClick(At::kBox, 3)}},
    {"shift and ctrl ranges",
     {Click(At::kCell, 1), Click(At::kCell, 4, MK_SHIFT), Click(At::kCell, 6, MK_CONTROL),
      Click(At::kLabel, 2, MK_CONTROL), Click(At::kCell, 0, MK_SHIFT)}},
    {"boxes with shift and ctrl", {Click(At::kCell, 2), Click(At::kBox, 5, MK_SHIFT), Click(At::kBox, 0, MK_CONTROL)}},
    {"space on one row", {Click(At::kCell, 2), Key(VK_SPACE), Key(VK_SPACE), Click(At::kCell, 3), Key(VK_SPACE)}},
    {"space on several rows",
     {Click(At::kCell, 0), Click(At::kCell, 3, MK_SHIFT), Key(VK_SPACE), Click(At::kCell, 5, MK_CONTROL),
      Click(At::kCell, 6, MK_CONTROL), Key(VK_SPACE)},
     // Space ticks only the focused row, and the selection shrinks to it.
     ".x..x.x. ......s. focus 6"},
    {"space without a click first", {Key(VK_SPACE), Key(VK_DOWN), Key(VK_SPACE)}},
    {"arrows, home, end, pages",
     {Click(At::kCell, 2), Key(VK_DOWN), Key(VK_DOWN), Key(VK_UP), Key(VK_END), Key(VK_HOME), Key(VK_NEXT),
      Key(VK_PRIOR), Key(VK_SPACE)}},
    {"keys with shift and ctrl",
     {Click(At::kCell, 1), Key(VK_DOWN, MK_SHIFT), Key(VK_DOWN, MK_SHIFT), Key(VK_SPACE), Key(VK_END, MK_SHIFT),
      Key(VK_UP, MK_CONTROL), Key(VK_SPACE, MK_CONTROL), Key(VK_HOME, MK_SHIFT), Key(VK_SPACE)},
     "xx..x.x. s....... focus 0"},
};

class GridInputTest : public ::testing::TestWithParam<InputCase> {
  protected:
    void SetUp() override {
        Grid rows;
        // Row 0 is {"a", "0", ""} and row 5 is {"f", "0", "x"}. The letter is different in each
        // row, so a field list showing the wrong row cannot match by chance.
        for (int r = 0; r < kRows; ++r)
            rows.push_back({std::string(1, static_cast<char>('a' + r)), std::to_string(r % 5), r % 2 ? "x" : ""});
        editor = std::make_unique<CNotedEditor>(nullptr);
        editor->m_header = {"name", "A", "B"};
        editor->m_cells = MatrixOf(kColumns, rows);
        // A failed assertion leaves SetUp at once and GoogleTest skips the test body, but TearDown
        // still runs, with the handles at their null defaults.
        ASSERT_TRUE(editor->Create(IDD_CSV_EDITOR, nullptr));
        editor->ShowWindow(SW_SHOWNORMAL);
        grid = ::GetDlgItem(editor->m_hWnd, IDC_GRID);
        fields = ::GetDlgItem(editor->m_hWnd, IDC_FIELD_LIST);
        MakeReference(rows);
        for (const int row : kTickedRows) {
            SetTicked(grid, row, true);
            SetTicked(reference, row, true);
        }
        PumpMessages();
        // Filling and ticking the lists has already raised tick changes, not necessarily as many
        // in both. Both counts restart here, after the queue is emptied, so that they cover the
        // case's inputs alone.
        editor->changes.clear();
        g_referenceTickChanges = 0;
    }

    // Destroying the parent also destroys the reference list, its child.
    void TearDown() override {
        if (referenceParent)
            ::DestroyWindow(referenceParent);
    }

    // The same styles as the grid, without owner data, and the same size and font, so that a page
    // holds as many rows.
    void MakeReference(Grid rows) {
        RECT size = {};
        ::GetWindowRect(grid, &size);
        referenceParent = ::CreateWindowA(ReferenceParentClass(), "reference", WS_POPUP | WS_VISIBLE, 600, 0, 800, 600,
                                          nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        // An owner-data list leaves its rows' contents to its owner; without the style this list
        // stores its items and ticks itself, which is what makes it the reference. WS_CHILD comes
        // over with the grid's style, so the menu argument below is read as a control id.
        const DWORD style = static_cast<DWORD>(::GetWindowLongA(grid, GWL_STYLE)) & ~static_cast<DWORD>(LVS_OWNERDATA);
        reference = ::CreateWindowExA(0, WC_LISTVIEWA, "", style, 0, 0, size.right - size.left, size.bottom - size.top,
                                      referenceParent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kReferenceId)),
                                      ::GetModuleHandleA(nullptr), nullptr);
        ::SendMessageA(reference, WM_SETFONT, ::SendMessageA(grid, WM_GETFONT, 0, 0), FALSE);
        ::SendMessageA(reference, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                       ::SendMessageA(grid, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
        // Both lists get three times the grid's current width, so a column of 60 becomes 180 in
        // each. The width is read before the grid itself is changed, and equal widths put the
        // parts of a row at the same points.
        for (int c = 0; c < kColumns; ++c) {
            LVCOLUMNA column = {};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            std::string heading = ColumnHeading(grid, c);
            column.pszText = heading.data();
            column.cx = ColumnWidth(grid, c) * 3;
            ::SendMessageA(reference, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&column));
            ::SendMessageA(grid, LVM_SETCOLUMNWIDTH, c, column.cx);
        }
        for (int r = 0; r < kRows; ++r) {
            // LVM_INSERTITEMA takes the text of column 0 alone; the other columns can be set once
            // the row exists. The structures want writable text, which is why `rows` is a copy.
            LVITEMA item = {};
            item.mask = LVIF_TEXT;
            item.iItem = r;
            item.pszText = rows[static_cast<size_t>(r)][0].data();
            ::SendMessageA(reference, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
            for (int c = 1; c < kColumns; ++c) {
                LVITEMA cell = {};
                cell.iSubItem = c;
                cell.pszText = rows[static_cast<size_t>(r)][static_cast<size_t>(c)].data();
                ::SendMessageA(reference, LVM_SETITEMTEXTA, r, reinterpret_cast<LPARAM>(&cell));
            }
        }
    }

    // The field list shows the first selected row, as after a click.
    void ExpectFieldListFollowsTheSelection(const std::string& step) {
        const auto first = ::SendMessageA(grid, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
        // With nothing selected there is no row to compare, so the step passes unchecked here.
        if (first < 0)
            return;
        EXPECT_EQ(editor->m_curRow, first) << step;
        // The field list is the row turned on its side: its row c holds, in column 1, the text of
        // the grid's column c.
        for (int c = 0; c < kColumns; ++c)
            EXPECT_EQ(ItemText(fields, c, 1), ItemText(grid, static_cast<int>(first), c)) << step;
    }

    // The fixture owns the editor and the reference parent; `grid`, `fields` and `reference` are
    // child windows that go with them.
    std::unique_ptr<CNotedEditor> editor;
    HWND grid = nullptr;
    HWND fields = nullptr;
    HWND referenceParent = nullptr;
    HWND reference = nullptr;
};

}  // namespace

TEST_P(GridInputTest, TheGridAnswersAsTheControlsOwnCheckBoxList) {
    std::string steps;
    for (const Input& input : GetParam().inputs) {
        steps += (steps.empty() ? "" : ", ") + Describe(input);
        Send(reference, input);
        Send(grid, input);
        // An assertion, since later steps build on this state and would only repeat the same
        // difference.
        ASSERT_EQ(StateOf(grid), StateOf(reference)) << "after " << steps;
        // Both counts run from the start of the case, not from the last step. They catch a tick
        // that is set and taken back, or reported twice, where the final ticks agree.
        const auto tickChanges = std::count_if(editor->changes.begin(), editor->changes.end(), [](NMLISTVIEW& change) {
            return TickChanged(reinterpret_cast<LPARAM>(&change));
        });
        EXPECT_EQ(tickChanges, g_referenceTickChanges) << "after " << steps;
        ExpectFieldListFollowsTheSelection("after " + steps);
    }
    // The grid has just matched the reference, so this pins the behaviour of both.
    if (GetParam().finally) {
        EXPECT_EQ(StateOf(reference), GetParam().finally);
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs,
                         GridInputTest,
                         ::testing::ValuesIn(kInputCases),
                         [](const ::testing::TestParamInfo<InputCase>& info) {
                             // Test names may hold only letters, digits and underscores: "arrows,
                             // home, end, pages" becomes "arrows__home__end__pages". The cast
                             // matters because isalnum is undefined for negative char values.
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// The hit test reports every point of a full-row-select row as on the item, which contains the box's
// bit: only the box itself hits as the state image alone.
TEST_F(GridInputTest, AHitTestOnACellIncludesTheBoxBit) {
    // Runs without a parameter, so neither it nor SetUp may call GetParam. LVHT_ONITEM is 0xE, the
    // icon, label and state image bits together, and so contains the box's 0x8: code that looks
    // for a click on the box has to compare the flags for equality, not mask them.
    struct {
        At at;
        UINT flags;
    } const kHits[] = {{At::kCell, LVHT_ONITEM}, {At::kLabel, LVHT_ONITEMLABEL}, {At::kBox, LVHT_ONITEMSTATEICON}};
    for (const HWND list : {reference, grid}) {
        for (const auto& hit : kHits) {
            LVHITTESTINFO info = {};
            info.pt = PointOf(list, hit.at, 2);
            EXPECT_EQ(::SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), 2);
            EXPECT_EQ(info.flags, hit.flags) << "part " << static_cast<int>(hit.at);
        }
    }
}
