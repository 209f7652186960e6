#pragma once

// Drives a running Kolvane.exe from outside its process: finds its windows, reads message boxes and
// list views, and presses buttons by posting messages (a sent message could block on a modal box).

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "test_support/temp_folder.h"
#include "ui/framework/handles.h"

namespace e2e {

// Every wait for the other process ends after this many milliseconds. Waits end as soon as their
// condition holds, so the limit only bounds a failure; on a loaded machine a Wine process has been seen
// to take over 10 s to show its first window.
constexpr DWORD kWaitLimitMs = 30000;

using Files = std::vector<std::pair<std::string, std::string>>;

// Polls `done` until it holds (true) or the limit has passed (false).
template <typename Predicate>
bool WaitUntil(Predicate done, DWORD limitMs = kWaitLimitMs) {
    const ULONGLONG deadline = GetTickCount64() + limitMs;
    while (!done()) {
        if (GetTickCount64() >= deadline)
            return false;
        Sleep(20);
    }
    return true;
}

// Each (name, bytes) pair as a file of `folder`; false when a file does not hold its bytes after.
bool WriteFiles(const TempFolder& folder, const Files& files);

// A copy of the program in a fresh folder, with the given files beside it.
struct Installation {
    TempFolder folder;
    std::string exePath;

    bool Install(const std::string& program, const std::string& exeName, const Files& files);
    // Copies a file from elsewhere into the folder under `name`.
    bool CopyIn(const std::string& from, const std::string& name) const;
    bool Exists(const std::string& name) const;
    // Copies the named files of `folder` in under their own names.
    bool CopyInFrom(const std::string& folder, const std::vector<std::string>& names) const;
};

// A started program; terminated on destruction unless it has ended by then.
class ChildProcess {
  public:
    ChildProcess() = default;
    ChildProcess(ChildProcess&&) = default;
    ChildProcess& operator=(ChildProcess&&) = default;
    ~ChildProcess();
    bool Start(const std::string& exePath, const std::string& folder, const std::string& arguments = {});
    DWORD Id() const;
    HANDLE Handle() const;
    bool WaitForExit(DWORD limitMs) const;

  private:
    UniqueHandle m_process;
    DWORD m_id = 0;
};

struct MessageBoxInfo {
    HWND window = nullptr;
    HWND owner = nullptr;
    std::string caption;
    std::string text;
};

struct ListContents {
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> cells;
    std::vector<bool> checks;
};

std::string WindowText(HWND window);
// The first top-level window of the process for which `accepted` holds; null when there is none.
HWND FindProcessWindowIf(DWORD processId, const std::function<bool(HWND)>& accepted);
HWND FindProcessWindow(DWORD processId, const std::string& title, const char* className = nullptr);
HWND WaitForProcessWindow(DWORD processId, const std::string& title, const char* className = nullptr);
bool WaitForVisible(HWND window);
bool FindMessageBox(DWORD processId, MessageBoxInfo& box);
bool WaitForMessageBox(DWORD processId, MessageBoxInfo& box);
// True when the window's thread handles a message within the limit.
bool Answers(HWND window, UINT limitMs);
void PressButton(HWND dialog, int id);
bool DismissMessageBox(const MessageBoxInfo& box);
bool ReadList(const ChildProcess& process, HWND list, ListContents& contents);
// The texts of one row's first `columns` columns and its check mark.
bool ReadListItem(const ChildProcess& process,
                  HWND list,
                  int item,
                  int columns,
                  std::vector<std::string>& texts,
                  bool& checked);
// A click at the centre of one cell of a row shown by the list, posted as the mouse would send it;
// true once the row is selected, which the click makes it.
bool ClickListCell(const ChildProcess& process, HWND list, int item, int subItem);
// The menu that a right click on one cell of a table window's grid opens: WM_CONTEXTMENU posted to the
// window at the cell's centre, as the list sends it; true once the process shows a popup menu, whose
// window is then in `menu`.
bool OpenCellMenu(const ChildProcess& process, HWND window, HWND list, int item, int subItem, HWND& menu);
// The popup menu that the process shows, or null.
HWND OpenMenu(DWORD processId);
// Closes with Escape every menu that the process shows.
void CloseMenus(DWORD processId);
// Moves down the open menu `downs` entries from none (separators are skipped, disabled entries not) and
// chooses that entry with Enter, as the keyboard does; true once the menu has closed.
bool ChooseMenuEntry(HWND menu, int downs);
// LVM_SETITEMSTATE on one item (-1: every item); true when the list accepted it.
bool SetListItemState(const ChildProcess& process, HWND list, int item, UINT state, UINT mask);
std::string WindowsPath(const std::string& path);

}  // namespace e2e
