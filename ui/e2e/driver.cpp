/*
 * Starts a program in a folder of its own and works its windows from outside, as a user would.
 * Installation fills the folder, ChildProcess starts the program there, and its process id then
 * finds the windows while its handle gives access to the memory that list-view requests need.
 * Questions are sent with a time limit and answered at once; presses, clicks and keys are posted,
 * and the functions that must know the outcome poll for it with WaitUntil. ChildProcess::Start has
 * to succeed before the id and the handle are of use.
 */
#include "driver.h"

#include <commctrl.h>

#include <cstdio>
#include <functional>
#include <utility>

namespace e2e {
namespace {

// Sent messages reach a window of the other process only while its thread pumps messages, so every
// one of them is bounded.
constexpr UINT kSendLimitMs = 5000;

// The return value says only whether the window answered in time; the answer itself goes to
// `result`, which stays untouched on failure. Callers need both, since an answer of 0 can be a
// refusal, as with LVM_GETSUBITEMRECT.
bool SendBounded(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    DWORD_PTR value = 0;
    if (SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kSendLimitMs, &value) == 0)
        return false;
    result = static_cast<LRESULT>(value);
    return true;
}

std::string ClassName(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof(name));
    return name;
}

// Memory inside the other process, for list-view messages that carry pointers.
class RemoteBuffer {
  public:
    // The process handle is borrowed and must outlive the buffer, whose destructor uses it again.
    // A failed allocation leaves a null address, so callers test Address() before they read or
    // write.
    RemoteBuffer(HANDLE process, size_t size)
        : m_process(process),
          m_address(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {}
    // A copy would release the same remote block a second time.
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;
    ~RemoteBuffer() {
        if (m_address != nullptr)
            VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE);
    }
    char* Address() const { return static_cast<char*>(m_address); }
    // A partial transfer counts as failure, here and in Read.
    bool Write(size_t offset, const void* data, size_t size) const {
        SIZE_T written = 0;
        return WriteProcessMemory(m_process, Address() + offset, data, size, &written) && written == size;
    }
    bool Read(size_t offset, void* data, size_t size) const {
        SIZE_T read = 0;
        return ReadProcessMemory(m_process, Address() + offset, data, size, &read) && read == size;
    }

  private:
    HANDLE m_process;
    void* m_address;
};

// The layout of a remote buffer for text queries: the request structure at 0, the text from byte
// 256 on, 4096 bytes long, so 4352 bytes in all. The gap keeps the text that the list writes from
// overwriting the request.
constexpr size_t kTextOffset = 256;
constexpr size_t kTextSize = 4096;

// Writes the request structure, asks the list, and reads back the zero-terminated text it wrote.
template <typename Request>
bool RemoteTextQuery(const RemoteBuffer& remote,
                     HWND window,
                     UINT message,
                     WPARAM index,
                     Request request,
                     std::string& text) {
    // A larger request would run into the text area.
    static_assert(sizeof(Request) <= kTextOffset);
    const char zero = 0;
    LRESULT result = 0;
    // The text area is emptied first because one buffer serves many queries: if the list wrote
    // nothing, the text of the previous cell would be read again.
    if (!remote.Write(kTextOffset, &zero, 1) || !remote.Write(0, &request, sizeof(request)) ||
        !SendBounded(window, message, index, reinterpret_cast<LPARAM>(remote.Address()), result))
        return false;
    // The whole area is fetched because the messages used here don't all answer with a text
    // length; the text is then cut at its first zero byte.
    std::string buffer(kTextSize, '\0');
    if (!remote.Read(kTextOffset, buffer.data(), buffer.size()))
        return false;
    text = buffer.substr(0, buffer.find('\0'));
    return true;
}

// The texts of one row's first `columns` columns, appended to `texts`, and its check mark.
bool ReadRow(const RemoteBuffer& remote,
             HWND list,
             int item,
             int columns,
             std::vector<std::string>& texts,
             bool& checked) {
    for (int c = 0; c < columns; ++c) {
        LVITEMA request = {};
        request.iSubItem = c;
        // This address is valid only in the other process, where the list writes through it. Here
        // it is just a number to pass on and must not be dereferenced.
        request.pszText = remote.Address() + kTextOffset;
        request.cchTextMax = kTextSize;
        std::string text;
        if (!RemoteTextQuery(remote, list, LVM_GETITEMTEXTA, static_cast<WPARAM>(item), request, text))
            return false;
        texts.push_back(text);
    }
    LRESULT state = 0;
    if (!SendBounded(list, LVM_GETITEMSTATE, static_cast<WPARAM>(item), LVIS_STATEIMAGEMASK, state))
        return false;
    // The state image index sits in bits 12 to 15: 1 is an empty box, 2 a ticked one. A state of
    // 0x2000 gives 2 and reads as ticked; 0x1000 gives 1, and a row without a box gives 0, both
    // unticked.
    checked = ((state & LVIS_STATEIMAGEMASK) >> 12) == 2;
    return true;
}

}  // namespace

