#pragma once

#include <windows.h>

#include "ui/framework/wnd.h"

// A child window of a class of our own that a dialog template names. The class is registered once
// (RegisterControlClass); after the dialog made the window, Attach routes its messages to OnMessage,
// and until then the system's defaults answer them.
//   CCustomControl::RegisterControlClass("KolvaneDayChart");   // before the dialog is created
//   m_view.Attach(GetDlgItem(IDC_CHART_VIEW));                 // in OnInitDialog
class CCustomControl : public CWnd {
  public:
    ~CCustomControl() override;

    static void RegisterControlClass(const char* className);
    void Attach(HWND window);

  protected:
    // True when the message was handled, with its reply in `result`.
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
