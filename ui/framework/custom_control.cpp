#include "ui/framework/custom_control.h"

#include <new>

#include "ui/framework/app.h"

CCustomControl::~CCustomControl() {
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, 0);
}

void CCustomControl::RegisterControlClass(const char* className) {
    WNDCLASSEXA info = {};
    info.cbSize = sizeof(info);
    // The class may already be there from an earlier call, and registering the same name twice
    // would fail.
    if (::GetClassInfoExA(::GetModuleHandleA(nullptr), className, &info))
        return;
    info.style = CS_HREDRAW | CS_VREDRAW;
    info.lpfnWndProc = &CCustomControl::WindowProc;
    info.hInstance = ::GetModuleHandleA(nullptr);
    info.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    info.hbrBackground = nullptr;                                    // the control paints all of itself
    info.lpszClassName = className;
    ::RegisterClassExA(&info);
}

void CCustomControl::Attach(HWND window) {
    m_hWnd = window;
    ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

// As in the dialogs, no exception leaves the procedure.
LRESULT CALLBACK CCustomControl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* const control = reinterpret_cast<CCustomControl*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    if (const MessageEntry* const entry = control ? control->GetMessageMap().Find(message, wParam, lParam) : nullptr) {
        try {
            return entry->call(*control, wParam, lParam);
        } catch (const std::bad_alloc&) {
            ::MessageBoxA(::GetParent(window), kOutOfMemoryText, ApplicationName(), MB_OK);
            return 0;
        } catch (...) {
            return 0;
        }
    }
    if (message == WM_NCDESTROY && control)
        control->m_hWnd = nullptr;
    return ::DefWindowProcA(window, message, wParam, lParam);
}
