#include "ui/framework/dialog.h"

#include <exception>
#include <new>
#include <utility>

#include "ui/framework/app.h"

namespace {

constexpr ATOM kDialogClassAtom = 32770;

// These messages return their value from the dialog procedure itself, not through DWLP_MSGRESULT.
bool ReturnsDirectly(UINT message) {
    switch (message) {
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON:
        case WM_INITDIALOG:
            return true;
        default:
            return false;
    }
}

// Keyboard navigation (Tab, Enter, Escape) for whichever of the thread's dialogs the message is for, so
// that the modeless editors answer their keys while a modal loop runs.
bool RouteToDialog(MSG& message) {
    const HWND root = message.hwnd ? ::GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (!root || ::GetClassLongPtrA(root, GCW_ATOM) != kDialogClassAtom)
        return false;
    return ::IsDialogMessageA(root, &message);
}

// The box is shown from inside the catch, while the exception's text still exists. The message then
// counts as handled, without the default processing that the handler may have asked for.
bool ReportFailure(HWND window, const char* text, bool& defaultRequested) {
    ::MessageBoxA(window, text, ApplicationName(), MB_OK);
    defaultRequested = false;
    return true;
}

}  // namespace

void DDX_Control(CDataExchange* exchange, int id, CWnd& control) {
    if (!control.m_hWnd)
        control.m_hWnd = exchange->m_pDlgWnd->GetDlgItem(id);
}

bool MessageEntry::Matches(UINT message, WPARAM wParam, LPARAM lParam) const {
    if (message != this->message)
        return false;
    switch (message) {
        case WM_COMMAND:
            return LOWORD(wParam) == id && HIWORD(wParam) == code;
        case WM_NOTIFY:
            return wParam == id && reinterpret_cast<const NMHDR*>(lParam)->code == code;
        default:
            return true;
    }
}

const MessageEntry* MessageMap::Find(UINT message, WPARAM wParam, LPARAM lParam) const {
    for (const MessageMap* map = this; map; map = map->base) {
        for (const MessageEntry* entry = map->begin; entry != map->end; ++entry) {
            if (entry->Matches(message, wParam, lParam))
                return entry;
        }
    }
    return nullptr;
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_pParentWnd(parent) {}

// The procedure is cut off first: the window's last messages must not reach a half-destroyed object.
CDialog::~CDialog() {
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        ::SetWindowLongPtrA(m_hWnd, DWLP_USER, 0);
        ::DestroyWindow(std::exchange(m_hWnd, nullptr));
    }
}

HWND CDialog::OwnerWindow() const {
    return m_pParentWnd ? m_pParentWnd->m_hWnd : MainWindowHandle();
}

// A loop of our own rather than DialogBox: the system's loop would give only the modal dialog its keys.
INT_PTR CDialog::DoModal() {
    const HWND owner = OwnerWindow();
    m_inModalLoop = true;
    m_endModal = false;
    m_modalResult = -1;
    // Disabled before creation: the dialog takes the activation already while it initialises.
    const bool disableOwner = owner && ::IsWindowEnabled(owner);
    if (disableOwner)
        ::EnableWindow(owner, FALSE);
    if (!::CreateDialogParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_templateId), owner, DialogProc,
                              reinterpret_cast<LPARAM>(this))) {
        if (disableOwner)
            ::EnableWindow(owner, TRUE);
        m_inModalLoop = false;
        return -1;
    }
    if (!m_endModal && m_hWnd && !::IsWindowVisible(m_hWnd))
        ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    MSG message;
    while (!m_endModal && m_hWnd) {
        const BOOL got = ::GetMessageA(&message, nullptr, 0, 0);
        if (got == -1)
            break;
        if (got == 0) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (!RouteToDialog(message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
    }
    m_inModalLoop = false;
    // The owner is enabled again before the dialog goes, so that the activation can return to it.
    if (disableOwner)
        ::EnableWindow(owner, TRUE);
    if (m_hWnd) {
        if (owner && ::GetActiveWindow() == m_hWnd)
            ::SetActiveWindow(owner);
        ::DestroyWindow(m_hWnd);
    }
    return m_modalResult;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_templateId = templateId;
    m_pParentWnd = parent;
    return ::CreateDialogParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId), OwnerWindow(), DialogProc,
                                reinterpret_cast<LPARAM>(this)) != nullptr;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

