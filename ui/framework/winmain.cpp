#include <windows.h>

#include <new>

#include "ui/framework/app.h"
#include "ui/framework/dpi.h"
#include "ui/framework/system_library.h"

// Kept apart from the rest of the layer so that test executables can link it with their own entry point.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    RestrictDllSearchToSystemFolder();
    BecomeDpiAware();
    CWinApp* const app = GetApp();
    if (!app)
        return 0;
    if (!app->m_pszAppName)
        app->m_pszAppName = ApplicationName();
    try {
        return app->InitInstance() ? app->Run() : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
