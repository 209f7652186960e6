#pragma once

#include <windows.h>

#include <string>

#include "ui/framework/runtime_class.h"
#include "ui/framework/wnd.h"

// Restart-manager support flags of the application object.
constexpr DWORD AFX_RESTART_MANAGER_SUPPORT_RESTART = 0x01;

// What the user is told when a command runs out of memory.
extern const char kOutOfMemoryText[];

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
    void SetRegistryKey(const char* key);

    const char* m_pszAppName = nullptr;
    std::string m_registryKey;
    std::string m_profileName;
    CWnd* m_pMainWnd = nullptr;
    DWORD m_dwRestartManagerSupportFlags = 0;
};

CWinApp* GetApp();

// The application's main window, which owns a dialog that is given no parent; null when there is none.
HWND MainWindowHandle();

// Shell-namespace support for shell list and tree controls; the program holds one while its window runs.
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
