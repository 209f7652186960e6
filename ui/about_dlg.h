#pragma once

#include "ui/framework/dialog.h"

// The About box: icon, version line and OK, with nothing of its own beyond the template.
class CAboutDlg : public CDialogEx {
  public:
    CAboutDlg();
    ~CAboutDlg() override;
};
