#include "ui/framework/list_ctrl.h"

#include <algorithm>
#include <utility>

namespace {

constexpr UINT kUnticked = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kTicked = INDEXTOSTATEIMAGEMASK(2);

bool IsTickedState(UINT state) {
    return (state & LVIS_STATEIMAGEMASK) == kTicked;
}

UINT TickState(bool ticked) {
    return ticked ? kTicked : kUnticked;
}

}  // namespace

CListCtrl::~CListCtrl() {
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        Unsubclass();
        ::DestroyWindow(std::exchange(m_hWnd, nullptr));
    }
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

int CListCtrl::GetColumnWidth(int column) const {
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETCOLUMNWIDTH, column, 0));
}

BOOL CListCtrl::SetColumnWidth(int column, int width) {
    return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(width, 0)));
}

int CListCtrl::GetColumnCount() const {
    const HWND heading = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, LVM_GETHEADER, 0, 0));
    return heading ? static_cast<int>(::SendMessageA(heading, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

int CListCtrl::TextWidth(const char* text, size_t length) const {
    const HDC dc = ::GetDC(m_hWnd);
    if (!dc)
        return 0;
    const HGDIOBJ font = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, text, static_cast<int>(length), &size);
    ::SelectObject(dc, font);
    ::ReleaseDC(m_hWnd, dc);
    return size.cx;
}

int CListCtrl::WidestText(const std::vector<std::string_view>& texts) const {
    if (texts.empty())
        return 0;
    const HDC dc = ::GetDC(m_hWnd);
    if (!dc)
        return 0;
    const HGDIOBJ font = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
    int widest = 0;
    for (const std::string_view text : texts) {
        SIZE size = {};
        ::GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
        widest = std::max<int>(widest, size.cx);
    }
    ::SelectObject(dc, font);
    ::ReleaseDC(m_hWnd, dc);
    return widest;
}

int CListCtrl::SubItemUnderPointer(int item) const {
    LVHITTESTINFO hit = {};
    ::GetCursorPos(&hit.pt);
    ::ScreenToClient(m_hWnd, &hit.pt);
    if (::SendMessageA(m_hWnd, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)) != item || hit.iItem != item)
        return -1;
    return hit.iSubItem;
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
    info.state = TickState(check != FALSE);
    return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&info)));
}

void CListCtrl::SetRedraw(BOOL redraw) {
    ::SendMessageA(m_hWnd, WM_SETREDRAW, redraw, 0);
}

void CListCtrl::SetItemCountEx(int count, DWORD flags) {
    ::SendMessageA(m_hWnd, LVM_SETITEMCOUNT, count, flags);
}

void CListCtrl::RedrawItems(int first, int last) {
    const auto top = static_cast<int>(::SendMessageA(m_hWnd, LVM_GETTOPINDEX, 0, 0));
    const auto page = static_cast<int>(::SendMessageA(m_hWnd, LVM_GETCOUNTPERPAGE, 0, 0));
    // One more than a page: a partly visible row at the bottom is not counted in the page.
    if (last < top || first > top + page)
        return;
    ::SendMessageA(m_hWnd, LVM_REDRAWITEMS, std::max(first, top), std::min(last, top + page));
}

// The list keeps no state image of its own rows: it asks the parent for it (the callback mask), and the
// state messages are answered here from the ticks.
void CListCtrl::KeepTicksIn(std::vector<char>& ticks) {
    m_ticks = &ticks;
    ::SendMessageA(m_hWnd, LVM_SETCALLBACKMASK, LVIS_STATEIMAGEMASK, 0);
    // The window's own slots, not SetWindowSubclass: under Wine that looks the chain up in a window
    // property, a call to the server on every message.
    ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_listProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CListCtrl::TickProc)));
}

void CListCtrl::FillTick(LVITEMA& item) const {
    if (!(item.mask & LVIF_STATE) || !m_ticks || item.iItem < 0 || static_cast<size_t>(item.iItem) >= m_ticks->size())
        return;
    item.state = (item.state & ~LVIS_STATEIMAGEMASK) | TickState((*m_ticks)[static_cast<size_t>(item.iItem)] != 0);
    item.stateMask |= LVIS_STATEIMAGEMASK;
}

// The first selected item: a gain can only move it up; when it loses its selection the next selected
// one is searched from there, since none lies before it. A change that takes the selection away from
// every item comes with the item -1.
void CListCtrl::FollowSelection(const NMHDR& notification) {
    int from = 0;
    int to = 0;
    bool gained = false;
    if (notification.code == LVN_ITEMCHANGED) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(notification);
        if (!(change.uChanged & LVIF_STATE) || !((change.uNewState ^ change.uOldState) & LVIS_SELECTED))
            return;
        from = to = change.iItem;
        gained = (change.uNewState & LVIS_SELECTED) != 0;
    } else if (notification.code == LVN_ODSTATECHANGED) {
        const auto& change = reinterpret_cast<const NMLVODSTATECHANGE&>(notification);
        if (!((change.uNewState ^ change.uOldState) & LVIS_SELECTED))
            return;
        from = change.iFrom;
        to = change.iTo;
        gained = (change.uNewState & LVIS_SELECTED) != 0;
    } else {
        return;
    }
    if (gained) {
        if (from >= 0 && (m_selected < 0 || from < m_selected))
            m_selected = from;
    } else if (from == -1) {
        m_selected = -1;
    } else if (m_selected >= from && m_selected <= to) {
        m_selected = GetNextItem(to, LVNI_SELECTED);
    }
}

