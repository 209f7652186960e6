#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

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
};
