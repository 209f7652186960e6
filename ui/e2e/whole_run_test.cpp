// Starts copies of Kolvane.exe in a temporary folder and checks, from outside the process, what a user
// would see: the editors at start-up, the result of the output button, and the start-up messages for a
// missing table.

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

using example_day::kAptitude;
using example_day::kBreak;
using example_day::kTimeline;

// The tests find the program's windows by these titles. The main title does not follow the
// executable's name: the copy installed as plan.exe is looked up by it too.
constexpr char kMainTitle[] = "Kolvane ver1.0";
constexpr char kAptitudeTitle[] = "技能表";
constexpr char kTimelineTitle[] = "作業タイムライン";
constexpr char kBreakTitle[] = "休憩時間及び予約時間";
constexpr char kResultTitle[] = "出力結果";

// Waits for the editor and reads its grid. GoogleTest's ASSERT macros cannot be used in a function
// that returns a value, so failures are recorded with EXPECT and the test goes on; a window that
// never appears gives empty contents. The title in the message tells which editor failed.
ListContents ReadEditor(const ChildProcess& process, const char* title) {
    ListContents contents;
    const HWND editor = e2e::WaitForProcessWindow(process.Id(), title);
    EXPECT_NE(editor, nullptr) << title;
    if (editor != nullptr) {
        EXPECT_TRUE(e2e::ReadList(process, GetDlgItem(editor, IDC_GRID), contents)) << title;
    }
    return contents;
}

// Ends the run through the main window's Cancel button; a process that is still there after
// kWaitLimitMs fails the test.
void CloseAndExpectExit(const ChildProcess& process, HWND mainWindow) {
    e2e::PressButton(mainWindow, IDCANCEL);
    EXPECT_TRUE(process.WaitForExit(e2e::kWaitLimitMs));
}

// Takes a complete day for three people from start-up through the output button to the result
// window. The editors are read before the button is pressed, so that wrong loading can be told
// from a wrong result.
TEST(EndToEnd, OutputShowsBestAssignmentAndUnticksShortSlot) {
    Installation installation;
    ASSERT_TRUE(installation.Install(e2e::g_programPath, "Kolvane.exe",
                                     {{"tekisei.csv", kAptitude}, {"timeline.csv", kTimeline}, {"break.csv", kBreak}}));
    ChildProcess process;
    ASSERT_TRUE(process.Start(installation.exePath, installation.folder.Folder()));

    // The main window shows once its initialisation, which opens and ticks the editors, is over.
    const HWND mainWindow = e2e::WaitForProcessWindow(process.Id(), kMainTitle);
    ASSERT_NE(mainWindow, nullptr);
    ASSERT_TRUE(e2e::WaitForVisible(mainWindow));

    const ListContents aptitude = ReadEditor(process, kAptitudeTitle);
    EXPECT_EQ(aptitude.headings, (std::vector<std::string>{"name", "A", "B"}));
    EXPECT_EQ(aptitude.cells, (Rows{{"p1", "3", "0"}, {"p2", "2", "4"}, {"p3", "1", "2"}}));
    // At start-up the people and the time slots are all ticked, while the rows of the break editor
    // are not.
    EXPECT_EQ(aptitude.checks, (std::vector<bool>{true, true, true}));
    const ListContents timeline = ReadEditor(process, kTimelineTitle);
    EXPECT_EQ(timeline.cells, (Rows{{"9:00", "1", "1"}, {"10:00", "2", "0"}}));
    EXPECT_EQ(timeline.checks, (std::vector<bool>{true, true}));
    const ListContents breaks = ReadEditor(process, kBreakTitle);
    EXPECT_EQ(breaks.headings, (std::vector<std::string>{"time", "p1", "p2", "p3"}));
    EXPECT_EQ(breaks.cells, (Rows{{"9:00", "", "", ""}, {"10:00", "", "x", ""}}));
    EXPECT_EQ(breaks.checks, (std::vector<bool>{false, false}));

    e2e::PressButton(mainWindow, IDOK);
    MessageBoxInfo done;
    ASSERT_TRUE(e2e::WaitForMessageBox(process.Id(), done));
    EXPECT_EQ(done.text, "完了しました。");
    EXPECT_EQ(done.caption, "Kolvane");
    EXPECT_EQ(done.owner, mainWindow);
    ASSERT_TRUE(e2e::DismissMessageBox(done));

    const HWND result = e2e::WaitForProcessWindow(process.Id(), kResultTitle);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(IsWindowVisible(result));
    // For a top-level window GW_OWNER gives the owner, which the result window stays in front of.
    EXPECT_EQ(GetWindow(result, GW_OWNER), mainWindow);
    ListContents table;
    ASSERT_TRUE(e2e::ReadList(process, GetDlgItem(result, IDC_GRID), table));
    EXPECT_EQ(table.headings, (std::vector<std::string>{"", "p1", "p2", "p3"}));
    // At 9:00 the timeline has 1 for both A and B: p1 at A and p2 at B score 3 + 4 = 7, where the
    // next best pairs reach 5. At 10:00 p2 shows the break and the other two the shortage text.
    EXPECT_EQ(table.cells, (Rows{{"9:00", "A", "B", ""}, {"10:00", "人数不足", "休憩", "人数不足"}}));
    // The short 10:00 slot was ticked in the timeline editor and comes out unticked here.
    EXPECT_EQ(table.checks, (std::vector<bool>{true, false}));

    CloseAndExpectExit(process, mainWindow);
}

