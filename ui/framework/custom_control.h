#pragma once

#include <windows.h>

#include "ui/framework/message_map.h"
#include "ui/framework/wnd.h"

// A child window of a class of our own that a dialog template names. The class is registered once
// (RegisterControlClass); after the dialog made the window, Attach routes its messages to the handlers
// of the class's dispatch table (message_map.h), and the system's defaults answer the others.
//   CCustomControl::RegisterControlClass("KolvaneDayChart");   // before the dialog is created
//   m_view.Attach(GetDlgItem(IDC_CHART_VIEW));                 // in OnInitDialog
class CCustomControl : public CWnd {
  public:
    ~CCustomControl() override;

    static void RegisterControlClass(const char* className);
    void Attach(HWND window);

  protected:
    // The table of the control's class; it names no base table.
    virtual const MessageMap& GetMessageMap() const = 0;

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
