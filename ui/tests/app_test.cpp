/*
 * Runs the application object's InitInstance from start to close, with three small tables put
 * beside the executable as its input. InitInstance does not return while the main window is open,
 * so a test sets the catcher's callbacks first, and these post keys or commands that the program's
 * own modal loop then handles. What holds only while the window is open is noted inside the
 * callbacks; the rest is checked after the return.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/kolvane_app.h"
#include "ui/resource.h"
#include "ui/tests/ui_test_support.h"

namespace {

// Keyed by window title. A hook procedure gets no context argument, so the test lends its map
// through this pointer; null switches the recording off.
std::map<std::string, bool>* g_visibleAtDestruction = nullptr;

// Records, for each dialog the system destroys, whether it was still on screen.
LRESULT CALLBACK RecordVisibility(int code, WPARAM wParam, LPARAM lParam) {
    // wParam is a window handle for HCBT_DESTROYWND but not for every hook code; where it is none,
    // GetClassNameA fails and name stays empty, so nothing matches.
    const auto window = reinterpret_cast<HWND>(wParam);
    char name[16] = {};
    ::GetClassNameA(window, name, sizeof(name));
    if (code == HCBT_DESTROYWND && g_visibleAtDestruction && std::string(name) == "#32770")
        (*g_visibleAtDestruction)[WindowText(window)] = ::IsWindowVisible(window) != FALSE;
    // A nonzero answer to HCBT_DESTROYWND would stop the system from destroying the window.
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Posts the key instead of sending it: a message loop looks for dialog keys such as Escape in what
// it takes from the queue, while a sent message goes straight to the window procedure. In
// 0xC0000001 bits 30 and 31 mark the release of a key that was down.
void PressKey(HWND window, WPARAM key) {
    ::PostMessageA(window, WM_KEYDOWN, key, 1);
    ::PostMessageA(window, WM_KEYUP, key, 0xC0000001);
}

HWND FindEditor(const char* title) {
    return ::FindWindowA("#32770", title);
}

}  // namespace

TEST(Application, RunsTheMainWindowModallyAndReturnsFalse) {
    const std::string folder = ExecutableFolder();
    const ScopedFile aptitude(folder + "\\tekisei.csv", "name,A\r\np1,3\r\n");
    const ScopedFile timeline(folder + "\\timeline.csv", "time,A\r\n9:00,1\r\n");
    const ScopedFile breaks(folder + "\\break.csv", "time,p1\r\n9:00,\r\n");
    MessageBoxCatcher catcher;
    int mainWindows = 0;
    bool modal = false;
    catcher.onDialog = [&](HWND window) {
        if (WindowText(window) != "Kolvane ver1.0")
            return;
        ++mainWindows;
        // Has to be read here, because m_pMainWnd is null again once InitInstance has returned.
        modal = GetApp()->m_pMainWnd && GetApp()->m_pMainWnd->m_hWnd == window;
        // Escape, as the keyboard sends it, through the program's own modal loop.
        PressKey(::GetDlgItem(window, IDOK), VK_ESCAPE);
    };
    // FALSE tells MFC to end the program without entering its main message loop; the modal window
    // has done the work by then.
    EXPECT_EQ(theApp.InitInstance(), FALSE);
    EXPECT_EQ(mainWindows, 1);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(catcher.boxes.empty());
    EXPECT_EQ(GetApp(), &theApp);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_EQ(theApp.m_dwRestartManagerSupportFlags, AFX_RESTART_MANAGER_SUPPORT_RESTART);
    EXPECT_EQ(theApp.m_registryKey, "アプリケーション ウィザードで生成されたローカル アプリケーション");
    EXPECT_EQ(theApp.m_profileName, "ui_tests");
    EXPECT_EQ(CMFCVisualManager::GetDefaultManager(), nullptr);
    EXPECT_EQ(FindEditor("技能表"), nullptr);
}

TEST(Application, EditorsAnswerTheirKeysWhileTheMainWindowRuns) {
    const std::string folder = ExecutableFolder();
    const ScopedFile aptitude(folder + "\\tekisei.csv", "name,A\r\np1,3\r\n");
    const ScopedFile timeline(folder + "\\timeline.csv", "time,A\r\n9:00,1\r\n");
    const ScopedFile breaks(folder + "\\break.csv", "time,p1\r\n9:00,\r\n");
    MessageBoxCatcher catcher;
    catcher.onDialog = [&](HWND window) {
        if (WindowText(window) != "Kolvane ver1.0")
            return;
        // The editors must already exist when the main window is reported, as a key posted to a
        // null handle reaches no window. The queue keeps the order, so both keys are handled
        // before the cancel command.
        PressKey(::GetDlgItem(FindEditor("技能表"), IDC_GRID), VK_ESCAPE);
        PressKey(::GetDlgItem(FindEditor("作業タイムライン"), IDC_GRID), VK_RETURN);
        ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    };
    std::map<std::string, bool> visible;
    g_visibleAtDestruction = &visible;
    {
        const UniqueHook hook(::SetWindowsHookExA(WH_CBT, RecordVisibility, nullptr, ::GetCurrentThreadId()));
        theApp.InitInstance();
    }
    g_visibleAtDestruction = nullptr;
    // Escape hid the first editor, Enter left the second open, and the untouched third shows what
    // closing the main window alone does. Comparing the whole map also rules out further dialogs.
    EXPECT_EQ(visible, (std::map<std::string, bool>{
                           {"Kolvane ver1.0", false},
                           {"技能表", false},
                           {"作業タイムライン", true},
                           {"休憩時間及び予約時間", true},
                       }));
}

TEST(Application, EnterOnTheOutputButtonOrTheInstructionTextRunsTheOutput) {
    const std::string folder = ExecutableFolder();
    const ScopedFile aptitude(folder + "\\tekisei.csv", "name,A\r\np1,3\r\n");
    const ScopedFile timeline(folder + "\\timeline.csv", "time,A\r\n9:00,1\r\n");
    const ScopedFile breaks(folder + "\\break.csv", "time,p1\r\n9:00,\r\n");
    for (const int target : {IDOK, IDC_INSTRUCTIONS}) {
        MessageBoxCatcher catcher;
        HWND main = nullptr;
        catcher.onDialog = [&](HWND window) {
            if (WindowText(window) == "Kolvane ver1.0" && !main) {
                main = window;
                PressKey(::GetDlgItem(window, target), VK_RETURN);
            }
        };
        // Closes the main window only after the output's message has appeared, so the cancel
        // cannot overtake the output.
        catcher.onBox = [&](const CaughtBox&) {
            ::PostMessageA(main, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        };
        theApp.InitInstance();
        EXPECT_EQ(catcher.Texts(), (std::vector<std::string>{"完了しました。"})) << target;
    }
}

TEST(Application, EveryWayOfClosingTheMainWindowEndsTheRun) {
    const struct {
        const char* way;
        UINT message;
        WPARAM wParam;
        // Control that gets the message, or 0 for the main window itself.
        int target;
    } ways[] = {
        {"cancel button", BM_CLICK, 0, IDCANCEL},
        {"close box", WM_CLOSE, 0, 0},
        {"system menu close", WM_SYSCOMMAND, SC_CLOSE, 0},
    };
    const std::string folder = ExecutableFolder();
    const ScopedFile aptitude(folder + "\\tekisei.csv", "name,A\r\np1,3\r\n");
    const ScopedFile timeline(folder + "\\timeline.csv", "time,A\r\n9:00,1\r\n");
    const ScopedFile breaks(folder + "\\break.csv", "time,p1\r\n9:00,\r\n");
    for (const auto& way : ways) {
        MessageBoxCatcher catcher;
        int opened = 0;
        catcher.onDialog = [&](HWND window) {
            // opened counts just the main window, as the title test comes first, and the closing
            // message goes out on the first report alone.
            if (WindowText(window) != "Kolvane ver1.0" || opened++)
                return;
            ::PostMessageA(way.target ? ::GetDlgItem(window, way.target) : window, way.message, way.wParam, 0);
        };
        EXPECT_EQ(theApp.InitInstance(), FALSE) << way.way;
        EXPECT_EQ(opened, 1) << way.way;
        EXPECT_EQ(::FindWindowA("#32770", "Kolvane ver1.0"), nullptr) << way.way;
    }
}

// The continuity check box's state is read at start from the user's settings under the key that the
// application names, HKEY_CURRENT_USER\Software\<key>\<program name>.
TEST(Application, TheMainWindowStartsWithTheContinuityBoxAsTheSettingsLeftIt) {
    const std::string folder = ExecutableFolder();
    const ScopedFile aptitude(folder + "\\tekisei.csv", "name,A\r\np1,3\r\n");
    const ScopedFile timeline(folder + "\\timeline.csv", "time,A\r\n9:00,1\r\n");
    const ScopedFile breaks(folder + "\\break.csv", "time,p1\r\n9:00,\r\n");
    const std::string settings = "Software\\アプリケーション ウィザードで生成されたローカル アプリケーション\\ui_tests";
    // Both values are tried, since one alone could pass through a default.
    for (const DWORD stored : {1u, 0u}) {
        HKEY key = nullptr;
        ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, (settings + "\\Settings").c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                    nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ::RegSetValueExA(key, "Continuity", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&stored), sizeof(stored));
        ::RegCloseKey(key);
        MessageBoxCatcher catcher;
        // Neither BST_CHECKED nor BST_UNCHECKED, so the test fails if the callback never reads the
        // box.
        LRESULT ticked = -1;
        catcher.onDialog = [&](HWND window) {
            if (WindowText(window) != "Kolvane ver1.0")
                return;
            ticked = ::SendMessageA(::GetDlgItem(window, IDC_CONTINUITY), BM_GETCHECK, 0, 0);
            PressKey(::GetDlgItem(window, IDOK), VK_ESCAPE);
        };
        EXPECT_EQ(theApp.InitInstance(), FALSE);
        EXPECT_EQ(ticked, stored ? BST_CHECKED : BST_UNCHECKED) << stored;
        ::RegDeleteTreeA(HKEY_CURRENT_USER, settings.c_str());
    }
}
