/*
 * Lets tests drive real windows without a user: a hook answers message boxes, a fixed reply
 * replaces the file dialog, and list views, clipboard and keyboard are read or set through Win32
 * calls. The hook and the dialog runner are static functions that receive no object, so each finds
 * its own through a file-level pointer that constructors set and destructors put back or clear.
 * Both helpers therefore work only while their object lives, and should be scoped around the
 * action they serve.
 */
#include "ui/tests/ui_test_support.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "ui/framework/dpi.h"
#include "ui/framework/system_library.h"
#include "ui/kolvane_dlg.h"

namespace {

// The program registers the common controls in InitInstance; tests create its windows without it.
const bool g_commonControls = InitSystemCommonControls({sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES}) != FALSE;
// As the program's WinMain does, before any window.
const bool g_dpiAware = (BecomeDpiAware(), true);

// The catcher built last, or null when none lives; Hook checks for null.
MessageBoxCatcher* g_catcher = nullptr;
// Cleared, not handed back, when a fake ends, so only one fake may live at a time.
FakeFileDialog* g_fileDialog = nullptr;

// "#32770" is the system's window class for dialogs, message boxes included. A longer class name
// is cut to 15 characters and still cannot match.
bool IsDialogWindow(HWND window) {
    char name[16] = {};
    ::GetClassNameA(window, name, sizeof(name));
    return std::string(name) == "#32770";
}

// Our dialogs keep their object in DWLP_USER from WM_INITDIALOG on, before they are ever activated.
bool IsMessageBox(HWND window) {
    // Control 0xFFFF is the one that holds a message box's text; Hook reads the text from it.
    return IsDialogWindow(window) && ::GetWindowLongPtrA(window, DWLP_USER) == 0 &&
           ::GetDlgItem(window, 0xFFFF) != nullptr;
}

}  // namespace

// The hook covers the calling thread only, so boxes raised by other threads are not caught.
MessageBoxCatcher::MessageBoxCatcher()
    : m_hook(::SetWindowsHookExA(WH_CBT, Hook, nullptr, ::GetCurrentThreadId())),
      m_outer(std::exchange(g_catcher, this)) {}

MessageBoxCatcher::~MessageBoxCatcher() {
    g_catcher = m_outer;
}

std::vector<std::string> MessageBoxCatcher::Texts() const {
    std::vector<std::string> texts;
    for (const CaughtBox& box : boxes)
        texts.push_back(box.text);
    return texts;
}

LRESULT CALLBACK MessageBoxCatcher::Hook(int code, WPARAM wParam, LPARAM lParam) {
    // This code arrives just before the window becomes active, when its controls already exist and
    // their text can be read.
    if (code == HCBT_ACTIVATE && g_catcher) {
        const auto window = reinterpret_cast<HWND>(wParam);
        if (IsMessageBox(window)) {
            // OK is posted, not sent, because the box is still being activated: it closes once its
            // own message loop takes the command.
            g_catcher->boxes.push_back(
                {WindowText(::GetDlgItem(window, 0xFFFF)), WindowText(window), ::GetWindow(window, GW_OWNER), window});
            ::PostMessageA(window, WM_COMMAND, IDOK, 0);
            // The box is still open here, so its handle is valid. The callback gets a reference
            // into `boxes` and must not clear that vector while using it.
            if (g_catcher->onBox)
                g_catcher->onBox(g_catcher->boxes.back());
        } else if (IsDialogWindow(window) && g_catcher->onDialog) {
            g_catcher->onDialog(window);
        }
    }
    // Passed on for every code; a nonzero result for an activation would stop the window from
    // becoming active.
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

FakeFileDialog::FakeFileDialog(std::optional<std::string> answer)
    : m_answer(std::move(answer)), m_previous(SetFileDialogRunner(Run)) {
    g_fileDialog = this;
}

FakeFileDialog::~FakeFileDialog() {
    SetFileDialogRunner(m_previous);
    g_fileDialog = nullptr;
}

std::optional<std::string> FakeFileDialog::Run(const FileDialogSettings& settings) {
    g_fileDialog->calls.push_back(settings);
    // Returns a copy, so each call gets the same answer.
    return g_fileDialog->m_answer;
}

ScopedFile::ScopedFile(std::string path, const std::string& content) : m_path(std::move(path)) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // constructor returns. Binary mode keeps line ends as given.
    std::ofstream(m_path, std::ios::binary) << content;
}

ScopedFile::~ScopedFile() {
    ::DeleteFileA(m_path.c_str());
}

std::string ExecutableFolder() {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return FolderOf(path);
}

