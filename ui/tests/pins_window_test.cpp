// Pins in the window program: fixed.csv read at each output run, the result window's menu on a cell
// with its exact figures, a choice that plans again in the same window and writes fixed.csv, and a
// file that cannot be used left as it is.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/cell_codes.h"
#include "test_support/example_day.h"
#include "test_support/temp_folder.h"
#include "ui/framework/handles.h"
#include "ui/painting.h"
#include "ui/table_painter.h"
#include "ui/tests/main_window_fixture.h"

namespace {

using example_day::kAptitude;
using example_day::kBreak;
using example_day::kTimeline;

constexpr char kDone[] = "完了しました。";

// The pins file beside the program is the test's: none before, none after, whatever the program wrote.
class PinsWindowTest : public MainWindowTest {
  protected:
    void SetUp() override { std::filesystem::remove(PinsFile()); }
    void TearDown() override {
        MainWindowTest::TearDown();
        std::filesystem::remove(PinsFile());
    }
    static std::string PinsFile() { return InputPath("fixed.csv"); }
    static void WritePins(const std::string& bytes) { ASSERT_TRUE(WriteBytes(PinsFile(), bytes)); }

    static bool WriteBytes(const std::string& path, const std::string& bytes) {
        FILE* file = std::fopen(path.c_str(), "wb");
        if (!file)
            return false;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        return std::fclose(file) == 0 && written;
    }

    HWND ResultGrid() const { return GridOf(dialog->m_pResultEditor.get()); }

    std::vector<std::string> MenuTexts(uint32_t row, uint32_t column) const {
        std::vector<std::string> texts;
        for (const CellMenuEntry& entry : dialog->CellMenu(row, column))
            texts.push_back(entry.enabled || entry.text.empty() ? entry.text : "(" + entry.text + ")");
        return texts;
    }

    // Chooses the entry of the cell's menu that reads `text`; false when there is none.
    bool Choose(uint32_t row, uint32_t column, const std::string& text) const {
        const std::vector<CellMenuEntry> entries = dialog->CellMenu(row, column);
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].text == text && entries[i].enabled) {
                dialog->OnCellMenuChoice(row, column, i);
                return true;
            }
        }
        return false;
    }
};

// The example's 9:00: p1 does A and p2 B (total 7). On p1's cell: A as now; kept free; and for A, p1
// as now, p3 (A at 1 beside p2 on B: 5) and p2 (A at 2 beside p3 on B: 4).
TEST_F(PinsWindowTest, TheMenuOnACellGivesEachChoiceWithItsExactFigure) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    Open();
    Output();
    EXPECT_EQ(MenuTexts(0, 1),
              (std::vector<std::string>{"A（±0）", "", "空きに固定", "(固定を外す)", "(すべての固定を外す)", "",
                                        "(この作業の候補：A)", "p1（±0）", "p3（合計 −2）", "p2（合計 −3）"}));
    // p2 at 9:00 can take A or B; B stays the best, A costs 3 (p1 gives A up, p3 takes B at 2).
    EXPECT_EQ(MenuTexts(0, 2)[0], "A（合計 −3）");
    EXPECT_EQ(MenuTexts(0, 2)[1], "B（±0）");
    // p2 is away at 10:00: nothing to pin; the label column has no menu.
    EXPECT_EQ(MenuTexts(1, 2), (std::vector<std::string>{"(休憩表でふさがっています)", "(すべての固定を外す)"}));
    EXPECT_TRUE(MenuTexts(0, 0).empty());
    // 10:00 is short: p1 on A leaves it short.
    EXPECT_EQ(MenuTexts(1, 1)[0], "A（人数不足のまま）");
}

