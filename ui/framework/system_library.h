#pragma once

// Libraries that the system does not always take from its own folder are loaded by hand from there, so
// that a DLL of the same name beside the program, where users keep and share their tables, never runs.
//   RestrictDllSearchToSystemFolder();  // first thing in the process
//   auto run = SystemProcedure<BOOL(WINAPI*)(OPENFILENAMEA*)>("comdlg32.dll", "GetSaveFileNameA");

#include <windows.h>

#include <commctrl.h>

// Keeps every later DLL load, the system's own included, out of the program's folder.
void RestrictDllSearchToSystemFolder();

// The library of that name in the system folder, loaded for the life of the process; null if it fails.
HMODULE LoadSystemLibrary(const char* name);

FARPROC SystemProcedureAddress(const char* library, const char* name);

// A function of a system folder library; null when the library or the function is missing.
template <typename Function>
Function SystemProcedure(const char* library, const char* name) {
    // Through the generic function pointer type, which the compiler accepts as a cast of any other.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(SystemProcedureAddress(library, name)));
}

// InitCommonControlsEx of the system folder's comctl32. FALSE when the library or the call fails.
BOOL InitSystemCommonControls(const INITCOMMONCONTROLSEX& controls);
