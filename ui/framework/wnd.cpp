#include "ui/framework/wnd.h"

#include "ui/framework/app.h"

// The reported length is an upper bound; the copy tells the real one.
std::string WindowText(HWND window) {
    std::string text(static_cast<size_t>(::GetWindowTextLengthA(window)), '\0');
    text.resize(static_cast<size_t>(::GetWindowTextA(window, text.data(), static_cast<int>(text.size()) + 1)));
    return text;
}

BOOL CWnd::ShowWindow(int command) {
    return ::ShowWindow(m_hWnd, command);
}

void CWnd::SetWindowText(const char* text) {
    ::SetWindowTextA(m_hWnd, text);
}

std::string CWnd::GetWindowText() const {
    return WindowText(m_hWnd);
}

HWND CWnd::GetDlgItem(int id) const {
    return ::GetDlgItem(m_hWnd, id);
}

void CWnd::SetDlgItemText(int id, const char* text) {
    ::SetDlgItemTextA(m_hWnd, id, text);
}

std::string CWnd::GetDlgItemText(int id) const {
    return WindowText(GetDlgItem(id));
}

BOOL CWnd::IsIconic() const {
    return ::IsIconic(m_hWnd);
}

void CWnd::GetClientRect(RECT* rect) const {
    ::GetClientRect(m_hWnd, rect);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

HMENU CWnd::GetSystemMenu(BOOL revert) const {
    return ::GetSystemMenu(m_hWnd, revert);
}

// Every message of the program: this window as owner (none while it has no window yet), the application
// name as caption, OK only.
int CWnd::MessageBox(const char* text) {
    return ::MessageBoxA(m_hWnd, text, ApplicationName(), MB_OK);
}
