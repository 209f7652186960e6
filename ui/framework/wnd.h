#pragma once

#include <windows.h>

#include <string>

// A window object: the handle of a window that exists elsewhere, with the calls the program makes on it.
// The ANSI forms of the system calls are used throughout; every text is a byte string of the ANSI code page.
class CWnd {
  public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    virtual ~CWnd() = default;

    BOOL ShowWindow(int command);
    void SetWindowText(const char* text);
    std::string GetWindowText() const;
    HWND GetDlgItem(int id) const;
    void SetDlgItemText(int id, const char* text);
    std::string GetDlgItemText(int id) const;
    BOOL IsIconic() const;
    void GetClientRect(RECT* rect) const;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    HMENU GetSystemMenu(BOOL revert) const;
    int MessageBox(const char* text);

    HWND m_hWnd = nullptr;
};

// The text of any window of this process, in the ANSI code page.
std::string WindowText(HWND window);
