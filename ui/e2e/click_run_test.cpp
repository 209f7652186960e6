// Runs a copy of Kolvane.exe on the sample tables and clicks cells of several rows, as a planner does to
// look at them: the ticks stay as they were, and 出力 plans the same day as before the clicks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../resource.h"
#include "driver.h"
#include "test_main.h"

namespace {

using e2e::ChildProcess;
using e2e::ListContents;
using e2e::MessageBoxInfo;

std::string g_samples;

constexpr char kMainTitle[] = "Kolvane ver1.0";
constexpr char kAptitudeTitle[] = "技能表";
constexpr char kTimelineTitle[] = "作業タイムライン";
constexpr char kResultTitle[] = "出力結果";

// Presses 出力, answers its completion message and reads the result window it opened.
ListContents Output(const ChildProcess& process, HWND mainWindow, HWND previousResult) {
    ListContents table;
    e2e::PressButton(mainWindow, IDOK);
    MessageBoxInfo done;
    EXPECT_TRUE(e2e::WaitForMessageBox(process.Id(), done));
    EXPECT_EQ(done.text, "完了しました。");
    EXPECT_TRUE(e2e::DismissMessageBox(done));
    const HWND result = e2e::FindProcessWindowIf(process.Id(), [&](HWND window) {
        return window != previousResult && e2e::WindowText(window) == kResultTitle && IsWindowVisible(window);
    });
    EXPECT_NE(result, nullptr);
    EXPECT_TRUE(e2e::ReadList(process, GetDlgItem(result, IDC_GRID), table));
    return table;
}

struct CellAt {
    int row;
    int column;
};

// Clicks each cell given once, never a box, and expects every tick of the list unchanged.
void ClickCells(const ChildProcess& process, HWND list, const std::vector<CellAt>& cells, const char* title) {
    ListContents before;
    ASSERT_TRUE(e2e::ReadList(process, list, before)) << title;
    for (const CellAt& cell : cells)
        EXPECT_TRUE(e2e::ClickListCell(process, list, cell.row, cell.column)) << title << " row " << cell.row;
    ListContents after;
    ASSERT_TRUE(e2e::ReadList(process, list, after)) << title;
    EXPECT_EQ(after.checks, before.checks) << title;
    EXPECT_EQ(after.cells, before.cells) << title;
}

TEST(EndToEndClicks, ClickingCellsOfRowsChangesNoTickAndNoPlan) {
    e2e::Installation installation;
    ASSERT_TRUE(installation.Install(e2e::g_programPath, "Kolvane.exe", {}));
    for (const char* table : {"tekisei.csv", "timeline.csv", "break.csv"})
        ASSERT_TRUE(installation.CopyIn(g_samples + "\\" + table, table)) << table;
    ChildProcess process;
    ASSERT_TRUE(process.Start(installation.exePath, installation.folder.Folder()));
    const HWND mainWindow = e2e::WaitForProcessWindow(process.Id(), kMainTitle);
    ASSERT_NE(mainWindow, nullptr);
    ASSERT_TRUE(e2e::WaitForVisible(mainWindow));

    // Every row of both tables is ticked at start-up, so this is the plan with every row ticked.
    const ListContents allTicked = Output(process, mainWindow, nullptr);
    ASSERT_EQ(allTicked.cells.size(), 18u);
    const HWND firstResult = e2e::FindProcessWindow(process.Id(), kResultTitle);

    const HWND aptitude = GetDlgItem(e2e::FindProcessWindow(process.Id(), kAptitudeTitle), IDC_GRID);
    const HWND timeline = GetDlgItem(e2e::FindProcessWindow(process.Id(), kTimelineTitle), IDC_GRID);
    ClickCells(process, aptitude, {{3, 1}, {5, 2}, {8, 4}, {0, 0}}, kAptitudeTitle);
    ClickCells(process, timeline, {{0, 1}, {5, 3}, {6, 0}, {11, 2}}, kTimelineTitle);
    // In the result a click on the staffed and on the short slot's row leaves their marks too.
    ClickCells(process, GetDlgItem(firstResult, IDC_GRID), {{4, 2}, {5, 1}}, kResultTitle);

    const ListContents afterClicks = Output(process, mainWindow, firstResult);
    EXPECT_EQ(afterClicks.headings, allTicked.headings);
    EXPECT_EQ(afterClicks.cells, allTicked.cells);
    EXPECT_EQ(afterClicks.checks, allTicked.checks);

    e2e::PressButton(mainWindow, IDCANCEL);
    EXPECT_TRUE(process.WaitForExit(e2e::kWaitLimitMs));
}

}  // namespace

// Usage: kolvane_e2e_clicks <path of Kolvane.exe> <samples folder> [GoogleTest options]
int main(int argc, char** argv) {
    return e2e::RunTests(argc, argv, "kolvane_e2e_clicks <Kolvane.exe> <samples folder>",
                         {&e2e::g_programPath, &g_samples});
}
