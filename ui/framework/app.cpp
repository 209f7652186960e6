/*
 * Keeps one process-wide pointer to the application object and builds the program's basic services
 * around it: the message loop, the program's name, string resources converted to ANSI, and
 * settings under HKEY_CURRENT_USER. The constructor publishes the object, and GetApp and
 * MainWindowHandle read it from there. Settings work only after SetRegistryKey has named a key:
 * until then reads give the fallback or an empty string and writes return false. The visual
 * manager functions merely record which class description is the default.
 */
#include "ui/framework/app.h"

#include <shlwapi.h>

#include <cstring>
#include <string_view>

#include "core/wide_text.h"

#include "ui/framework/handles.h"

namespace {

CWinApp* g_app = nullptr;
const CRuntimeClass* g_defaultVisualManager = nullptr;

}  // namespace

const char kOutOfMemoryText[] = "メモリが不足しました。";
const char kUnknownFailureText[] = "予期しないエラーが発生しました。";

// Kept in a fixed buffer: the out-of-memory report needs the caption when nothing can be allocated.
const char* ApplicationName() {
    // Settled on the first call and reused after that. A program at C:\x\Plan.exe gives "Plan".
    static char name[MAX_PATH] = {};
    static bool settled = false;
    if (!settled) {
        char path[MAX_PATH] = {};
        ::GetModuleFileNameA(nullptr, path, MAX_PATH);
        // The shell's path calls know the code page's two-byte characters, whose second byte may be 0x5C.
        lstrcpynA(name, ::PathFindFileNameA(path), MAX_PATH);
        ::PathRemoveExtensionA(name);
        settled = true;
    }
    return name;
}

// Returns an empty string when the resource is missing or empty.
std::string LoadAnsiString(UINT id) {
    const wchar_t* text = nullptr;
    // A length of 0 asks for a read-only pointer into the resource itself.
    const int length = ::LoadStringW(::GetModuleHandleA(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || !text)
        return {};
    std::string ansi;
    // The resource text is counted, not null-terminated, so the length has to travel with the
    // pointer.
    FromWide(CP_THREAD_ACP, false, std::wstring_view(text, static_cast<size_t>(length)), ansi);
    return ansi;
}

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName) {
    g_app = this;
}

CWinApp::~CWinApp() {
    // A later object may have taken the pointer over; only the one still registered clears it.
    if (g_app == this)
        g_app = nullptr;
}

// Restart support registers the process with the restart manager; no recovery callback is offered.
BOOL CWinApp::InitInstance() {
    if (m_dwRestartManagerSupportFlags & AFX_RESTART_MANAGER_SUPPORT_RESTART)
        ::RegisterApplicationRestart(nullptr, 0);
    return TRUE;
}

int CWinApp::Run() {
    MSG message;
    // GetMessage gives 0 for WM_QUIT and -1 for an error, so testing for more than 0 ends the loop
    // on both.
    while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    // The exit code carried by WM_QUIT is not passed on.
    return 0;
}

CWinApp* GetApp() {
    return g_app;
}

HWND MainWindowHandle() {
    return g_app && g_app->m_pMainWnd ? g_app->m_pMainWnd->m_hWnd : nullptr;
}

void CWinApp::SetRegistryKey(const char* key) {
    m_registryKey = key;
    // The name given to the constructor wins; without one, the executable's name is used.
    m_profileName = m_pszAppName ? m_pszAppName : ApplicationName();
}

// With key "K" and profile name "P" this is Software\K\P; callers append the section as one more
// level.
std::string CWinApp::ProfileKey() const {
    return m_registryKey.empty() ? std::string() : "Software\\" + m_registryKey + "\\" + m_profileName;
}

UINT CWinApp::GetProfileInt(const char* section, const char* entry, int fallback) const {
    HKEY opened = nullptr;
    if (m_registryKey.empty() || ::RegOpenKeyExA(HKEY_CURRENT_USER, (ProfileKey() + "\\" + section).c_str(), 0,
                                                 KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        return static_cast<UINT>(fallback);
    const UniqueRegKey key(opened);
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    // The type is checked as well as the size, because a three-character string with its
    // terminator also fills four bytes.
    if (::RegQueryValueExA(key.get(), entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(value))
        return static_cast<UINT>(fallback);
    // A negative number written by WriteProfileInt comes back as the same 32 bits, unsigned: -1
    // reads as 0xFFFFFFFF.
    return value;
}

// Creates the keys it needs; null when that fails or no key is named.
UniqueRegKey CWinApp::SectionKey(const char* section) const {
    HKEY created = nullptr;
    if (m_registryKey.empty() ||
        ::RegCreateKeyExA(HKEY_CURRENT_USER, (ProfileKey() + "\\" + section).c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                          nullptr, &created, nullptr) != ERROR_SUCCESS)
        return UniqueRegKey();
    return UniqueRegKey(created);
}

bool CWinApp::WriteProfileInt(const char* section, const char* entry, int value) const {
    const UniqueRegKey key = SectionKey(section);
    const DWORD data = static_cast<DWORD>(value);
    return key && ::RegSetValueExA(key.get(), entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                                   sizeof(data)) == ERROR_SUCCESS;
}

std::string CWinApp::GetProfileString(const char* section, const char* entry) const {
    if (m_registryKey.empty())
        return {};
    const std::string key = ProfileKey() + "\\" + section;
    DWORD size = 0;
    // The first call only asks for the size, which counts the terminating null.
    if (::RegGetValueA(HKEY_CURRENT_USER, key.c_str(), entry, RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
            ERROR_SUCCESS ||
        size == 0)
        return {};
    std::string value(size, '\0');
    // A value that has outgrown the buffer since the size was asked makes this call fail, and the
    // result is empty.
    if (::RegGetValueA(HKEY_CURRENT_USER, key.c_str(), entry, RRF_RT_REG_SZ, nullptr, value.data(), &size) !=
        ERROR_SUCCESS)
        return {};
    // Cuts at the first null, which RegGetValue guarantees for strings: "abc" arrives as four
    // bytes and leaves three.
    value.resize(value.find('\0'));
    return value;
}

bool CWinApp::WriteProfileString(const char* section, const char* entry, const std::string& value) const {
    const UniqueRegKey key = SectionKey(section);
    // The added 1 stores the terminating null, which REG_SZ data must include.
    return key && ::RegSetValueExA(key.get(), entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                   static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

const CRuntimeClass* CMFCVisualManager::GetThisClass() {
    // One static object per class, so its address can serve as the class's identity.
    static const CRuntimeClass info{"CMFCVisualManager", nullptr};
    return &info;
}

void CMFCVisualManager::SetDefaultManager(const CRuntimeClass* managerClass) {
    g_defaultVisualManager = managerClass;
}

const CRuntimeClass* CMFCVisualManager::GetDefaultManager() {
    return g_defaultVisualManager;
}

const CRuntimeClass* CMFCVisualManagerWindows::GetThisClass() {
    static const CRuntimeClass info{"CMFCVisualManagerWindows", CMFCVisualManager::GetThisClass()};
    return &info;
}

void AfxEnableControlContainer() {}

void ControlBarCleanUp() {
    g_defaultVisualManager = nullptr;
}