// A choice plans the day again in the same window, with its rows, selection and place, marks the pinned
// cell, writes fixed.csv in the break table's layout, and the next output run reads it back.
TEST_F(PinsWindowTest, AChoicePlansAgainInTheSameWindowAndLasts) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    Open();
    Output();
    const CDlgCSVEditor* const result = dialog->m_pResultEditor.get();
    Select(ResultGrid(), 1);
    RECT before = {};
    ::GetWindowRect(result->m_hWnd, &before);
    catcher.boxes.clear();
    ASSERT_TRUE(Choose(0, 1, "空きに固定"));
    EXPECT_TRUE(catcher.boxes.empty());
    EXPECT_EQ(dialog->m_pResultEditor.get(), result);
    // p3 is not able for A (level 1), so p2 takes it and p3 takes B: total 4.
    EXPECT_EQ(GridRows(ResultGrid()), (Rows{{"9:00", "", "A", "B"}, {"10:00", "人数不足", "休憩", "人数不足"}}));
    EXPECT_EQ(::SendMessageA(ResultGrid(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
    RECT after = {};
    ::GetWindowRect(result->m_hWnd, &after);
    EXPECT_TRUE(::EqualRect(&before, &after));
    EXPECT_TRUE(result->Marked(0, 1));
    EXPECT_FALSE(result->Marked(0, 3));
    // The pinned cell asks to be drawn over once the list has drawn it; the others do not.
    LRESULT marked = 0, plain = 0;
    DrawnBackground(result, 0, 1, &marked);
    DrawnBackground(result, 0, 3, &plain);
    EXPECT_NE(marked & CDRF_NOTIFYPOSTPAINT, 0);
    EXPECT_EQ(plain & CDRF_NOTIFYPOSTPAINT, 0);
    EXPECT_EQ(ReadBytes(PinsFile()), "time,p1,p2,p3\r\n9:00,空き,,\r\n10:00,,,\r\n");
    // The menu now offers to take the pin away, and the figures count from the new plan.
    EXPECT_EQ(MenuTexts(0, 1)[0], "A（合計 +3）");
    EXPECT_EQ(MenuTexts(0, 1)[2], "(空きに固定)");
    EXPECT_EQ(MenuTexts(0, 1)[3], "固定を外す");
    // Another output run reads the pins back.
    Output();
    EXPECT_EQ(GridRows(ResultGrid()), (Rows{{"9:00", "", "A", "B"}, {"10:00", "人数不足", "休憩", "人数不足"}}));
    // A candidate takes the cell's task: p3 pinned to A, whatever its level, leaves B to p2 (total 5).
    ASSERT_TRUE(Choose(0, 2, "p3（合計 +1）"));
    EXPECT_EQ(GridRows(ResultGrid()), (Rows{{"9:00", "", "B", "A"}, {"10:00", "人数不足", "休憩", "人数不足"}}));
    EXPECT_EQ(ReadBytes(PinsFile()), "time,p1,p2,p3\r\n9:00,空き,,A\r\n10:00,,,\r\n");
    ASSERT_TRUE(Choose(0, 2, "すべての固定を外す"));
    EXPECT_EQ(GridRows(ResultGrid()), (Rows{{"9:00", "A", "B", ""}, {"10:00", "人数不足", "休憩", "人数不足"}}));
    EXPECT_EQ(ReadBytes(PinsFile()), "time,p1,p2,p3\r\n9:00,,,\r\n10:00,,,\r\n");
    EXPECT_FALSE(dialog->m_pResultEditor->Marked(0, 2));
}

// A slot that a pin makes short opens the breakdown and the staffing beside the result, and a pin that
// staffs it again takes them away.
TEST_F(PinsWindowTest, TheBreakdownAndTheStaffingFollowThePins) {
    WriteInputs(kAptitude, "time,A,B\r\n9:00,1,1\r\n10:00,1,0\r\n", kBreak);
    Open();
    Output();
    EXPECT_EQ(dialog->m_pShortageEditor.get(), nullptr);
    // p1 kept free at 10:00: nobody else is able for A there.
    ASSERT_TRUE(Choose(1, 1, "空きに固定"));
    ASSERT_NE(dialog->m_pShortageEditor.get(), nullptr);
    ASSERT_NE(dialog->m_pStaffingEditor.get(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(dialog->m_pStaffingEditor->m_hWnd));
    EXPECT_EQ(GridRows(GridOf(dialog->m_pStaffingEditor.get())), (Rows{{"10:00", "", "休憩", "", "A 1"}}));
    EXPECT_EQ(Ticks(ResultGrid()), (std::vector<bool>{true, false}));
    ASSERT_TRUE(Choose(1, 1, "固定を外す"));
    EXPECT_EQ(dialog->m_pShortageEditor.get(), nullptr);
    EXPECT_EQ(dialog->m_pStaffingEditor.get(), nullptr);
    EXPECT_EQ(Ticks(ResultGrid()), (std::vector<bool>{true, true}));
}

// After the run's windows, before the completion: one message listing the pins that could not hold.
TEST_F(PinsWindowTest, PinsThatCannotHoldAreListedInOneMessage) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    WritePins("time,p1,p2,p3\r\n9:00,,,B\r\n10:00,C,A,\r\n");
    Open();
    Output();
    EXPECT_EQ(catcher.Texts(), (std::vector<std::string>{
                                   "次の固定は使えませんでした。\r\n"
                                   "10:00（2行目）のp1（2列目）の「C」は固定できません: 技能表にない作業名です\r\n"
                                   "10:00（2行目）のp2（3列目）の「A」は固定できません: 休憩表でふさがっています\r\n",
                                   kDone}));
    EXPECT_EQ(GridRows(ResultGrid()), (Rows{{"9:00", "A", "", "B"}, {"10:00", "人数不足", "休憩", "人数不足"}}));
    EXPECT_TRUE(dialog->m_pResultEditor->Marked(0, 3));
}

// A file that cannot be used turns the pins off for the run, says why with its rows and columns, and is
// never written: the menu's pins are disabled.
TEST_F(PinsWindowTest, AFileThatCannotBeUsedIsLeftAsItIs) {
    const std::string wrongShape = "time,p1,p2,p3\r\n9:00,,,B\r\n";
    const std::string unconvertible = "\xEF\xBB\xBFtime,p1,p2,p3\r\n9:00,,,\xF0\x9F\x98\x80\r\n10:00,,,\r\n";
    const struct {
        const std::string* bytes;
        std::string message;
    } cases[] = {
        {&wrongShape,
         "fixed.csvはbreak.csvと行数か列数が違うため、固定を使いません（fixed.csv 1行・4列、break.csv "
         "2行・4列）。\r\n固定を使わずに配置しました。"},
        {&unconvertible, "1行目の4列目"},
    };
    WriteInputs(kAptitude, kTimeline, kBreak);
    Open();
    for (const auto& c : cases) {
        WritePins(*c.bytes);
        catcher.boxes.clear();
        Output();
        ASSERT_EQ(catcher.Texts().size(), 2u);
        EXPECT_NE(catcher.Texts()[0].find(c.message), std::string::npos) << catcher.Texts()[0];
        EXPECT_EQ(catcher.Texts()[1], kDone);
        EXPECT_EQ(GridRows(ResultGrid()), (Rows{{"9:00", "A", "B", ""}, {"10:00", "人数不足", "休憩", "人数不足"}}));
        const std::vector<std::string> menu = MenuTexts(0, 1);
        ASSERT_FALSE(menu.empty());
        EXPECT_EQ(menu[0], "(固定のファイルを読めないため、固定できません)");
        EXPECT_FALSE(Choose(0, 1, "空きに固定"));
        EXPECT_EQ(ReadBytes(PinsFile()), *c.bytes);
    }
}

// On paper the pinned cells carry the same mark in their corner, and the others none.
TEST_F(PinsWindowTest, PinnedCellsAreMarkedOnPaper) {
    WriteInputs(kAptitude, kTimeline, kBreak);
    WritePins("time,p1,p2,p3\r\n9:00,,,B\r\n10:00,,,\r\n");
    Open();
    Output();
    const CDlgCSVEditor* const result = dialog->m_pResultEditor.get();
    const TableView table(result->m_header, result->m_cells);
    const TablePainter painter(table, result->m_cellCodes, &result->m_cellMarks);
    const HDC screen = ::GetDC(nullptr);
    const UniqueDC dc(::CreateCompatibleDC(screen));
    const UniqueGdiObject bitmap(::CreateCompatibleBitmap(screen, 600, 200));
    ::ReleaseDC(nullptr, screen);
    const SelectedObject selected(dc.get(), bitmap.get());
    const GridFrame frame = painter.Measure(dc.get());
    painter.Paint(dc.get(), frame, {0, 0, 600, 200}, {0, 2}, {0, 3});
    const auto cornerOf = [&](int row, int worker) {
        return ::GetPixel(dc.get(), frame.labelWidth + worker * frame.cellWidth + 2,
                          frame.headingHeight + row * frame.cellHeight + 2);
    };
    EXPECT_EQ(cornerOf(0, 2), kPinInk);
    EXPECT_NE(cornerOf(0, 1), kPinInk);
    EXPECT_NE(cornerOf(1, 2), kPinInk);
}

// The store's day, its result scrolled to the evening: a pin there plans again without moving the
// grid, and the open chart shows the new plan.
TEST_F(PinsWindowTest, TheGridStaysScrolledAndTheChartFollows) {
    WriteInputs(SampleFile("store/tekisei.csv").c_str(), SampleFile("store/timeline.csv").c_str(),
                SampleFile("store/break.csv").c_str());
    Open();
    Output();
    const CDlgCSVEditor* const result = dialog->m_pResultEditor.get();
    const HWND grid = ResultGrid();
    const int last = ItemCount(grid) - 1;
    ::SendMessageA(grid, LVM_ENSUREVISIBLE, static_cast<WPARAM>(last), FALSE);
    const LRESULT top = ::SendMessageA(grid, LVM_GETTOPINDEX, 0, 0);
    ASSERT_GT(top, 0);
    ::SendMessageA(result->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_SHOW_CHART, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(result->m_hWnd, IDC_SHOW_CHART)));
    ASSERT_NE(dialog->m_pChartWindow.get(), nullptr);
    // The first worker who does a task in the last slot is kept free there.
    uint32_t worker = 0;
    while (worker < dialog->m_plan->Workers() && dialog->m_plan->codes.At(static_cast<uint32_t>(last), worker) < 0)
        ++worker;
    ASSERT_LT(worker, dialog->m_plan->Workers());
    EXPECT_GE(dialog->m_pChartWindow->m_chart.Code(worker, static_cast<uint32_t>(last)), 0);
    ASSERT_TRUE(Choose(static_cast<uint32_t>(last), worker + 1, "空きに固定"));
    EXPECT_EQ(dialog->m_pResultEditor.get(), result);
    EXPECT_EQ(::SendMessageA(grid, LVM_GETTOPINDEX, 0, 0), top);
    EXPECT_EQ(ItemText(grid, last, static_cast<int>(worker) + 1), "");
    ASSERT_NE(dialog->m_pChartWindow.get(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(dialog->m_pChartWindow->m_hWnd));
    EXPECT_EQ(dialog->m_pChartWindow->m_chart.Code(worker, static_cast<uint32_t>(last)), CELL_FREE);
    EXPECT_TRUE(dialog->m_pChartWindow->m_chart.Pinned(worker, static_cast<uint32_t>(last)));
}

}  // namespace
