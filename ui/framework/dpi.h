#pragma once

// The monitor's dots per inch, which the windows scale their own pixel sizes by (core/display_scale.h).

#include <windows.h>

// Makes the process aware of each monitor's dpi, as far as the system offers it: per monitor (second
// form, then first), else the system's dpi. First thing in the process, before any window.
void BecomeDpiAware();

// The dpi that `window` is laid out for: its monitor's where the system says so, else the screen's.
int WindowDpi(HWND window);

// The dpi pair that WM_DPICHANGED carries in its first parameter (both halves are equal).
inline int DpiOfChange(WPARAM dpis) {
    return HIWORD(dpis);
}
