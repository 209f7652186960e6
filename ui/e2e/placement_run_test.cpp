// Runs a copy of Kolvane.exe on the sample tables and judges from outside the process where its windows
// stand: inside the screen, the output's windows apart and clear of the output button, the chart inside
// the screen too, and a window moved by the planner back where it was left after another output and
// after a restart.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../resource.h"
#include "driver.h"
#include "test_main.h"
#include "ui/tests/rect_checks.h"

namespace {

using e2e::ChildProcess;
using e2e::MessageBoxInfo;

std::string g_samples;

constexpr char kMainTitle[] = "Kolvane ver1.0";
constexpr char kResultTitle[] = "出力結果";
constexpr const char* kStartTitles[] = {kMainTitle, "技能表", "作業タイムライン", "休憩時間及び予約時間"};
constexpr const char* kOutputTitles[] = {kResultTitle, "人数不足の内訳", "人数不足の配置案"};
// A name of its own, so that the places it keeps among the user's settings touch no other copy's.
constexpr char kExeName[] = "placement_run.exe";
constexpr char kSettingsKey[] =
    "Software\\アプリケーション ウィザードで生成されたローカル アプリケーション\\placement_run";

RECT WindowRect(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

std::vector<HWND> VisibleWindows(DWORD processId) {
    struct Found {
        DWORD processId;
        std::vector<HWND> windows;
    } found{processId, {}};
    EnumWindows(
        [](HWND window, LPARAM data) {
            auto& f = *reinterpret_cast<Found*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == f.processId && IsWindowVisible(window))
                f.windows.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.windows;
}

// Every title's window, inside `work` and apart from the others.
void ExpectApart(DWORD processId, const std::vector<const char*>& titles, const RECT& work) {
    std::vector<RECT> rects;
    for (const char* title : titles) {
        const HWND window = e2e::FindProcessWindow(processId, title);
        ASSERT_NE(window, nullptr) << title;
        rects.push_back(WindowRect(window));
        EXPECT_TRUE(Inside(rects.back(), work)) << title;
    }
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_TRUE(Apart(rects[i], rects[j])) << titles[i] << " / " << titles[j];
}

class PlacementRun : public ::testing::Test {
  protected:
    void SetUp() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);
        ASSERT_TRUE(installation.Install(e2e::g_programPath, kExeName, {}));
        ASSERT_TRUE(installation.CopyInFrom(g_samples, {"tekisei.csv", "timeline.csv", "break.csv"}));
    }

    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey); }

    // Starts the program and returns its main window once it shows.
    HWND Start() {
        process = ChildProcess();
        if (!process.Start(installation.exePath, installation.folder.Folder()))
            return nullptr;
        const HWND main = e2e::WaitForProcessWindow(process.Id(), kMainTitle);
        return main && e2e::WaitForVisible(main) ? main : nullptr;
    }

    // The output button, answered with OK once the completion message shows; the new result window.
    HWND Output(HWND main) {
        e2e::PressButton(main, IDOK);
        MessageBoxInfo done;
        if (!e2e::WaitForMessageBox(process.Id(), done) || done.text != "完了しました。" ||
            !e2e::DismissMessageBox(done))
            return nullptr;
        return e2e::WaitForProcessWindow(process.Id(), kResultTitle);
    }

    void Close(HWND main) {
        e2e::PressButton(main, IDCANCEL);
        EXPECT_TRUE(process.WaitForExit(e2e::kWaitLimitMs));
    }

    e2e::Installation installation;
    ChildProcess process;
};

TEST_F(PlacementRun, WindowsStayOnScreenApartAndWhereThePlannerMovedThem) {
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const HWND main = Start();
    ASSERT_NE(main, nullptr);
    ExpectApart(process.Id(), {std::begin(kStartTitles), std::end(kStartTitles)}, work);

    const HWND result = Output(main);
    ASSERT_NE(result, nullptr);
    for (const HWND window : VisibleWindows(process.Id()))
        EXPECT_TRUE(Inside(WindowRect(window), work)) << e2e::WindowText(window);
    ExpectApart(process.Id(), {std::begin(kOutputTitles), std::end(kOutputTitles)}, work);
    const RECT button = WindowRect(GetDlgItem(main, IDOK));
    for (const char* title : kOutputTitles)
        EXPECT_TRUE(Apart(WindowRect(e2e::FindProcessWindow(process.Id(), title)), button)) << title;

    e2e::PressButton(result, IDC_SHOW_CHART);
    const HWND chart = e2e::WaitForProcessWindow(process.Id(), "配置図");
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(Inside(WindowRect(chart), work));

    // Moved as a drag moves it, then the output again: the new result window stands where the old was left.
    const RECT moved = {work.left + 150, work.top + 420, work.left + 950, work.top + 900};
    SetWindowPos(result, nullptr, moved.left, moved.top, moved.right - moved.left, moved.bottom - moved.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(e2e::Answers(result, e2e::kWaitLimitMs));
    const HWND second = Output(main);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, result);
    EXPECT_EQ(Sides(WindowRect(second)), Sides(moved));
    Close(main);

    const HWND restarted = Start();
    ASSERT_NE(restarted, nullptr);
    const HWND third = Output(restarted);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(Sides(WindowRect(third)), Sides(moved));
    Close(restarted);
}

// Escape hides an input editor; the main window's system menu shows it again, in front.
TEST_F(PlacementRun, TheSystemMenuShowsAHiddenEditorAgain) {
    const HWND main = Start();
    ASSERT_NE(main, nullptr);
    const HWND aptitude = e2e::FindProcessWindow(process.Id(), "技能表");
    ASSERT_NE(aptitude, nullptr);
    PostMessageA(aptitude, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    ASSERT_TRUE(e2e::WaitUntil([&] { return !IsWindowVisible(aptitude); }));
    PostMessageA(main, WM_SYSCOMMAND, IDM_SHOW_TABLE, 0);
    EXPECT_TRUE(e2e::WaitForVisible(aptitude));
    Close(main);
}

}  // namespace

// Usage: kolvane_e2e_placement <path of Kolvane.exe> <samples folder> [GoogleTest options]
int main(int argc, char** argv) {
    return e2e::RunTests(argc, argv, "kolvane_e2e_placement <Kolvane.exe> <samples folder>",
                         {&e2e::g_programPath, &g_samples});
}