void PumpMessages() {
    MSG message;
    // Ends as soon as the queue is empty, without waiting, and also handles messages posted
    // meanwhile.
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
}

int ItemCount(HWND list) {
    return static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
}

int ColumnCount(HWND list) {
    // A list view has no message for its column count; its header control has one.
    const auto header = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
    return static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
}

std::string ColumnHeading(HWND list, int column) {
    char text[512] = {};
    LVCOLUMNA info = {};
    info.mask = LVCF_TEXT;
    info.pszText = text;
    info.cchTextMax = sizeof(text);
    ::SendMessageA(list, LVM_GETCOLUMNA, column, reinterpret_cast<LPARAM>(&info));
    return text;
}

int ColumnWidth(HWND list, int column) {
    return static_cast<int>(::SendMessageA(list, LVM_GETCOLUMNWIDTH, column, 0));
}

std::string ItemText(HWND list, int item, int subItem) {
    std::string text(4096, '\0');
    LVITEMA info = {};
    info.iSubItem = subItem;
    info.pszText = text.data();
    info.cchTextMax = static_cast<int>(text.size());
    // The message returns the length copied without the terminator, which trims the buffer to the
    // text; at most 4095 bytes are read.
    text.resize(static_cast<size_t>(::SendMessageA(list, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&info))));
    return text;
}

bool IsTicked(HWND list, int item) {
    const auto state = static_cast<UINT>(::SendMessageA(list, LVM_GETITEMSTATE, item, LVIS_STATEIMAGEMASK));
    // State image 1 is an empty box and 2 a ticked one; an item without a box has 0 and reads as
    // not ticked.
    return (state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
}

namespace {

void SetState(HWND list, int item, UINT state, UINT mask) {
    LVITEMA info = {};
    info.state = state;
    info.stateMask = mask;
    ::SendMessageA(list, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&info));
}

}  // namespace

void SetTicked(HWND list, int item, bool ticked) {
    SetState(list, item, INDEXTOSTATEIMAGEMASK(ticked ? 2 : 1), LVIS_STATEIMAGEMASK);
}

void Select(HWND list, int item) {
    // Item -1 means every item, so the old selection is gone before the new one is set.
    SetState(list, -1, 0, LVIS_SELECTED);
    SetState(list, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void Deselect(HWND list, int item) {
    SetState(list, item, 0, LVIS_SELECTED);
}

bool PutClipboardUnicode(const std::wstring& text) {
    if (!::OpenClipboard(nullptr))
        return false;
    ::EmptyClipboard();
    // One more character for the terminator, by which readers of this format find the end.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(::GlobalLock(memory), text.c_str(), bytes);
    ::GlobalUnlock(memory);
    // Once this succeeds the memory belongs to the system, so it is not freed here.
    const bool put = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    ::CloseClipboard();
    return put;
}

// The bytes of one clipboard format up to its zero terminator; "<none>" when it is missing.
std::string ClipboardBytes(UINT format) {
    if (!::OpenClipboard(nullptr))
        return "<closed>";
    std::string bytes = "<none>";
    if (const HANDLE data = ::GetClipboardData(format)) {
        const char* const text = static_cast<const char*>(::GlobalLock(data));
        const size_t size = ::GlobalSize(data);
        const size_t unit = format == CF_UNICODETEXT ? 2 : 1;
        size_t length = 0;
        // A UTF-16 text ends only where both bytes are zero: "A" is 41 00, whose single zero must
        // not stop the scan. The block's size bounds the loop if no terminator comes.
        while (length + unit <= size && (text[length] != 0 || (unit == 2 && text[length + 1] != 0)))
            length += unit;
        bytes.assign(text, length);
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return bytes;
}

KeysHeld::KeysHeld(std::initializer_list<BYTE> keys) {
    ::GetKeyboardState(m_saved);
    // Works on a copy, so that m_saved keeps the state that the destructor restores; 0x80 is the
    // bit for a key that is down.
    BYTE held[256];
    std::memcpy(held, m_saved, sizeof(held));
    for (const BYTE key : keys)
        held[key] = 0x80;
    ::SetKeyboardState(held);
}

KeysHeld::~KeysHeld() {
    ::SetKeyboardState(m_saved);
}

void PressCtrl(HWND window, char key) {
    // Both messages are sent, not posted, so they are handled while `ctrl` still lives. The
    // key-up's top two bits say that the key was down and is being released.
    const KeysHeld ctrl({VK_CONTROL, VK_LCONTROL});
    ::SendMessageA(window, WM_KEYDOWN, static_cast<WPARAM>(key), 1);
    ::SendMessageA(window, WM_KEYUP, static_cast<WPARAM>(key), static_cast<LPARAM>(0xC0000001u));
}
