#pragma once

#include "ui/framework/app.h"

// The application object: prepares the platform, runs the main window modally, tidies up.
class CKolvaneApp : public CWinApp {
  public:
    CKolvaneApp();
    ~CKolvaneApp() override;

    BOOL InitInstance() override;
};

extern CKolvaneApp theApp;
