#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cell_colours.h"
#include "test_support/example_day.h"
#include "ui/tests/main_window_fixture.h"

namespace {

using example_day::kAptitude;
using example_day::kBreak;
using example_day::kTimeline;

LRESULT StageAnswer(const CDlgCSVEditor* editor, DWORD stage) {
    NMLVCUSTOMDRAW draw = {};
    draw.nmcd.hdr.hwndFrom = GridOf(editor);
    draw.nmcd.hdr.idFrom = IDC_GRID;
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.dwDrawStage = stage;
    return ::SendMessageA(editor->m_hWnd, WM_NOTIFY, IDC_GRID, reinterpret_cast<LPARAM>(&draw));
}

// The tip that the list would show for the cell under the pointer: the pointer is put on the cell's
// centre, and the list's query for its row is sent.
std::string TipAt(const CDlgCSVEditor* editor, int listId, int item, int subItem) {
    const HWND list = ::GetDlgItem(editor->m_hWnd, listId);
    RECT cell = {};
    cell.top = subItem;
    cell.left = LVIR_LABEL;
    ::SendMessageA(list, LVM_GETSUBITEMRECT, item, reinterpret_cast<LPARAM>(&cell));
    POINT centre = {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    ::ClientToScreen(list, &centre);
    ::SetCursorPos(centre.x, centre.y);
    char buffer[INFOTIPSIZE] = "stale";
    NMLVGETINFOTIPA tip = {};
    tip.hdr.hwndFrom = list;
    tip.hdr.idFrom = static_cast<UINT_PTR>(listId);
    tip.hdr.code = LVN_GETINFOTIPA;
    tip.pszText = buffer;
    tip.cchTextMax = INFOTIPSIZE;
    tip.iItem = item;
    ::SendMessageA(editor->m_hWnd, WM_NOTIFY, static_cast<WPARAM>(listId), reinterpret_cast<LPARAM>(&tip));
    return buffer;
}

constexpr LRESULT kEveryCell = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYSUBITEMDRAW | CDRF_NEWFONT;
const std::string kFullWidthThreeTip = "「３」は0として読まれます。数字は半角で入力してください。";

}  // namespace

// 9:00: p1 does A, p2 B, p3 is free; 10:00 is short, with p2 on break.
TEST_F(MainWindowTest, TheResultPaintsShortRowsBreaksAndTasksInTheirColours) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    Open();
    Output();
    const CDlgCSVEditor* const result = dialog->m_pResultEditor.get();
    ASSERT_NE(result, nullptr);
    // Every stage asks for the items and their cells and takes their colours.
    constexpr LRESULT kEveryCell = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYSUBITEMDRAW | CDRF_NEWFONT;
    EXPECT_EQ(StageAnswer(result, CDDS_PREPAINT), kEveryCell);
    EXPECT_EQ(StageAnswer(result, CDDS_ITEMPREPAINT), kEveryCell);
    const COLORREF plain = ::GetSysColor(COLOR_WINDOW);
    const std::vector<std::vector<COLORREF>> expected = {
        {plain, ColourOf(TaskColour(0)), ColourOf(TaskColour(1)), plain},
        {ColourOf(kShortColour), ColourOf(kShortColour), ColourOf(kBreakColour), ColourOf(kShortColour)},
    };
    std::vector<std::vector<COLORREF>> drawn(2);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 4; ++column) {
            LRESULT answer = 0;
            drawn[static_cast<size_t>(row)].push_back(DrawnBackground(result, row, column, &answer));
            EXPECT_EQ(answer, kEveryCell);
        }
    }
    EXPECT_EQ(drawn, expected);
    // The text is the same as without colours.
    EXPECT_EQ(GridRows(GridOf(result)), (Rows{{"9:00", "A", "B", ""}, {"10:00", "人数不足", "休憩", "人数不足"}}));
}

TEST_F(MainWindowTest, InputEditorsDrawAsTheListDoes) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    Open();
    for (const CDlgCSVEditor* editor : {dialog->InputEditor(&Day::aptitude), dialog->InputEditor(&Day::timeline),
                                        dialog->InputEditor(&Day::breaks)}) {
        EXPECT_EQ(StageAnswer(editor, CDDS_PREPAINT), CDRF_DODEFAULT);
        EXPECT_EQ(DrawnBackground(editor, 0, 1), CLR_NONE);
    }
}

