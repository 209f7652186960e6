// Runs a copy of Kolvane.exe on the sample tables and reads, from outside the process, the breakdown
// of the one short slot: at 11:30 both workers able for 発注 are at lunch.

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
using Rows = std::vector<std::vector<std::string>>;

std::string g_samples;

constexpr char kMainTitle[] = "Kolvane ver1.0";
constexpr char kResultTitle[] = "出力結果";
constexpr char kShortageTitle[] = "人数不足の内訳";

RECT WindowRect(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

TEST(EndToEndShortage, TheSamplesShowWhy1130IsShort) {
    e2e::Installation installation;
    ASSERT_TRUE(installation.Install(e2e::g_programPath, "Kolvane.exe", {}));
    ASSERT_TRUE(installation.CopyInFrom(g_samples, {"tekisei.csv", "timeline.csv", "break.csv"}));
    ChildProcess process;
    ASSERT_TRUE(process.Start(installation.exePath, installation.folder.Folder()));
    const HWND mainWindow = e2e::WaitForProcessWindow(process.Id(), kMainTitle);
    ASSERT_NE(mainWindow, nullptr);
    ASSERT_TRUE(e2e::WaitForVisible(mainWindow));

    e2e::PressButton(mainWindow, IDOK);
    MessageBoxInfo done;
    ASSERT_TRUE(e2e::WaitForMessageBox(process.Id(), done));
    EXPECT_EQ(done.text, "完了しました。");
    // Both windows are on screen by the time the completion message asks for OK.
    const HWND breakdown = e2e::FindProcessWindow(process.Id(), kShortageTitle);
    const HWND result = e2e::FindProcessWindow(process.Id(), kResultTitle);
    ASSERT_NE(breakdown, nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(IsWindowVisible(breakdown));
    ASSERT_TRUE(e2e::DismissMessageBox(done));

    EXPECT_EQ(GetWindow(breakdown, GW_OWNER), mainWindow);
    const RECT resultRect = WindowRect(result);
    const RECT breakdownRect = WindowRect(breakdown);
    RECT overlap;
    EXPECT_FALSE(IntersectRect(&overlap, &resultRect, &breakdownRect));

    ListContents table;
    ASSERT_TRUE(e2e::ReadList(process, GetDlgItem(breakdown, IDC_GRID), table));
    EXPECT_EQ(table.headings, (std::vector<std::string>{"時間帯", "作業", "必要人数", "対応可能な空き", "不足",
                                                        "休憩中で対応可能", "技能1で空き", "配置案"}));
    EXPECT_EQ(table.cells, (Rows{{"11:30", "発注", "1", "0人", "1", "佐藤太郎・鈴木花子", "渡辺由美",
                                  "レジ：渡辺由美・レジ：加藤恵・品出し：吉田拓也・調理：山本大輔・調理：小林誠・"
                                  "接客：中村愛・接客：能登さくら・発注：欠員"}}));

    // The result window is as it always was: only the short slot is unticked.
    ListContents plan;
    ASSERT_TRUE(e2e::ReadList(process, GetDlgItem(result, IDC_GRID), plan));
    ASSERT_EQ(plan.cells.size(), 18u);
    for (size_t r = 0; r < plan.cells.size(); ++r)
        EXPECT_EQ(plan.checks[r], plan.cells[r][0] != "11:30") << plan.cells[r][0];

    e2e::PressButton(mainWindow, IDCANCEL);
    EXPECT_TRUE(process.WaitForExit(e2e::kWaitLimitMs));
}

}  // namespace

// Usage: kolvane_e2e_shortage <path of Kolvane.exe> <samples folder> [GoogleTest options]
int main(int argc, char** argv) {
    return e2e::RunTests(argc, argv, "kolvane_e2e_shortage <Kolvane.exe> <samples folder>",
                         {&e2e::g_programPath, &g_samples});
}
