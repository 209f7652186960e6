#include "ui/about_dlg.h"

#include "ui/resource.h"

// No parent: the dialog takes the application's main window as owner and disables it while open.
CAboutDlg::CAboutDlg() : CDialogEx(IDD_ABOUTBOX, nullptr) {}

CAboutDlg::~CAboutDlg() = default;
