// Runs Kolvane.exe and kolvane-plan.exe on the same tables: the window program's CSV export, driven
// from outside through its result window and file dialog, must equal the plan program's CSV byte for
// byte, on standard output and in a saved file; so must the shortage breakdown window's export and the
// plan program's breakdown CSV, and the staffing window's export and the plan program's staffing CSV;
// and the exit status must say whether a row is short.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/cp932.h"
#include "test_support/example_day.h"
#include "test_support/temp_folder.h"
#include "ui/e2e/driver.h"
#include "ui/e2e/test_main.h"
#include "ui/resource.h"

namespace {

using e2e::ChildProcess;
using e2e::Files;
using e2e::MessageBoxInfo;

std::string g_planExe;
std::string g_kolvaneExe;
std::string g_samplesFolder;

constexpr char kMainTitle[] = "Kolvane ver1.0";
constexpr char kResultTitle[] = "出力結果";
constexpr char kShortageTitle[] = "人数不足の内訳";
constexpr char kStaffingTitle[] = "人数不足の配置案";
constexpr char kSavedText[] = "ファイルに保存しました";

// The first visible edit box among the dialog's descendants: the file name field.
HWND FindEditBox(HWND dialog) {
    HWND found = nullptr;
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM data) -> BOOL {
            char name[64] = {};
            GetClassNameA(child, name, sizeof name);
            if (lstrcmpiA(name, "Edit") != 0 || !IsWindowVisible(child))
                return TRUE;
            *reinterpret_cast<HWND*>(data) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// A visible dialog of the process that has a file name box: the file dialog, whatever its title.
HWND WaitForFileDialog(DWORD processId) {
    HWND found = nullptr;
    e2e::WaitUntil([&] {
        found = e2e::FindProcessWindowIf(processId, [](HWND window) {
            if (!IsWindowVisible(window) || FindEditBox(window) == nullptr)
                return false;
            char title[256] = {};
            GetWindowTextA(window, title, sizeof title);
            // The main window and the table editors have edit boxes too.
            return lstrcmpA(title, kMainTitle) != 0 && GetDlgItem(window, IDC_GRID) == nullptr;
        });
        return found != nullptr;
    });
    return found;
}

// Presses CSV出力 in the process's table window titled `title` and saves the export as `exportPath`.
bool ExportTableWindow(const ChildProcess& process, const char* title, const std::string& exportPath) {
    const HWND window = e2e::WaitForProcessWindow(process.Id(), title);
    EXPECT_NE(window, nullptr) << title;
    if (window == nullptr)
        return false;
    e2e::PressButton(window, IDC_EXPORT_CSV);
    const HWND dialog = WaitForFileDialog(process.Id());
    EXPECT_NE(dialog, nullptr) << "no file dialog";
    if (dialog == nullptr)
        return false;
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(FindEditBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(exportPath.c_str()),
                        SMTO_ABORTIFHUNG, 5000, &ignored);
    e2e::PressButton(dialog, IDOK);
    MessageBoxInfo saved;
    if (!e2e::WaitForMessageBox(process.Id(), saved))
        return false;
    EXPECT_EQ(saved.text, kSavedText);
    return e2e::DismissMessageBox(saved);
}

// Starts Kolvane.exe beside the tables, presses 出力, then CSV出力 in the result window, and saves the
// export as `exportPath`; when a slot is short (a result row left unticked), the breakdown window's
// export too, as `shortagesPath`, and the staffing window's, as `staffingPath`.
bool ExportWithWindowProgram(const Files& files,
                             const std::string& exportPath,
                             const std::string& shortagesPath,
                             const std::string& staffingPath,
                             bool& someShort) {
    e2e::Installation installation;
    if (!installation.Install(g_kolvaneExe, "Kolvane.exe", files))
        return false;
    ChildProcess process;
    if (!process.Start(installation.exePath, installation.folder.Folder()))
        return false;
    const HWND mainWindow = e2e::WaitForProcessWindow(process.Id(), kMainTitle);
    EXPECT_NE(mainWindow, nullptr);
    if (mainWindow == nullptr || !e2e::WaitForVisible(mainWindow))
        return false;
    e2e::PressButton(mainWindow, IDOK);
    MessageBoxInfo done;
    if (!e2e::WaitForMessageBox(process.Id(), done) || !e2e::DismissMessageBox(done))
        return false;
    const HWND result = e2e::WaitForProcessWindow(process.Id(), kResultTitle);
    EXPECT_NE(result, nullptr);
    if (result == nullptr)
        return false;
    e2e::ListContents contents;
    if (!e2e::ReadList(process, GetDlgItem(result, IDC_GRID), contents))
        return false;
    someShort = false;
    for (const bool ticked : contents.checks)
        someShort = someShort || !ticked;

    if (!ExportTableWindow(process, kResultTitle, exportPath) ||
        (someShort && (!ExportTableWindow(process, kShortageTitle, shortagesPath) ||
                       !ExportTableWindow(process, kStaffingTitle, staffingPath))))
        return false;
    e2e::PressButton(mainWindow, IDCANCEL);
    return process.WaitForExit(e2e::kWaitLimitMs);
}

struct PlanRun {
    DWORD status = 0xFFFFFFFF;
    std::string output;
    std::string saved;
    std::string shortages;  // the breakdown CSV saved beside the result file
    std::string staffing;   // and the staffing CSV
};

UniqueFileHandle InheritableFile(const std::string& path) {
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    return UniqueFileHandle(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// kolvane-plan.exe in a folder holding the tables: once with standard output in a file, once with -o.
bool RunPlanProgram(const Files& files, PlanRun& run) {
    const TempFolder folder;
    if (!e2e::WriteFiles(folder, files))
        return false;
    const std::string outputPath = folder.Path("stdout.bin");
    const std::string savedPath = folder.Path("saved.csv");
    const std::string shortagesPath = folder.Path("shortages.csv");
    const std::string staffingPath = folder.Path("staffing.csv");
    for (const bool toFile : {false, true}) {
        UniqueFileHandle output = InheritableFile(outputPath);
        const UniqueFileHandle errors = InheritableFile(folder.Path("stderr.txt"));
        if (!output || !errors)
            return false;
        std::string commandLine = "\"" + g_planExe + "\"" +
                                  (toFile ? " -o \"" + savedPath + "\" --shortages \"" + shortagesPath +
                                                "\" --staffing \"" + staffingPath + "\""
                                          : "");
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = output.get();
        startup.hStdError = errors.get();
        PROCESS_INFORMATION info = {};
        if (!CreateProcessA(g_planExe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                            folder.Folder().c_str(), &startup, &info))
            return false;
        CloseHandle(info.hThread);
        const UniqueHandle process(info.hProcess);
        if (WaitForSingleObject(process.get(), e2e::kWaitLimitMs) != WAIT_OBJECT_0)
            return false;
        DWORD status = 0;
        GetExitCodeProcess(process.get(), &status);
        output.reset();
        EXPECT_EQ(ReadBytes(folder.Path("stderr.txt")), "");
        if (toFile) {
            EXPECT_EQ(status, run.status);
            EXPECT_EQ(ReadBytes(outputPath), "");
            run.saved = ReadBytes(savedPath);
            run.shortages = ReadBytes(shortagesPath);
            run.staffing = ReadBytes(staffingPath);
        } else {
            run.status = status;
            run.output = ReadBytes(outputPath);
        }
    }
    return true;
}

// The window's result CSV goes to `exportedOut` when given.
void ExpectSameExport(const Files& files, std::string* exportedOut = nullptr) {
    const TempFolder exports;
    const std::string exportPath = exports.Path("export.csv");
    const std::string shortagesPath = exports.Path("shortages.csv");
    const std::string staffingPath = exports.Path("staffing.csv");
    bool someShort = false;
    ASSERT_TRUE(ExportWithWindowProgram(files, exportPath, shortagesPath, staffingPath, someShort));
    const std::string exported = ReadBytes(exportPath);
    ASSERT_FALSE(exported.empty());
    if (exportedOut)
        *exportedOut = exported;
    PlanRun plan;
    ASSERT_TRUE(RunPlanProgram(files, plan));
    EXPECT_EQ(plan.output, exported);
    EXPECT_EQ(plan.saved, exported);
    EXPECT_EQ(plan.status, someShort ? 1u : 0u);
    // Every day here has a short slot, so the window has a breakdown to export.
    ASSERT_TRUE(someShort);
    const std::string shortages = ReadBytes(shortagesPath);
    ASSERT_FALSE(shortages.empty());
    EXPECT_EQ(plan.shortages, shortages);
    const std::string staffing = ReadBytes(staffingPath);
    ASSERT_FALSE(staffing.empty());
    EXPECT_EQ(plan.staffing, staffing);
}

TEST(ExportMatch, WholeRunExample) {
    const Files files = {{"tekisei.csv", example_day::kAptitude},
                         {"timeline.csv", example_day::kTimeline},
                         {"break.csv", example_day::kBreak}};
    ExpectSameExport(files);
}

// ExpectSameExport on the tables of a folder in the samples folder: subfolder ends in a backslash, or is
// empty for the samples themselves.
void ExpectSameExportOfSamples(const std::string& subfolder) {
    Files files;
    for (const char* name : {"tekisei.csv", "timeline.csv", "break.csv"}) {
        files.emplace_back(name, ReadBytes(g_samplesFolder + "\\" + subfolder + name));
        ASSERT_FALSE(files.back().second.empty()) << subfolder << name;
    }
    ExpectSameExport(files);
}

TEST(ExportMatch, Samples) {
    ExpectSameExportOfSamples("");
}

// The store day of samples/store: 40 workers on shifts, three slots short.
TEST(ExportMatch, StoreSample) {
    ExpectSameExportOfSamples("store\\");
}

// Saved by a spreadsheet as "CSV UTF-8", the samples plan the same day in both programs, byte for byte.
TEST(ExportMatch, SamplesInUtf8WithTheMark) {
    Files cp932;
    Files utf8;
    for (const char* name : {"tekisei.csv", "timeline.csv", "break.csv"}) {
        cp932.emplace_back(name, ReadBytes(g_samplesFolder + "\\" + name));
        std::string converted;
        ASSERT_TRUE(Cp932ToUtf8Strict(cp932.back().second, converted)) << name;
        utf8.emplace_back(name, "\xEF\xBB\xBF" + converted);
    }
    std::string fromCp932;
    std::string fromUtf8;
    ExpectSameExport(cp932, &fromCp932);
    ExpectSameExport(utf8, &fromUtf8);
    EXPECT_EQ(fromUtf8, fromCp932);
}

}  // namespace

// Usage: cli_export_match_test <kolvane-plan.exe> <Kolvane.exe> <samples folder> [GoogleTest options]
int main(int argc, char** argv) {
    return e2e::RunTests(argc, argv, "cli_export_match_test <kolvane-plan.exe> <Kolvane.exe> <samples folder>",
                         {&g_planExe, &g_kolvaneExe, &g_samplesFolder});
}