// The breakdown's 10:00 row: the label in the warning colour, its one task (A) in A's colour.
TEST_F(MainWindowTest, TheBreakdownMarksItsSlotAndTaskAndFitsItsColumns) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    Open();
    Output();
    const CDlgCSVEditor* const breakdown = dialog->m_pShortageEditor.get();
    ASSERT_NE(breakdown, nullptr);
    EXPECT_EQ(DrawnBackground(breakdown, 0, 0), ColourOf(kShortColour));
    EXPECT_EQ(DrawnBackground(breakdown, 0, 1), ColourOf(TaskColour(0)));
    EXPECT_EQ(DrawnBackground(breakdown, 0, 7), ::GetSysColor(COLOR_WINDOW));
    // Each column shows its heading and its cells whole, so no cell needs a tip.
    for (int column = 0; column < 8; ++column) {
        EXPECT_EQ(TipAt(breakdown, IDC_GRID, 0, column), "") << column;
        EXPECT_LE(ColumnWidth(GridOf(breakdown), column), 560) << column;
    }
    RECT client = {};
    ::GetClientRect(GridOf(breakdown), &client);
    int total = 0;
    for (int column = 0; column < 8; ++column)
        total += ColumnWidth(GridOf(breakdown), column);
    EXPECT_LE(total, client.right - client.left);
}

// Result columns keep their narrow widths; a cut-off cell shows whole in the tip where the pointer rests.
TEST_F(MainWindowTest, ACutOffCellShowsWholeInItsTip) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    Open();
    Output();
    const CDlgCSVEditor* const result = dialog->m_pResultEditor.get();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(ColumnWidth(GridOf(result), 1), 20);
    EXPECT_EQ(TipAt(result, IDC_GRID, 1, 1), "人数不足");
    EXPECT_EQ(TipAt(result, IDC_GRID, 1, 2), "休憩");
    EXPECT_EQ(TipAt(result, IDC_GRID, 0, 0), "");
    // The field list's value column widens to the row's values, so none of them needs a tip.
    Select(GridOf(result), 1);
    EXPECT_EQ(ItemText(::GetDlgItem(result->m_hWnd, IDC_FIELD_LIST), 1, 1), "人数不足");
    EXPECT_EQ(TipAt(result, IDC_FIELD_LIST, 1, 1), "");
    EXPECT_EQ(TipAt(result, IDC_FIELD_LIST, 0, 0), "");
}

// A number cell that reads as 0 although it holds a digit, as each table shows it when loaded: the
// aptitude's full-width 3 and the timeline's digit after a unit are marked, the labels and the break
// table's cells are no numbers. The input editors' columns are narrow: every other cell's tip is its
// text, cut off in the grid, but for the rows' labels, whose column widens to show them whole.
TEST_F(MainWindowTest, LoadedNumberCellsThatReadAsZeroAreMarked) {
    WriteInputs("name,A,B\r\np1,３,0\r\np2,2,4\r\np3,1,2\r\n", "time,A,B\r\n９:00,1,1\r\n10:00,2,人2\r\n",
                "time,p1,p2,p3\r\n9:00,,,\r\n10:00,,３,\r\n");
    Open();
    struct Case {
        Table Day::*table;
        int row;
        int column;
        COLORREF background;
        std::string tip;
    };
    const COLORREF marked = ColourOf(kShortColour);
    const COLORREF plain = ::GetSysColor(COLOR_WINDOW);
    const Case cases[] = {
        {&Day::aptitude, 0, 1, marked, kFullWidthThreeTip},
        {&Day::aptitude, 0, 2, plain, "0"},
        {&Day::aptitude, 1, 1, CLR_NONE, "2"},
        {&Day::timeline, 0, 0, CLR_NONE, ""},
        {&Day::timeline, 1, 2, marked, "「人2」は0として読まれます。数字は半角で入力してください。"},
        {&Day::timeline, 1, 0, plain, ""},
        {&Day::breaks, 1, 2, CLR_NONE, "３"},
    };
    for (const Case& c : cases) {
        const CDlgCSVEditor* const editor = dialog->InputEditor(c.table);
        EXPECT_EQ(DrawnBackground(editor, c.row, c.column), c.background) << c.row << "," << c.column;
        EXPECT_EQ(TipAt(editor, IDC_GRID, c.row, c.column), c.tip) << c.row << "," << c.column;
    }
    EXPECT_EQ(StageAnswer(dialog->InputEditor(&Day::aptitude), CDDS_PREPAINT), kEveryCell);
    EXPECT_EQ(StageAnswer(dialog->InputEditor(&Day::timeline), CDDS_PREPAINT), kEveryCell);
    EXPECT_EQ(StageAnswer(dialog->InputEditor(&Day::breaks), CDDS_PREPAINT), CDRF_DODEFAULT);
}