// Starts without tekisei.csv from a copy named plan.exe, so that a caption taken from a fixed
// program name would be noticed. Two boxes come one after the other, and start-up must still reach
// the main window afterwards.
TEST(EndToEnd, MissingAptitudeFileIsReportedUnderTheExecutableName) {
    Installation installation;
    ASSERT_TRUE(
        installation.Install(e2e::g_programPath, "plan.exe", {{"timeline.csv", kTimeline}, {"break.csv", kBreak}}));
    ChildProcess process;
    ASSERT_TRUE(process.Start(installation.exePath, installation.folder.Folder()));

    MessageBoxInfo notFound;
    ASSERT_TRUE(e2e::WaitForMessageBox(process.Id(), notFound));
    // The first box names the missing file by its full path and has no owner; the second gives the
    // bare file name and belongs to the main window.
    EXPECT_EQ(notFound.text, installation.folder.Path("tekisei.csv") + "が見つかりません。");
    EXPECT_EQ(notFound.caption, "plan");
    EXPECT_EQ(notFound.owner, nullptr);
    ASSERT_TRUE(e2e::DismissMessageBox(notFound));

    MessageBoxInfo failed;
    ASSERT_TRUE(e2e::WaitForMessageBox(process.Id(), failed));
    EXPECT_EQ(failed.text, "tekisei.csvの読み込みに失敗しました。");
    EXPECT_EQ(failed.caption, "plan");
    // One lookup without waiting is enough, because the box that is open must already have this
    // window as its owner. The window has to be visible only after the box is dismissed.
    const HWND mainWindow = e2e::FindProcessWindow(process.Id(), kMainTitle);
    ASSERT_NE(mainWindow, nullptr);
    EXPECT_EQ(failed.owner, mainWindow);
    ASSERT_TRUE(e2e::DismissMessageBox(failed));
    ASSERT_TRUE(e2e::WaitForVisible(mainWindow));

    // The editor of the missing table still opens, with neither columns nor rows, while the other
    // two tables are loaded.
    const ListContents aptitude = ReadEditor(process, kAptitudeTitle);
    EXPECT_TRUE(aptitude.headings.empty());
    EXPECT_TRUE(aptitude.cells.empty());
    const ListContents timeline = ReadEditor(process, kTimelineTitle);
    EXPECT_EQ(timeline.checks, (std::vector<bool>{true, true}));
    const ListContents breaks = ReadEditor(process, kBreakTitle);
    EXPECT_EQ(breaks.cells.size(), 2u);

    CloseAndExpectExit(process, mainWindow);
}

}  // namespace

// Usage: kolvane_e2e <path of Kolvane.exe> [GoogleTest options]
int main(int argc, char** argv) {
    // Both tests install their copy from g_programPath, which RunTests fills before it starts
    // them.
    return e2e::RunTests(argc, argv, "kolvane_e2e <Kolvane.exe>", {&e2e::g_programPath});
}
