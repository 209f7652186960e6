// Pins from outside the process, as a planner sets them: the menu opened by a right click on a result
// cell, a choice that plans again in the same window where it stands, the pin in fixed.csv, kept by the
// next output run and by the next start.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../resource.h"
#include "driver.h"
#include "test_main.h"
#include "test_support/example_day.h"

namespace {

using e2e::ChildProcess;
using e2e::Installation;
using e2e::ListContents;
using e2e::MessageBoxInfo;
using Rows = std::vector<std::vector<std::string>>;

constexpr char kMainTitle[] = "Kolvane ver1.0";
constexpr char kResultTitle[] = "出力結果";
const Rows kPinnedRows = {{"9:00", "", "A", "B"}, {"10:00", "人数不足", "休憩", "人数不足"}};

// Presses 出力 and dismisses its completion; the result window then.
HWND Output(const ChildProcess& process, HWND mainWindow) {
    e2e::PressButton(mainWindow, IDOK);
    MessageBoxInfo done;
    if (!e2e::WaitForMessageBox(process.Id(), done))
        return nullptr;
    EXPECT_EQ(done.text, "完了しました。");
    e2e::DismissMessageBox(done);
    return e2e::WaitForProcessWindow(process.Id(), kResultTitle);
}

Rows ResultRows(const ChildProcess& process, HWND result) {
    ListContents table;
    EXPECT_TRUE(e2e::ReadList(process, GetDlgItem(result, IDC_GRID), table));
    return table.cells;
}

HWND Start(ChildProcess& process, const Installation& installation) {
    if (!process.Start(installation.exePath, installation.folder.Folder()))
        return nullptr;
    const HWND mainWindow = e2e::WaitForProcessWindow(process.Id(), kMainTitle);
    return mainWindow && e2e::WaitForVisible(mainWindow) ? mainWindow : nullptr;
}

// The example's 9:00: p1 does A. Its cell's menu opens with A first, then 空きに固定.
TEST(PinsRun, AChoiceOfTheCellsMenuPlansAgainInPlaceAndLasts) {
    Installation installation;
    ASSERT_TRUE(installation.Install(e2e::g_programPath, "Kolvane.exe",
                                     {{"tekisei.csv", example_day::kAptitude},
                                      {"timeline.csv", example_day::kTimeline},
                                      {"break.csv", example_day::kBreak}}));
    ChildProcess process;
    const HWND mainWindow = Start(process, installation);
    ASSERT_NE(mainWindow, nullptr);
    const HWND result = Output(process, mainWindow);
    ASSERT_NE(result, nullptr);
    const HWND grid = GetDlgItem(result, IDC_GRID);
    ASSERT_TRUE(e2e::ClickListCell(process, grid, 1, 0));
    RECT before = {};
    GetWindowRect(result, &before);

    HWND menu = nullptr;
    ASSERT_TRUE(e2e::OpenCellMenu(process, result, grid, 0, 1, menu));
    ASSERT_TRUE(e2e::ChooseMenuEntry(menu, 2));
    ASSERT_TRUE(e2e::WaitUntil([&] { return ResultRows(process, result) == kPinnedRows; }))
        << ResultRows(process, result)[0][1];
    // A second menu, should the first request have been answered late, is closed unchosen.
    Sleep(300);
    e2e::CloseMenus(process.Id());
    MessageBoxInfo box;
    EXPECT_FALSE(e2e::FindMessageBox(process.Id(), box)) << box.text;
    EXPECT_EQ(e2e::FindProcessWindow(process.Id(), kResultTitle), result);
    RECT after = {};
    GetWindowRect(result, &after);
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_EQ(SendMessageA(grid, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
    EXPECT_EQ(ReadBytes(installation.folder.Path("fixed.csv")), "time,p1,p2,p3\r\n9:00,空き,,\r\n10:00,,,\r\n");

    // 出力 again reads the pin back.
    const HWND again = Output(process, mainWindow);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ResultRows(process, again), kPinnedRows);
    e2e::PressButton(mainWindow, IDCANCEL);
    ASSERT_TRUE(process.WaitForExit(e2e::kWaitLimitMs));

    // So does the next start.
    ChildProcess restarted;
    const HWND mainAgain = Start(restarted, installation);
    ASSERT_NE(mainAgain, nullptr);
    const HWND resultAgain = Output(restarted, mainAgain);
    ASSERT_NE(resultAgain, nullptr);
    EXPECT_EQ(ResultRows(restarted, resultAgain), kPinnedRows);
    e2e::PressButton(mainAgain, IDCANCEL);
    EXPECT_TRUE(restarted.WaitForExit(e2e::kWaitLimitMs));
}

}  // namespace

// Usage: kolvane_e2e_pins <path of Kolvane.exe> [GoogleTest options]
int main(int argc, char** argv) {
    return e2e::RunTests(argc, argv, "kolvane_e2e_pins <Kolvane.exe>", {&e2e::g_programPath});
}
