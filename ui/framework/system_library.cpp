#include "ui/framework/system_library.h"

#include <string>

// Looked up at run time: a static import would stop the program from starting on a Windows 7 without
// the loader update, which has no such call.
void RestrictDllSearchToSystemFolder() {
    using SetDirectories = BOOL(WINAPI*)(DWORD);
    if (const auto setDirectories = SystemProcedure<SetDirectories>("kernel32.dll", "SetDefaultDllDirectories"))
        setDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// Never freed: window classes and dialogs of these libraries may be in use until the process ends. A
// Windows 7 without the loader update lacks the search flag, hence the full path.
HMODULE LoadSystemLibrary(const char* name) {
    if (const HMODULE module = ::LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
        return module;
    char folder[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    return ::LoadLibraryExA((std::string(folder) + "\\" + name).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

FARPROC SystemProcedureAddress(const char* library, const char* name) {
    const HMODULE module = LoadSystemLibrary(library);
    return module ? ::GetProcAddress(module, name) : nullptr;
}

BOOL InitSystemCommonControls(const INITCOMMONCONTROLSEX& controls) {
    static const auto initControls =
        SystemProcedure<decltype(&::InitCommonControlsEx)>("comctl32.dll", "InitCommonControlsEx");
    return initControls ? initControls(&controls) : FALSE;
}
