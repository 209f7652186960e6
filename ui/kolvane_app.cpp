/*
 * Holds the program's single application object, built before WinMain runs, whose InitInstance
 * sets up the common controls and then stays inside the modal main dialog until it closes.
 */
#include "ui/kolvane_app.h"

#include <memory>

#include "ui/framework/system_library.h"
#include "ui/kolvane_dlg.h"

CKolvaneApp theApp;

CKolvaneApp::CKolvaneApp() : CWinApp(nullptr) {
    m_dwRestartManagerSupportFlags = AFX_RESTART_MANAGER_SUPPORT_RESTART;
}

CKolvaneApp::~CKolvaneApp() = default;

// Returns FALSE: the program ends with its main window, without a message loop of its own.
BOOL CKolvaneApp::InitInstance() {
    INITCOMMONCONTROLSEX controls = {};
    // The structure is two 4-byte DWORDs, hence 8.
    controls.dwSize = 8;
    controls.dwICC = ICC_WIN95_CLASSES;
    InitSystemCommonControls(controls);
    CWinApp::InitInstance();
    AfxEnableControlContainer();
    auto shellManager = std::make_unique<CShellManager>();
    CMFCVisualManager::SetDefaultManager(CMFCVisualManagerWindows::GetThisClass());
    SetRegistryKey("アプリケーション ウィザードで生成されたローカル アプリケーション");
    {
        CKolvaneDlg dialog;
        m_pMainWnd = &dialog;
        dialog.DoModal();
        // The dialog is a local of this block, so the pointer must not outlive it.
        m_pMainWnd = nullptr;
        shellManager.reset();
        ControlBarCleanUp();
    }
    return FALSE;
}