// Each file is read back, since the folder's writer reports no failure of its own.
bool WriteFiles(const TempFolder& folder, const Files& files) {
    for (const auto& [name, bytes] : files) {
        if (ReadBytes(folder.Write(name, bytes)) != bytes)
            return false;
    }
    return true;
}

bool Installation::Install(const std::string& program, const std::string& exeName, const Files& files) {
    // Set before the copy, so it names the intended place even when Install fails.
    exePath = folder.Path(exeName);
    return CopyIn(program, exeName) && WriteFiles(folder, files);
}

bool Installation::CopyIn(const std::string& from, const std::string& name) const {
    // FALSE lets the copy replace a file of the same name.
    return CopyFileA(from.c_str(), folder.Path(name).c_str(), FALSE) != FALSE;
}

bool Installation::CopyInFrom(const std::string& from, const std::vector<std::string>& names) const {
    for (const std::string& name : names) {
        if (!CopyIn(from + "\\" + name, name))
            return false;
    }
    return true;
}

bool Installation::Exists(const std::string& name) const {
    return GetFileAttributesA(folder.Path(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

ChildProcess::~ChildProcess() {
    // A wait of 0 ms only asks whether the program still runs; one that has ended by itself is
    // left alone. TerminateProcess returns before the process is gone, hence the second wait, of
    // at most 5 seconds. The click tests declare the process after its installation, so it is
    // ended before the installation is destroyed.
    if (m_process && WaitForSingleObject(m_process.get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(m_process.get(), 1);
        WaitForSingleObject(m_process.get(), 5000);
    }
}

bool ChildProcess::Start(const std::string& exePath, const std::string& folder, const std::string& arguments) {
    // The quotes keep a path with spaces together as the first argument. `arguments` is appended
    // as it is, so the caller quotes its parts where needed.
    std::string commandLine = "\"" + exePath + "\"";
    if (!arguments.empty())
        commandLine += " " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    // Under a loaded Wine a start now and then fails at once and succeeds when asked again; a start that
    // keeps failing is still a failure, with its error said.
    constexpr int kTries = 5;
    // Left only by success or by the fifth failure, so there are at most four pauses of 200 ms.
    for (int attempt = 1;; ++attempt) {
        if (CreateProcessA(exePath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                           &startup, &info))
            break;
        // Read before anything else is called, since a later call may overwrite the error code.
        const DWORD error = GetLastError();
        std::fprintf(stderr, "starting %s failed (error %lu), try %d of %d\n", exePath.c_str(), error, attempt, kTries);
        if (attempt == kTries)
            return false;
        Sleep(200);
    }
    // Only the process handle is kept. While it is open, the system does not give the process id
    // to another process, so window searches by m_id cannot match a stranger.
    CloseHandle(info.hThread);
    m_process = UniqueHandle(info.hProcess);
    m_id = info.dwProcessId;
    return true;
}

DWORD ChildProcess::Id() const {
    return m_id;
}

HANDLE ChildProcess::Handle() const {
    return m_process.get();
}

bool ChildProcess::WaitForExit(DWORD limitMs) const {
    return WaitForSingleObject(m_process.get(), limitMs) == WAIT_OBJECT_0;
}

std::string WindowText(HWND window) {
    LRESULT length = 0;
    if (!SendBounded(window, WM_GETTEXTLENGTH, 0, 0, length))
        return {};
    // One byte more than the length, for the terminator that WM_GETTEXT writes but does not count:
    // a text of 5 bytes needs a buffer of 6 and answers 5. The system carries this message's
    // buffer across processes, so no RemoteBuffer is needed. An empty result can mean no text or
    // no answer.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    LRESULT copied = 0;
    if (!SendBounded(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), copied))
        return {};
    text.resize(static_cast<size_t>(copied));
    return text;
}

HWND FindProcessWindowIf(DWORD processId, const std::function<bool(HWND)>& accepted) {
    // Carries the arguments through EnumWindows' single LPARAM. It may live on the stack and hold
    // a reference, because EnumWindows returns only after its last callback.
    struct Search {
        DWORD processId;
        const std::function<bool(HWND)>& accepted;
        HWND found;
    } search{processId, accepted, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            // The process is compared first, so `accepted` is asked only about windows of that
            // process. TRUE continues the enumeration; FALSE below ends it at the first match.
            if (owner != s.processId || !s.accepted(window))
                return TRUE;
            s.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindProcessWindow(DWORD processId, const std::string& title, const char* className) {
    return FindProcessWindowIf(processId, [&](HWND window) {
        char text[512] = {};
        // For a window of another process this reads the stored caption without sending a message,
        // so a busy program does not hold up the search.
        GetWindowTextA(window, text, sizeof(text));
        return title == text && (className == nullptr || ClassName(window) == className);
    });
}

HWND WaitForProcessWindow(DWORD processId, const std::string& title, const char* className) {
    HWND found = nullptr;
    // The assignment inside the condition keeps the latest search result, so a wait that runs out
    // returns null.
    WaitUntil([&] { return (found = FindProcessWindow(processId, title, className)) != nullptr; });
    return found;
}

bool WaitForVisible(HWND window) {
    return WaitUntil([&] { return IsWindowVisible(window) != FALSE; });
}

// A message box is a visible dialog whose text sits in a static control with the id 0xFFFF.
bool FindMessageBox(DWORD processId, MessageBoxInfo& box) {
    const HWND found = FindProcessWindowIf(processId, [](HWND window) {
        // #32770 is the class of ordinary dialogs as well, so the static text and the OK button
        // are required too.
        if (!IsWindowVisible(window) || ClassName(window) != "#32770")
            return false;
        const HWND text = GetDlgItem(window, 0xFFFF);
        return text != nullptr && ClassName(text) == "Static" && GetDlgItem(window, IDOK) != nullptr;
    });
    if (found == nullptr)
        return false;
    box.window = found;
    box.owner = GetWindow(box.window, GW_OWNER);
    char caption[512] = {};
    GetWindowTextA(box.window, caption, sizeof(caption));
    box.caption = caption;
    // GetWindowTextA cannot read a control in another process, so the text is asked for with
    // WM_GETTEXT, through WindowText.
    box.text = WindowText(GetDlgItem(box.window, 0xFFFF));
    return true;
}

bool WaitForMessageBox(DWORD processId, MessageBoxInfo& box) {
    return WaitUntil([&] { return FindMessageBox(processId, box); });
}

bool Answers(HWND window, UINT limitMs) {
    DWORD_PTR value = 0;
    // WM_NULL does nothing in the window; a reply shows that its thread is handling messages.
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, limitMs, &value) != 0;
}

void PressButton(HWND dialog, int id) {
    // Posted, because the command may open a modal message box, and a sent message would not
    // return until that box closed. The caller waits for the effect itself.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

bool DismissMessageBox(const MessageBoxInfo& box) {
    PressButton(box.window, IDOK);
    return WaitUntil([&] { return !IsWindow(box.window); });
}

bool ReadList(const ChildProcess& process, HWND list, ListContents& contents) {
    contents = {};
    const RemoteBuffer remote(process.Handle(), kTextOffset + kTextSize);
    if (list == nullptr || remote.Address() == nullptr)
        return false;
    LRESULT header = 0, columns = 0, rows = 0;
    // The header is a control of its own, and its item count is the number of columns. A list
    // without one cannot be read; a list without rows gives headings only and succeeds.
    if (!SendBounded(list, LVM_GETHEADER, 0, 0, header) || header == 0 ||
        !SendBounded(reinterpret_cast<HWND>(header), HDM_GETITEMCOUNT, 0, 0, columns) ||
        !SendBounded(list, LVM_GETITEMCOUNT, 0, 0, rows))
        return false;
    char* const text = remote.Address() + kTextOffset;
    for (LRESULT c = 0; c < columns; ++c) {
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT;
        column.pszText = text;
        column.cchTextMax = kTextSize;
        std::string heading;
        if (!RemoteTextQuery(remote, list, LVM_GETCOLUMNA, c, column, heading))
            return false;
        contents.headings.push_back(heading);
    }
    for (LRESULT r = 0; r < rows; ++r) {
        std::vector<std::string> row;
        bool checked = false;
        if (!ReadRow(remote, list, static_cast<int>(r), static_cast<int>(columns), row, checked))
            return false;
        contents.cells.push_back(row);
        contents.checks.push_back(checked);
    }
    return true;
}

bool ReadListItem(const ChildProcess& process,
                  HWND list,
                  int item,
                  int columns,
                  std::vector<std::string>& texts,
                  bool& checked) {
    texts.clear();
    const RemoteBuffer remote(process.Handle(), kTextOffset + kTextSize);
    // The caller says how many columns to read, so the header isn't asked. That suits polling: the
    // paste test reads just the first two cells of a row until they change.
    return list != nullptr && remote.Address() != nullptr && ReadRow(remote, list, item, columns, texts, checked);
}

bool ClickListCell(const ChildProcess& process, HWND list, int item, int subItem) {
    const RemoteBuffer remote(process.Handle(), sizeof(RECT));
    RECT cell = {};
    // LVM_GETSUBITEMRECT takes its input in the rectangle it fills: the column in `top`, the
    // wanted part in `left`. LVIR_LABEL leaves out the icon and check box area, so a click in the
    // middle changes no tick.
    cell.top = subItem;
    cell.left = LVIR_LABEL;
    LRESULT result = 0;
    if (list == nullptr || remote.Address() == nullptr ||
        !SendBounded(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), FALSE, result) ||
        !remote.Write(0, &cell, sizeof(cell)) ||
        !SendBounded(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(remote.Address()),
                     result) ||
        result == 0 || !remote.Read(0, &cell, sizeof(cell)))
        return false;
    // The middle in client coordinates: a cell from 100 to 180 across and 40 to 56 down is clicked
    // at (140, 48).
    const LPARAM point = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageA(list, WM_LBUTTONUP, 0, point);
    return WaitUntil([&] {
        LRESULT state = 0;
        return SendBounded(list, LVM_GETITEMSTATE, static_cast<WPARAM>(item), LVIS_SELECTED, state) &&
               (state & LVIS_SELECTED);
    });
}

bool OpenCellMenu(const ChildProcess& process, HWND window, HWND list, int item, int subItem, HWND& menu) {
    const RemoteBuffer remote(process.Handle(), sizeof(RECT));
    RECT cell = {};
    cell.top = subItem;
    cell.left = LVIR_LABEL;
    LRESULT result = 0;
    if (list == nullptr || remote.Address() == nullptr || !remote.Write(0, &cell, sizeof(cell)) ||
        !SendBounded(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(remote.Address()),
                     result) ||
        result == 0 || !remote.Read(0, &cell, sizeof(cell)))
        return false;
    POINT centre = {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    // WM_CONTEXTMENU carries screen coordinates, while the list answered in its own. The row isn't
    // scrolled to here, so it must be in view already.
    ClientToScreen(list, &centre);
    // A menu that the program dismissed at once (a click still in its queue closes it) is asked for again.
    constexpr DWORD kAskAgainMs = 4000;
    const ULONGLONG deadline = GetTickCount64() + kWaitLimitMs;
    do {
        PostMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(centre.x, centre.y));
        // One that stays a moment is the one to choose from; an activation still on its way may close it.
        if (WaitUntil([&] { return (menu = OpenMenu(process.Id())) != nullptr; }, kAskAgainMs)) {
            Sleep(200);
            if (IsWindow(menu) && IsWindowVisible(menu))
                return true;
        }
    } while (GetTickCount64() < deadline);
    return false;
}

HWND OpenMenu(DWORD processId) {
    // #32768 is the system's window class for menus. An open menu is a top-level window, so the
    // search by process finds it.
    return FindProcessWindowIf(
        processId, [](HWND candidate) { return IsWindowVisible(candidate) && ClassName(candidate) == "#32768"; });
}

bool ChooseMenuEntry(HWND menu, int downs) {
    // In a menu opened with nothing highlighted, the first Down goes to the first entry, so
    // `downs` is 1 for the first and 3 for the third. Separators are skipped and not counted.
    for (int i = 0; i < downs; ++i) {
        PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageA(menu, WM_KEYUP, VK_DOWN, 0);
    }
    PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageA(menu, WM_KEYUP, VK_RETURN, 0);
    return WaitUntil([&] { return !IsWindow(menu) || !IsWindowVisible(menu); });
}

void CloseMenus(DWORD processId) {
    // Escape closes one menu level at a time, so the search is repeated until no menu is left. A
    // menu that does not go away ends the attempt instead of looping forever.
    for (HWND menu = OpenMenu(processId); menu != nullptr; menu = OpenMenu(processId)) {
        PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageA(menu, WM_KEYUP, VK_ESCAPE, 0);
        if (!WaitUntil([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }))
            return;
    }
}

bool SetListItemState(const ChildProcess& process, HWND list, int item, UINT state, UINT mask) {
    const RemoteBuffer remote(process.Handle(), sizeof(LVITEMA));
    LVITEMA request = {};
    request.state = state;
    // Only the bits in `mask` change. State 0x2000 with mask 0xF000 ticks a row and leaves its
    // selection alone.
    request.stateMask = mask;
    LRESULT result = 0;
    return list != nullptr && remote.Address() != nullptr && remote.Write(0, &request, sizeof(request)) &&
           SendBounded(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(remote.Address()),
                       result) &&
           result != 0;
}

std::string WindowsPath(const std::string& path) {
    // Only a path from the root is converted, to drive Z:, which Wine maps to the root by default:
    // /tmp/a.csv becomes Z:\tmp\a.csv. Others, the empty one included, come back unchanged.
    if (path.empty() || path[0] != '/')
        return path;
    std::string converted = "Z:" + path;
    for (char& c : converted)
        if (c == '/')
            c = '\\';
    return converted;
}

}  // namespace e2e
