// Runs a copy of Kolvane.exe on the sample tables and prints, through the system's print dialog, the day
// chart, each worker's card of the day (個人別) and then the result table. scripts/tests/print_test.sh runs it against
// a print server of its own and reads the PDFs that come out.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../resource.h"
#include "driver.h"
#include "test_main.h"

namespace {

using e2e::ChildProcess;
using e2e::MessageBoxInfo;

std::string g_samples;

constexpr char kMainTitle[] = "Kolvane ver1.0";

// Presses `button` on `window`, answers the print dialog with OK as it stands (A4 landscape on the
// default printer) and waits until the dialog has gone and the window answers again.
void PrintFrom(const ChildProcess& process, HWND window, int button) {
    e2e::PressButton(window, button);
    const HWND dialog = e2e::WaitForProcessWindow(process.Id(), "印刷", "#32770");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(e2e::WaitForVisible(dialog));
    e2e::PressButton(dialog, IDOK);
    ASSERT_TRUE(e2e::WaitUntil([&] { return !IsWindow(dialog); }));
    ASSERT_TRUE(e2e::Answers(window, e2e::kWaitLimitMs));
    MessageBoxInfo box;
    EXPECT_FALSE(e2e::FindMessageBox(process.Id(), box)) << box.text;
}

TEST(EndToEndPrint, TheChartTheWorkersSheetsAndTheResultGoToThePrinter) {
    e2e::Installation installation;
    ASSERT_TRUE(installation.Install(e2e::g_programPath, "Kolvane.exe", {}));
    for (const char* table : {"tekisei.csv", "timeline.csv", "break.csv"})
        ASSERT_TRUE(installation.CopyIn(g_samples + "\\" + table, table)) << table;
    const std::string folder = installation.folder.Folder();
    std::printf("folder=%s\n", folder.substr(folder.find_last_of("\\/") + 1).c_str());
    std::fflush(stdout);
    ChildProcess process;
    ASSERT_TRUE(process.Start(installation.exePath, installation.folder.Folder()));
    const HWND mainWindow = e2e::WaitForProcessWindow(process.Id(), kMainTitle);
    ASSERT_NE(mainWindow, nullptr);
    ASSERT_TRUE(e2e::WaitForVisible(mainWindow));
    e2e::PressButton(mainWindow, IDOK);
    MessageBoxInfo done;
    ASSERT_TRUE(e2e::WaitForMessageBox(process.Id(), done));
    ASSERT_TRUE(e2e::DismissMessageBox(done));

    const HWND result = e2e::WaitForProcessWindow(process.Id(), "出力結果");
    ASSERT_NE(result, nullptr);
    e2e::PressButton(result, IDC_SHOW_CHART);
    const HWND chart = e2e::WaitForProcessWindow(process.Id(), "配置図");
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(e2e::WaitForVisible(chart));
    PrintFrom(process, chart, IDC_PRINT);
    // 個人別 ticked, the same button prints each worker's card of the day.
    const HWND sheets = GetDlgItem(chart, IDC_PRINT_SHEETS);
    ASSERT_NE(sheets, nullptr);
    SendMessageA(sheets, BM_CLICK, 0, 0);
    ASSERT_EQ(SendMessageA(sheets, BM_GETCHECK, 0, 0), BST_CHECKED);
    PrintFrom(process, chart, IDC_PRINT);
    PrintFrom(process, result, IDC_PRINT_RESULT);

    e2e::PressButton(mainWindow, IDCANCEL);
    EXPECT_TRUE(process.WaitForExit(e2e::kWaitLimitMs));
}

}  // namespace

// Usage: kolvane_e2e_print <path of Kolvane.exe> <samples folder> [GoogleTest options]
int main(int argc, char** argv) {
    return e2e::RunTests(argc, argv, "kolvane_e2e_print <Kolvane.exe> <samples folder>",
                         {&e2e::g_programPath, &g_samples});
}
