#pragma once

#include <windows.h>

#include "ui/framework/runtime_class.h"
#include "ui/framework/wnd.h"

// Data exchange between a dialog and its members; the program only attaches controls with it.
class CDataExchange {
  public:
    explicit CDataExchange(CWnd* dialog) : m_pDlgWnd(dialog) {}

    CWnd* m_pDlgWnd;
};

// Attaches `control` to the dialog's child window `id`, once.
void DDX_Control(CDataExchange* exchange, int id, CWnd& control);

// A dialog built from a template in the executable's resources, modal (DoModal) or modeless (Create).
// A derived class routes its messages in OnMessage and hands everything else to its base's OnMessage.
class CDialog : public CWnd {
  public:
    CDialog(UINT templateId, CWnd* parent);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    virtual BOOL OnInitDialog();
    void EndDialog(int result);

  protected:
    virtual void DoDataExchange(CDataExchange* exchange);
    virtual void OnOK();
    virtual void OnCancel();
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void Default();
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

  private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND OwnerWindow() const;

    UINT m_templateId;
    CWnd* m_pParentWnd;
    bool* m_defaultRequested = nullptr;
    bool m_inModalLoop = false;
    bool m_endModal = false;
    INT_PTR m_modalResult = -1;
};

class CDialogEx : public CDialog {
  public:
    using CDialog::CDialog;

    static const CRuntimeClass* GetThisClass();
    virtual const CRuntimeClass* GetRuntimeClass() const;
};

// True when `command` (a WM_COMMAND wParam) is notification `code` from control or command `id`.
bool IsCommand(WPARAM command, int id, int code);
