// Helper of scripts/screenshots.sh: arranges a running Kolvane's windows, brings one to the front and
// prints its geometry for cropping, and presses the output button. Run under Wine next to the program.
//
// Usage: kolvane_shot [--desktop <name>] arrange | front <title> | pair <title> <title> | output | dismiss |
//        about | close-about | chart | resize <title> <width>x<height>|maximize|restore | close
// A program started in Wine's virtual desktop lives on a desktop of that name, and only a thread on the
// same desktop finds its windows.

#include <cstdio>
#include <string>

#include "../resource.h"
#include "driver.h"

namespace {

constexpr char kMainTitle[] = "Kolvane ver1.0";
constexpr char kAboutTitle[] = "Kolvane について";
constexpr const char* kEditorTitles[] = {"技能表", "作業タイムライン", "休憩時間及び予約時間", "出力結果"};

DWORD ProcessOf(HWND window) {
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    return id;
}

// The main window of whichever process shows it; waits for it to appear.
HWND MainWindow() {
    HWND window = nullptr;
    e2e::WaitUntil([&] { return (window = FindWindowA(nullptr, kMainTitle)) != nullptr; });
    return window;
}

void PrintGeometry(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    std::printf("%ldx%ld+%ld+%ld\n", rect.right - rect.left, rect.bottom - rect.top, rect.left, rect.top);
}

// The main window goes to the top left and the editors below it, so that none hides the main window.
int Arrange(HWND mainWindow) {
    SetWindowPos(mainWindow, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT main = {};
    GetWindowRect(mainWindow, &main);
    for (const char* title : kEditorTitles) {
        if (const HWND editor = e2e::FindProcessWindow(ProcessOf(mainWindow), title))
            SetWindowPos(editor, nullptr, 0, main.bottom + 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 0;
}

int Front(HWND mainWindow, const std::string& title) {
    const HWND window = title == kMainTitle ? mainWindow : e2e::WaitForProcessWindow(ProcessOf(mainWindow), title);
    if (window == nullptr) {
        std::fprintf(stderr, "kolvane_shot: no window %s\n", title.c_str());
        return 1;
    }
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(window);
    Sleep(300);
    PrintGeometry(window);
    return 0;
}

// Brings two windows to the front where they stand and prints the rectangle that holds both.
int Pair(HWND mainWindow, const std::string& first, const std::string& second) {
    RECT both = {};
    for (const std::string& title : {first, second}) {
        const HWND window = e2e::WaitForProcessWindow(ProcessOf(mainWindow), title);
        if (window == nullptr) {
            std::fprintf(stderr, "kolvane_shot: no window %s\n", title.c_str());
            return 1;
        }
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        RECT rect = {};
        GetWindowRect(window, &rect);
        UnionRect(&both, &both, &rect);
    }
    Sleep(300);
    std::printf("%ldx%ld+%ld+%ld\n", both.right - both.left, both.bottom - both.top, both.left, both.top);
    return 0;
}

int Output(HWND mainWindow) {
    e2e::PressButton(mainWindow, IDOK);
    e2e::MessageBoxInfo box;
    if (!e2e::WaitForMessageBox(ProcessOf(mainWindow), box)) {
        std::fprintf(stderr, "kolvane_shot: no message box after the output button\n");
        return 1;
    }
    Sleep(300);
    PrintGeometry(box.window);
    return 0;
}

// The About command of the system menu, posted as the menu would send it.
int About(HWND mainWindow) {
    PostMessageA(mainWindow, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    const HWND about = e2e::WaitForProcessWindow(ProcessOf(mainWindow), kAboutTitle);
    if (about == nullptr) {
        std::fprintf(stderr, "kolvane_shot: no About box\n");
        return 1;
    }
    Sleep(300);
    PrintGeometry(about);
    return 0;
}

int CloseAbout(HWND mainWindow) {
    const HWND about = e2e::WaitForProcessWindow(ProcessOf(mainWindow), kAboutTitle);
    if (about == nullptr)
        return 1;
    e2e::PressButton(about, IDOK);
    return 0;
}

int Dismiss(HWND mainWindow) {
    e2e::MessageBoxInfo box;
    return e2e::WaitForMessageBox(ProcessOf(mainWindow), box) && e2e::DismissMessageBox(box) ? 0 : 1;
}

// The result window's 配置図 button; prints the chart window's geometry once it is there.
int Chart(HWND mainWindow) {
    const HWND result = e2e::WaitForProcessWindow(ProcessOf(mainWindow), "出力結果");
    if (result == nullptr)
        return 1;
    e2e::PressButton(result, IDC_SHOW_CHART);
    const HWND chart = e2e::WaitForProcessWindow(ProcessOf(mainWindow), "配置図");
    if (chart == nullptr) {
        std::fprintf(stderr, "kolvane_shot: no chart window\n");
        return 1;
    }
    SetWindowPos(chart, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Sleep(500);
    PrintGeometry(chart);
    return 0;
}

// Sizes a window as a drag on its frame would, or maximises or restores it as its caption buttons do,
// and prints its geometry once it has painted.
int Resize(HWND mainWindow, const std::string& title, const std::string& how) {
    const HWND window = e2e::WaitForProcessWindow(ProcessOf(mainWindow), title);
    if (window == nullptr) {
        std::fprintf(stderr, "kolvane_shot: no window %s\n", title.c_str());
        return 1;
    }
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (how == "maximize" || how == "restore") {
        PostMessageA(window, WM_SYSCOMMAND, how == "maximize" ? SC_MAXIMIZE : SC_RESTORE, 0);
    } else {
        int width = 0, height = 0;
        if (std::sscanf(how.c_str(), "%dx%d", &width, &height) != 2)
            return 2;
        SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    }
    Sleep(500);
    PrintGeometry(window);
    return 0;
}

int Close(HWND mainWindow) {
    const UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, ProcessOf(mainWindow)));
    e2e::PressButton(mainWindow, IDCANCEL);
    return process && WaitForSingleObject(process.get(), e2e::kWaitLimitMs) == WAIT_OBJECT_0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--desktop") {
        // Kept open for the life of the process: the thread uses it. Waits while Wine creates it.
        HDESK desktop = nullptr;
        for (DWORD waited = 0; desktop == nullptr && waited < e2e::kWaitLimitMs; waited += 50) {
            desktop = OpenDesktopA(argv[2], 0, FALSE, GENERIC_ALL);
            if (desktop == nullptr)
                Sleep(50);
        }
        if (desktop == nullptr || !SetThreadDesktop(desktop)) {
            std::fprintf(stderr, "kolvane_shot: cannot use desktop %s\n", argv[2]);
            return 1;
        }
        argc -= 2;
        argv += 2;
    }
    const std::string command = argc >= 2 ? argv[1] : "";
    const HWND mainWindow = MainWindow();
    if (mainWindow == nullptr) {
        std::fprintf(stderr, "kolvane_shot: Kolvane is not running\n");
        return 1;
    }
    if (command == "arrange")
        return Arrange(mainWindow);
    if (command == "front" && argc == 3)
        return Front(mainWindow, argv[2]);
    if (command == "pair" && argc == 4)
        return Pair(mainWindow, argv[2], argv[3]);
    if (command == "output")
        return Output(mainWindow);
    if (command == "dismiss")
        return Dismiss(mainWindow);
    if (command == "about")
        return About(mainWindow);
    if (command == "close-about")
        return CloseAbout(mainWindow);
    if (command == "chart")
        return Chart(mainWindow);
    if (command == "resize" && argc == 4)
        return Resize(mainWindow, argv[2], argv[3]);
    if (command == "close")
        return Close(mainWindow);
    std::fprintf(stderr,
                 "usage: kolvane_shot [--desktop <name>] arrange | front <title> | pair <title> <title> | output | "
                 "dismiss | about | close-about | chart | resize <title> <size>|maximize|restore | close\n");
    return 2;
}