// A full-width 3 typed, or pasted, into the timeline's 10:00 B (a 0 before) is marked in the grid and
// in the field list, with its tip; a half-width 3 over it takes the mark away and leaves the list's own
// tip. The plan reads the cell
// as 0 either way: the output and its message are those of the table before.
TEST_F(MainWindowTest, AFullWidthDigitTypedOrPastedIntoTheTimelineIsMarked) {
    struct Way {
        const char* name;
        void (*enter)(const CDlgCSVEditor* editor);
    };
    const Way ways[] = {
        {"typed", [](const CDlgCSVEditor* editor) { TypeIntoCell(editor, 1, 2, "３"); }},
        {"pasted",
         [](const CDlgCSVEditor* editor) {
             Select(GridOf(editor), 1);
             Select(::GetDlgItem(editor->m_hWnd, IDC_FIELD_LIST), 2);
             ASSERT_TRUE(PutClipboardUnicode(L"\uff13"));
             PressCtrl(GridOf(editor), 'V');
         }},
    };
    for (const Way& way : ways) {
        WriteInputs(kAptitude, kTimeline, kBreak);
        Open();
        Output();
        const Rows before = GridRows(GridOf(dialog->m_pResultEditor.get()));
        const CDlgCSVEditor* const timeline = dialog->InputEditor(&Day::timeline);
        EXPECT_EQ(StageAnswer(timeline, CDDS_PREPAINT), CDRF_DODEFAULT) << way.name;
        way.enter(timeline);
        ASSERT_EQ(ItemText(GridOf(timeline), 1, 2), "３") << way.name;
        EXPECT_EQ(StageAnswer(timeline, CDDS_PREPAINT), kEveryCell) << way.name;
        EXPECT_EQ(DrawnBackground(timeline, 1, 2), ColourOf(kShortColour)) << way.name;
        EXPECT_EQ(DrawnBackground(timeline, 1, 1), ::GetSysColor(COLOR_WINDOW)) << way.name;
        EXPECT_EQ(DrawnBackground(timeline, 0, 2), CLR_NONE) << way.name;
        EXPECT_EQ(TipAt(timeline, IDC_GRID, 1, 2), kFullWidthThreeTip) << way.name;
        EXPECT_EQ(ListBackground(timeline, IDC_FIELD_LIST, 2, 1, nullptr), ColourOf(kShortColour)) << way.name;
        EXPECT_EQ(ListBackground(timeline, IDC_FIELD_LIST, 1, 1, nullptr), ::GetSysColor(COLOR_WINDOW)) << way.name;
        EXPECT_EQ(TipAt(timeline, IDC_FIELD_LIST, 2, 1), kFullWidthThreeTip) << way.name;
        catcher.boxes.clear();
        Output();
        EXPECT_EQ(catcher.Texts(), (std::vector<std::string>{"完了しました。"})) << way.name;
        EXPECT_EQ(GridRows(GridOf(dialog->m_pResultEditor.get())), before) << way.name;
        TypeIntoCell(timeline, 1, 2, "3");
        EXPECT_EQ(StageAnswer(timeline, CDDS_PREPAINT), CDRF_DODEFAULT) << way.name;
        EXPECT_EQ(DrawnBackground(timeline, 1, 2), CLR_NONE) << way.name;
        EXPECT_EQ(TipAt(timeline, IDC_GRID, 1, 2), "3") << way.name;
        TearDown();
        files.clear();
    }
}
