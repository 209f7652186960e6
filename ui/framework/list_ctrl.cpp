#include "ui/framework/list_ctrl.h"

#include <utility>

CListCtrl::~CListCtrl() {
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::DestroyWindow(std::exchange(m_hWnd, nullptr));
}

DWORD CListCtrl::GetExtendedStyle() const {
    return static_cast<DWORD>(::SendMessageA(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
}

DWORD CListCtrl::SetExtendedStyle(DWORD style) {
    return static_cast<DWORD>(::SendMessageA(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style));
}

int CListCtrl::InsertColumn(int column, const char* heading, int format, int width) {
    LVCOLUMNA info = {};
    info.mask = LVCF_FMT | LVCF_TEXT;
    info.fmt = format;
    info.pszText = const_cast<char*>(heading);
    if (width != -1) {
        info.mask |= LVCF_WIDTH;
        info.cx = width;
    }
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&info)));
}

int CListCtrl::InsertItem(int item, const char* text) {
    LVITEMA info = {};
    info.mask = LVIF_TEXT;
    info.iItem = item;
    info.pszText = const_cast<char*>(text);
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&info)));
}

BOOL CListCtrl::SetItemText(int item, int subItem, const char* text) {
    LVITEMA info = {};
    info.iSubItem = subItem;
    info.pszText = const_cast<char*>(text);
    return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SETITEMTEXTA, item, reinterpret_cast<LPARAM>(&info)));
}

// The control copies at most the buffer's size less one, so a copy that fills the buffer may be cut
// short: the buffer then grows until the text fits.
std::string CListCtrl::GetItemText(int item, int subItem) const {
    std::string text(256, '\0');
    for (;;) {
        LVITEMA info = {};
        info.iSubItem = subItem;
        info.pszText = text.data();
        info.cchTextMax = static_cast<int>(text.size());
        const auto length =
            static_cast<size_t>(::SendMessageA(m_hWnd, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&info)));
        if (length + 1 < text.size()) {
            text.resize(length);
            return text;
        }
        text.resize(text.size() * 2);
    }
}

int CListCtrl::GetItemCount() const {
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETITEMCOUNT, 0, 0));
}

int CListCtrl::GetNextItem(int start, int flags) const {
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETNEXTITEM, start, MAKELPARAM(flags, 0)));
}

// State image 1 is the empty box and 2 the ticked one; non-zero means ticked.
BOOL CListCtrl::GetCheck(int item) const {
    const auto state = static_cast<UINT>(::SendMessageA(m_hWnd, LVM_GETITEMSTATE, item, LVIS_STATEIMAGEMASK));
    return static_cast<BOOL>((state >> 12) - 1);
}

BOOL CListCtrl::SetCheck(int item, BOOL check) {
    LVITEMA info = {};
    info.stateMask = LVIS_STATEIMAGEMASK;
    info.state = INDEXTOSTATEIMAGEMASK(check ? 2 : 1);
    return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&info)));
}
