// Runs a copy of Kolvane.exe on the sample tables and clicks cells of several rows, as a planner does to
// look at them: the ticks stay as they were, and 出力 plans the same day as before the clicks. Then the
// grid's clipboard commands, as another program sees them.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../resource.h"
#include "core/tsv.h"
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

// A copy of the program beside the sample tables, started; its main window once it shows, else null.
HWND StartOnSamples(e2e::Installation& installation, ChildProcess& process) {
    if (!installation.Install(e2e::g_programPath, "Kolvane.exe", {}) ||
        !installation.CopyInFrom(g_samples, {"tekisei.csv", "timeline.csv", "break.csv"}) ||
        !process.Start(installation.exePath, installation.folder.Folder()))
        return nullptr;
    const HWND mainWindow = e2e::WaitForProcessWindow(process.Id(), kMainTitle);
    return mainWindow != nullptr && e2e::WaitForVisible(mainWindow) ? mainWindow : nullptr;
}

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
    ChildProcess process;
    const HWND mainWindow = StartOnSamples(installation, process);
    ASSERT_NE(mainWindow, nullptr);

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

// The clipboard's bytes in one format, up to its zero terminator; empty when it holds none.
std::string ClipboardBytes(UINT format) {
    std::string bytes;
    if (!OpenClipboard(nullptr))
        return bytes;
    if (const HANDLE data = GetClipboardData(format)) {
        const char* const text = static_cast<const char*>(GlobalLock(data));
        const size_t unit = format == CF_UNICODETEXT ? 2 : 1;
        size_t length = 0;
        while (length + unit <= GlobalSize(data) && (text[length] != 0 || (unit == 2 && text[length + 1] != 0)))
            length += unit;
        bytes.assign(text, length);
        GlobalUnlock(data);
    }
    CloseClipboard();
    return bytes;
}

// The result window's table command puts the whole result on the clipboard of the session, where any
// program (a spreadsheet, a mail) takes it as a range; a range put there by another program pastes in.
TEST(EndToEndClipboard, TheResultCopiesOutAndARangePastesIn) {
    e2e::Installation installation;
    ChildProcess process;
    const HWND mainWindow = StartOnSamples(installation, process);
    ASSERT_NE(mainWindow, nullptr);
    const ListContents result = Output(process, mainWindow, nullptr);

    const DWORD before = GetClipboardSequenceNumber();
    PostMessageA(e2e::FindProcessWindow(process.Id(), kResultTitle), WM_COMMAND, IDM_GRID_COPY_TABLE, 0);
    ASSERT_TRUE(e2e::WaitUntil([&] { return GetClipboardSequenceNumber() != before; }));
    TsvRows expected = {result.headings};
    expected.insert(expected.end(), result.cells.begin(), result.cells.end());
    const std::string tsv = FormatTsv(expected);
    EXPECT_EQ(ClipboardBytes(CF_TEXT), tsv);
    std::wstring wide(tsv.size(), L'\0');
    wide.resize(static_cast<size_t>(MultiByteToWideChar(932, 0, tsv.data(), static_cast<int>(tsv.size()), wide.data(),
                                                        static_cast<int>(wide.size()))));
    EXPECT_EQ(ClipboardBytes(CF_UNICODETEXT), std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2));

    // Two cells of row 2 of the aptitude table, from the name on: as a spreadsheet puts them.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const wchar_t kRange[] = L"\u5c71\u7530\t1\r\n";
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof(kRange));
    std::memcpy(GlobalLock(memory), kRange, sizeof(kRange));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    const HWND aptitudeEditor = e2e::FindProcessWindow(process.Id(), kAptitudeTitle);
    const HWND aptitude = GetDlgItem(aptitudeEditor, IDC_GRID);
    ASSERT_TRUE(e2e::ClickListCell(process, aptitude, 2, 1));
    PostMessageA(aptitudeEditor, WM_COMMAND, IDM_GRID_PASTE, 0);
    ASSERT_TRUE(e2e::WaitUntil([&] {
        std::vector<std::string> row;
        bool ticked = false;
        return e2e::ReadListItem(process, aptitude, 2, 2, row, ticked) && row == std::vector<std::string>{"山田", "1"};
    }));

    e2e::PressButton(mainWindow, IDCANCEL);
    EXPECT_TRUE(process.WaitForExit(e2e::kWaitLimitMs));
}

}  // namespace

// Usage: kolvane_e2e_clicks <path of Kolvane.exe> <samples folder> [GoogleTest options]
int main(int argc, char** argv) {
    return e2e::RunTests(argc, argv, "kolvane_e2e_clicks <Kolvane.exe> <samples folder>",
                         {&e2e::g_programPath, &g_samples});
}
