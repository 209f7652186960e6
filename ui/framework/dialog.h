#pragma once

#include <windows.h>

#include "ui/framework/message_map.h"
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
// Its messages go to the handlers that its class's dispatch table names (see message_map.h); a message
// that no table names gets the dialog manager's default processing.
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
    // The table of the object's own class; each class with a table overrides it.
    virtual const MessageMap& GetMessageMap() const;
    static const MessageMap& GetThisMessageMap();
    // Asks for the dialog manager's default processing of the message being handled, which runs once
    // the handler has returned: the manager cannot be called from inside without re-entering us.
    void RequestDefaultProcessing();
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

  private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ReplyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Reply(const MessageEntry& entry, HWND window, WPARAM wParam, LPARAM lParam);
    INT_PTR Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND OwnerWindow() const;

    UINT m_templateId;
    CWnd* m_pParentWnd;
    bool* m_defaultRequested = nullptr;
    bool m_inModalLoop = false;
    bool m_endModal = false;
    INT_PTR m_modalResult = -1;
    WNDPROC m_windowProc = nullptr;  // the dialog manager's own procedure, which ReplyProc passes to
};

class CDialogEx : public CDialog {
  public:
    using CDialog::CDialog;

    static const CRuntimeClass* GetThisClass();
    virtual const CRuntimeClass* GetRuntimeClass() const;
};
