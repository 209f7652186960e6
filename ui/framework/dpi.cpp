#include "ui/framework/dpi.h"

#include "core/display_scale.h"
#include "ui/framework/system_library.h"

namespace {

// The awareness contexts' values, which headers for older systems lack.
const auto kPerMonitorAwareV2 = reinterpret_cast<HANDLE>(-4);  // NOLINT(performance-no-int-to-ptr)
const auto kPerMonitorAware = reinterpret_cast<HANDLE>(-3);    // NOLINT(performance-no-int-to-ptr)
constexpr int kProcessPerMonitorDpiAware = 2;

int ScreenDpi() {
    const HDC screen = ::GetDC(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : kBaseDpi;
    if (screen)
        ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kBaseDpi;
}

}  // namespace

// Each call is looked up at run time: Windows 7 has only the last one, Windows 8.1 the one before.
void BecomeDpiAware() {
    using SetContext = BOOL(WINAPI*)(HANDLE);
    if (const auto setContext = SystemProcedure<SetContext>("user32.dll", "SetProcessDpiAwarenessContext")) {
        if (setContext(kPerMonitorAwareV2) || setContext(kPerMonitorAware))
            return;
    }
    using SetAwareness = HRESULT(WINAPI*)(int);
    if (const auto setAwareness = SystemProcedure<SetAwareness>("shcore.dll", "SetProcessDpiAwareness")) {
        if (SUCCEEDED(setAwareness(kProcessPerMonitorDpiAware)))
            return;
    }
    ::SetProcessDPIAware();
}

int WindowDpi(HWND window) {
    using GetForWindow = UINT(WINAPI*)(HWND);
    static const auto getForWindow = SystemProcedure<GetForWindow>("user32.dll", "GetDpiForWindow");
    if (getForWindow && window) {
        if (const UINT dpi = getForWindow(window); dpi > 0)
            return static_cast<int>(dpi);
    }
    return ScreenDpi();
}
