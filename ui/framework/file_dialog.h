#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/framework/wnd.h"

// (description, pattern) pairs in menu order, such as {"CSVファイル(.csv)", "*.csv"}.
using FileFilters = std::vector<std::pair<std::string, std::string>>;

// What a file dialog is asked to do.
struct FileDialogSettings {
    bool openDialog = true;
    std::string defaultExtension;
    std::string fileName;
    std::string folder;  // where the dialog opens; empty: where the system chooses
    DWORD flags = 0;
    FileFilters filters;
    HWND owner = nullptr;
    bool modernStyle = true;
};

// Runs a file dialog: the chosen full path, or nothing when the user cancels. The system's dialog is
// the default; SetFileDialogRunner swaps it (for tests) and returns the one it replaced.
using FileDialogRunner = std::optional<std::string> (*)(const FileDialogSettings& settings);
FileDialogRunner SetFileDialogRunner(FileDialogRunner runner);
std::optional<std::string> RunSystemFileDialog(const FileDialogSettings& settings);

// The common file dialog. The filters come as pairs, not as the "description|pattern||" string that
// would only be split again here.
class CFileDialog {
  public:
    CFileDialog(BOOL openFileDialog,
                const char* defaultExtension = nullptr,
                const char* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                FileFilters filters = {},
                CWnd* parent = nullptr,
                BOOL vistaStyle = TRUE);

    INT_PTR DoModal();
    std::string GetPathName() const;
    void SetFolder(const std::string& folder);

  private:
    FileDialogSettings m_settings;
    std::string m_pathName;
};