// For a modeless dialog the system's EndDialog only hides the window; it stays until it is destroyed.
void CDialog::EndDialog(int result) {
    if (m_inModalLoop) {
        m_modalResult = result;
        m_endModal = true;
    }
    ::EndDialog(m_hWnd, result);
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

// OnOK and OnCancel are virtual, so a class that overrides them needs no entries of its own.
const MessageMap& CDialog::GetThisMessageMap() {
    static constexpr MessageEntry kEntries[] = {
        MessageEntry::Command<&CDialog::OnOK>(IDOK, BN_CLICKED),
        MessageEntry::Command<&CDialog::OnCancel>(IDCANCEL, BN_CLICKED),
    };
    static const MessageMap map{nullptr, kEntries};
    return map;
}

const MessageMap& CDialog::GetMessageMap() const {
    return GetThisMessageMap();
}

// The dialog manager runs a message's default processing when the procedure returns FALSE.
void CDialog::RequestDefaultProcessing() {
    if (m_defaultRequested)
        *m_defaultRequested = true;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange exchange(this);
    (void)saveAndValidate;
    DoDataExchange(&exchange);
    return TRUE;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtrA(window, DWLP_USER, lParam);
        auto* const dialog = reinterpret_cast<CDialog*>(lParam);
        dialog->m_hWnd = window;
        dialog->m_windowProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CDialog::ReplyProc)));
    }
    auto* const dialog = reinterpret_cast<CDialog*>(::GetWindowLongPtrA(window, DWLP_USER));
    if (!dialog)
        return FALSE;
    const INT_PTR result = dialog->Dispatch(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrA(window, DWLP_USER, 0);
        dialog->m_hWnd = nullptr;
    }
    return result;
}

// A notification whose handler replies gets that reply as the window procedure's result. Through the
// dialog manager it would go by DWLP_MSGRESULT, which Wine's manager clears after every message, so
// each reply would cost a write to the server: a list asks for every cell it paints.
LRESULT CALLBACK CDialog::ReplyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* const dialog = reinterpret_cast<CDialog*>(::GetWindowLongPtrA(window, DWLP_USER));
    if (!dialog || !dialog->m_windowProc)
        return ::DefDlgProcA(window, message, wParam, lParam);
    if (message == WM_NOTIFY) {
        const MessageEntry* const entry = dialog->GetMessageMap().Find(message, wParam, lParam);
        if (entry && entry->replies)
            return dialog->Reply(*entry, window, wParam, lParam);
    }
    return ::CallWindowProcA(dialog->m_windowProc, window, message, wParam, lParam);
}

LRESULT CDialog::Reply(const MessageEntry& entry, HWND window, WPARAM wParam, LPARAM lParam) {
    bool defaultRequested = false;
    try {
        return entry.call(*this, wParam, lParam);
    } catch (const std::bad_alloc&) {
        ReportFailure(window, kOutOfMemoryText, defaultRequested);
    } catch (const std::exception& error) {
        ReportFailure(window, *error.what() ? error.what() : kUnknownFailureText, defaultRequested);
    } catch (...) {
        ReportFailure(window, kUnknownFailureText, defaultRequested);
    }
    return 0;
}

// No exception leaves a window procedure. One that a handler throws is reported in a message box with
// its text, and the program goes on with the next message.
INT_PTR CDialog::Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    bool defaultRequested = false;
    bool* const outer = std::exchange(m_defaultRequested, &defaultRequested);
    LRESULT result = 0;
    bool handled = false;
    bool replies = true;
    try {
        if (message == WM_INITDIALOG) {
            result = OnInitDialog();
            handled = true;
        } else if (const MessageEntry* const entry = GetMessageMap().Find(message, wParam, lParam)) {
            result = entry->call(*this, wParam, lParam);
            handled = true;
            replies = entry->replies;
        }
    } catch (const std::bad_alloc&) {
        handled = ReportFailure(window, kOutOfMemoryText, defaultRequested);
    } catch (const std::exception& error) {
        handled = ReportFailure(window, *error.what() ? error.what() : kUnknownFailureText, defaultRequested);
    } catch (...) {
        handled = ReportFailure(window, kUnknownFailureText, defaultRequested);
    }
    m_defaultRequested = outer;
    if (!handled || defaultRequested)
        return FALSE;
    if (ReturnsDirectly(message))
        return result;
    // Written only when it changes: under Wine every write is a call to the server.
    if (replies && ::GetWindowLongPtrA(window, DWLP_MSGRESULT) != result)
        ::SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
    return TRUE;
}

const CRuntimeClass* CDialogEx::GetThisClass() {
    static const CRuntimeClass info{"CDialogEx", nullptr};
    return &info;
}

const CRuntimeClass* CDialogEx::GetRuntimeClass() const {
    return GetThisClass();
}