// Put back before the control goes, so that no message reaches a list object that is gone.
void CListCtrl::Unsubclass() {
    if (!m_listProc)
        return;
    ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(std::exchange(m_listProc, nullptr)));
    ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
}

LRESULT CListCtrl::CallList(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::CallWindowProcW(m_listProc, m_hWnd, message, wParam, lParam);
}

// A Unicode procedure, as the control's own is: no message is translated on its way through.
LRESULT CALLBACK CListCtrl::TickProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& list = *reinterpret_cast<CListCtrl*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case LVM_SETITEMSTATE:
            if (lParam && (reinterpret_cast<const LVITEMA*>(lParam)->stateMask & LVIS_STATEIMAGEMASK))
                return list.OnSetItemState(static_cast<int>(wParam), *reinterpret_cast<const LVITEMA*>(lParam));
            break;
        case LVM_GETITEMSTATE:
            if (static_cast<UINT>(lParam) & LVIS_STATEIMAGEMASK)
                return list.OnGetItemState(static_cast<int>(wParam), static_cast<UINT>(lParam));
            break;
        case LVM_SETITEMTEXTA:
            if (lParam)
                return list.OnSetItemText(static_cast<int>(wParam), *reinterpret_cast<const LVITEMA*>(lParam));
            break;
        // Only a press on the box toggles: on a full-row-select list every point of a row hits as
        // LVHT_ONITEM, which contains the box's bit. The second press of a double click toggles nothing,
        // as on the control's own check boxes.
        case WM_LBUTTONDOWN: {
            LVHITTESTINFO hit = {};
            hit.pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            const auto item = static_cast<int>(::SendMessageA(window, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
            if (item >= 0 && (hit.flags & LVHT_ONITEM) == LVHT_ONITEMSTATEICON)
                list.Toggle(item);
            break;
        }
        case WM_KEYDOWN:
            if (wParam == VK_SPACE)
                list.Toggle(
                    static_cast<int>(::SendMessageA(window, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED)));
            break;
        case WM_NCDESTROY: {
            const WNDPROC listProc = list.m_listProc;
            list.Unsubclass();
            return ::CallWindowProcW(listProc, window, message, wParam, lParam);
        }
        default:
            break;
    }
    return list.CallList(message, wParam, lParam);
}

// The tick is stored here; any other state bits (selection, focus) go on to the control.
LRESULT CListCtrl::OnSetItemState(int item, const LVITEMA& state) {
    if (item < -1 || item >= static_cast<int>(m_ticks->size()))
        return FALSE;
    SetTick(item, IsTickedState(state.state));
    if (!(state.stateMask & ~LVIS_STATEIMAGEMASK))
        return TRUE;
    LVITEMA rest = state;
    rest.stateMask &= ~LVIS_STATEIMAGEMASK;
    return CallList(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rest));
}

LRESULT CListCtrl::OnGetItemState(int item, UINT mask) {
    if (item < 0 || item >= static_cast<int>(m_ticks->size()))
        return 0;
    const UINT others = mask & ~LVIS_STATEIMAGEMASK;
    const auto state = others ? static_cast<UINT>(CallList(LVM_GETITEMSTATE, static_cast<WPARAM>(item), others)) : 0u;
    return state | TickState((*m_ticks)[static_cast<size_t>(item)] != 0);
}

// An owner-data list keeps no texts, so a text set on it goes to the parent, which holds them.
LRESULT CListCtrl::OnSetItemText(int item, const LVITEMA& text) {
    if (item < 0 || item >= static_cast<int>(m_ticks->size()))
        return FALSE;
    NMLVDISPINFOA change = {};
    change.item.mask = LVIF_TEXT;
    change.item.iItem = item;
    change.item.iSubItem = text.iSubItem;
    change.item.pszText = text.pszText;
    NotifyParent(change.hdr, LVN_SETDISPINFOA);
    RedrawItems(item, item);
    return TRUE;
}

void CListCtrl::Toggle(int item) {
    if (item >= 0 && item < static_cast<int>(m_ticks->size()))
        SetTick(item, !(*m_ticks)[static_cast<size_t>(item)]);
}

// Reported only when the tick changes, as an ordinary list reports a state change; item -1 is every row.
void CListCtrl::SetTick(int item, bool ticked) {
    std::vector<char>& ticks = *m_ticks;
    bool wasTicked = false;
    if (item == -1) {
        if (std::all_of(ticks.begin(), ticks.end(), [&](char t) { return (t != 0) == ticked; }))
            return;
        std::fill(ticks.begin(), ticks.end(), static_cast<char>(ticked));
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        wasTicked = !ticked;
    } else {
        wasTicked = ticks[static_cast<size_t>(item)] != 0;
        if (wasTicked == ticked)
            return;
        ticks[static_cast<size_t>(item)] = static_cast<char>(ticked);
        RedrawItems(item, item);
    }
    NMLISTVIEW change = {};
    change.iItem = item;
    change.uChanged = LVIF_STATE;
    change.uNewState = TickState(ticked);
    change.uOldState = TickState(wasTicked);
    NotifyParent(change.hdr, LVN_ITEMCHANGED);
}

void CListCtrl::NotifyParent(NMHDR& header, UINT code) const {
    header.hwndFrom = m_hWnd;
    header.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    header.code = code;
    ::SendMessageA(::GetParent(m_hWnd), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}
