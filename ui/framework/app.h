#pragma once

#include <windows.h>

#include <string>

#include "ui/framework/handles.h"
#include "ui/framework/runtime_class.h"
#include "ui/framework/wnd.h"

// Restart-manager support flags of the application object.
constexpr DWORD AFX_RESTART_MANAGER_SUPPORT_RESTART = 0x01;

// What the user is told when a command runs out of memory, or fails with an error that has no text.
extern const char kOutOfMemoryText[];
extern const char kUnknownFailureText[];

// String resource `id` of the executable, converted into the thread's ANSI code page; empty when there
// is no such string.
std::string LoadAnsiString(UINT id);

// The executable's file name without folder and extension; the caption of every message box.
const char* ApplicationName();

// The application object. Exactly one exists; the entry point finds it and calls InitInstance.
class CWinApp {
  public:
    explicit CWinApp(const char* appName = nullptr);
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    virtual BOOL InitInstance();
    virtual int Run();

    const char* m_pszAppName = nullptr;
    CWnd* m_pMainWnd = nullptr;
    DWORD m_dwRestartManagerSupportFlags = 0;

    // Names where the user's settings live: HKEY_CURRENT_USER\Software\<key>\<profile name>.
    void SetRegistryKey(const char* key);
    std::string m_registryKey;
    std::string m_profileName;

    // One setting as a number under <section> of the settings' key; `fallback` when it was never written
    // or no key is named. Writing creates the keys it needs and is false when that fails.
    UINT GetProfileInt(const char* section, const char* entry, int fallback) const;
    bool WriteProfileInt(const char* section, const char* entry, int value) const;
    // The same for a text; empty when it was never written or no key is named.
    std::string GetProfileString(const char* section, const char* entry) const;
    bool WriteProfileString(const char* section, const char* entry, const std::string& value) const;
    // The settings' key below HKEY_CURRENT_USER; empty before SetRegistryKey.
    std::string ProfileKey() const;

  private:
    UniqueRegKey SectionKey(const char* section) const;
};

// The start-up calls that do little here, kept together:
// - CShellManager is held while the main window runs; no shell list or tree control is used, so it is empty.
// - The visual manager names the look of frames and control bars; there are none, so only the choice is kept.
// - AfxEnableControlContainer prepares ActiveX hosting; no dialog holds such a control, so it does nothing.
// - ControlBarCleanUp forgets the visual manager chosen at start-up; there are no control bars to free.
class CShellManager {};

class CMFCVisualManager {
  public:
    static const CRuntimeClass* GetThisClass();
    static void SetDefaultManager(const CRuntimeClass* managerClass);
    static const CRuntimeClass* GetDefaultManager();
};

class CMFCVisualManagerWindows : public CMFCVisualManager {
  public:
    static const CRuntimeClass* GetThisClass();
};

void AfxEnableControlContainer();
void ControlBarCleanUp();

CWinApp* GetApp();

// The application's main window, which owns a dialog that is given no parent; null when there is none.
HWND MainWindowHandle();
