#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <string_view>
#include <vector>

#include "ui/framework/wnd.h"

// A report list view attached to a dialog's control (DDX_Control). It destroys that control when it
// goes, if the control still exists.
class CListCtrl : public CWnd {
  public:
    CListCtrl() = default;
    ~CListCtrl() override;

    DWORD GetExtendedStyle() const;
    DWORD SetExtendedStyle(DWORD style);
    int InsertColumn(int column, const char* heading, int format = LVCFMT_LEFT, int width = -1);
    int InsertItem(int item, const char* text);
    BOOL SetItemText(int item, int subItem, const char* text);
    std::string GetItemText(int item, int subItem) const;
    int GetItemCount() const;
    int GetNextItem(int start, int flags) const;
    BOOL GetCheck(int item) const;
    BOOL SetCheck(int item, BOOL check = TRUE);
    int GetColumnWidth(int column) const;
    BOOL SetColumnWidth(int column, int width);
    int GetColumnCount() const;
    // Pixels that `text` takes in the list's font, without the padding of a cell.
    int TextWidth(const char* text, size_t length) const;
    // Pixels that the widest of `texts` takes, measured in one device context.
    int WidestText(const std::vector<std::string_view>& texts) const;
    // The sub-item under the pointer if it rests on `item`, else -1.
    int SubItemUnderPointer(int item) const;
    // Off while many columns or items go in: each would otherwise repaint and rescroll the list. Turned
    // on again, the list repaints itself once.
    void SetRedraw(BOOL redraw);

    // For an owner-data list (LVS_OWNERDATA), whose rows are texts that the parent supplies on demand.
    void SetItemCountEx(int count, DWORD flags = LVSICF_NOINVALIDATEALL);
    // Repaints the rows from first to last if any of them is on screen; off-screen rows cost nothing.
    void RedrawItems(int first, int last);

    // Makes the check boxes of this owner-data list show `ticks`, one per row, which must outlive the
    // control. The standard state messages then read and write them, from this process or another, and
    // a click on a box or Space toggles them; each change reaches the parent as LVN_ITEMCHANGED, as
    // from an ordinary list. The parent shows them when it answers LVN_GETDISPINFOA (FillTick). A text
    // set with LVM_SETITEMTEXTA reaches the parent as LVN_SETDISPINFOA.
    void KeepTicksIn(std::vector<char>& ticks);
    // Answers the state part of an LVN_GETDISPINFOA for a list set up with KeepTicksIn.
    void FillTick(LVITEMA& item) const;

    // The first selected item, followed from the notifications the parent passes to FollowSelection, so
    // that nobody walks the items on every change. -1 when none is selected.
    void FollowSelection(const NMHDR& notification);
    int GetSelectedItem() const { return m_selected; }

  private:
    static LRESULT CALLBACK TickProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Unsubclass();
    LRESULT CallList(UINT message, WPARAM wParam, LPARAM lParam) const;
    LRESULT OnSetItemState(int item, const LVITEMA& state);
    LRESULT OnGetItemState(int item, UINT mask);
    LRESULT OnSetItemText(int item, const LVITEMA& text);
    void Toggle(int item);
    void SetTick(int item, bool ticked);
    void NotifyParent(NMHDR& header, UINT code) const;

    std::vector<char>* m_ticks = nullptr;
    WNDPROC m_listProc = nullptr;
    int m_selected = -1;
};
