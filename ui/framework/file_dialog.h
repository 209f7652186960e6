#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/framework/wnd.h"

// What a file dialog is asked to do. `filters` holds (description, pattern) pairs in menu order.
struct FileDialogSettings {
    bool openDialog = true;
    std::string defaultExtension;
    std::string fileName;
    DWORD flags = 0;
    std::vector<std::pair<std::string, std::string>> filters;
    HWND owner = nullptr;
    bool modernStyle = true;
};

// Runs a file dialog: the chosen full path, or nothing when the user cancels. The system's dialog is
// the default; SetFileDialogRunner swaps it (for tests) and returns the one it replaced.
using FileDialogRunner = std::optional<std::string> (*)(const FileDialogSettings& settings);
FileDialogRunner SetFileDialogRunner(FileDialogRunner runner);
std::optional<std::string> RunSystemFileDialog(const FileDialogSettings& settings);

// The common file dialog. The filter is "description|pattern|...|" with an extra "|" at the end.
class CFileDialog {
  public:
    CFileDialog(BOOL openFileDialog,
                const char* defaultExtension = nullptr,
                const char* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                const char* filter = nullptr,
                CWnd* parent = nullptr,
                DWORD size = 0,
                BOOL vistaStyle = TRUE);

    INT_PTR DoModal();
    std::string GetPathName() const;

  private:
    FileDialogSettings m_settings;
    std::string m_pathName;
};
