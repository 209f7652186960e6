#include "ui/framework/file_dialog.h"

#include <commdlg.h>
#include <shobjidl.h>

#include "core/scope_exit.h"
#include "core/wide_text.h"
#include "ui/framework/app.h"
#include "ui/framework/handles.h"
#include "ui/framework/system_library.h"

namespace {

FileDialogRunner g_runner = RunSystemFileDialog;

std::wstring Widen(const std::string& text) {
    std::wstring wide;
    ToWide(CP_ACP, 0, text, wide);
    return wide;
}

std::string Narrow(const wchar_t* text) {
    std::string narrow;
    FromWide(CP_ACP, false, text, narrow);
    return narrow;
}

// Without an explicit owner the main window is used, so the dialog is still modal to something.
HWND OwnerOf(const FileDialogSettings& settings) {
    return settings.owner ? settings.owner : MainWindowHandle();
}

using UniqueCoTaskText = UniqueResource<ClosedBy<wchar_t*, &::CoTaskMemFree>>;

// Mirrors one OFN_ flag of the settings onto the matching FOS_ option.
FILEOPENDIALOGOPTIONS WithOption(FILEOPENDIALOGOPTIONS options, FILEOPENDIALOGOPTIONS option, bool wanted) {
    // The unwanted case clears the bit, because a COM dialog starts with some of these options
    // already on.
    return wanted ? options | option : options & ~option;
}

ComPtr<IFileDialog> CreateModernDialog(bool openDialog) {
    ComPtr<IFileDialog> dialog;
    const CLSID& kind = openDialog ? CLSID_FileOpenDialog : CLSID_FileSaveDialog;
    if (FAILED(::CoCreateInstance(kind, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(dialog.Put()))))
        dialog.Reset();
    return dialog;
}

// Empty when the system has no such dialog; then the classic one is used.
std::optional<std::optional<std::string>> RunModernDialog(const FileDialogSettings& settings) {
    const ComPtr<IFileDialog> dialog = CreateModernDialog(settings.openDialog);
    if (!dialog)
        return std::nullopt;
    std::vector<std::wstring> texts;
    for (const auto& [description, pattern] : settings.filters) {
        texts.push_back(Widen(description));
        texts.push_back(Widen(pattern));
    }
    std::vector<COMDLG_FILTERSPEC> fileTypes;
    for (size_t i = 0; i + 1 < texts.size(); i += 2)
        fileTypes.push_back({texts[i].c_str(), texts[i + 1].c_str()});
    if (!fileTypes.empty())
        dialog->SetFileTypes(static_cast<UINT>(fileTypes.size()), fileTypes.data());
    if (!settings.defaultExtension.empty())
        dialog->SetDefaultExtension(Widen(settings.defaultExtension).c_str());
    if (!settings.fileName.empty())
        dialog->SetFileName(Widen(settings.fileName).c_str());
    ComPtr<IShellItem> folder;
    if (!settings.folder.empty() &&
        SUCCEEDED(::SHCreateItemFromParsingName(Widen(settings.folder).c_str(), nullptr, IID_PPV_ARGS(folder.Put()))))
        dialog->SetFolder(folder.Get());
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    // Without OFN_FILEMUSTEXIST or OFN_PATHMUSTEXIST a name of a file that does not exist yet is fine.
    options = WithOption(options, FOS_FILEMUSTEXIST, settings.flags & OFN_FILEMUSTEXIST);
    options = WithOption(options, FOS_PATHMUSTEXIST, settings.flags & OFN_PATHMUSTEXIST);
    options = WithOption(options, FOS_OVERWRITEPROMPT, settings.flags & OFN_OVERWRITEPROMPT);
    dialog->SetOptions(options | FOS_FORCEFILESYSTEM);
    if (FAILED(dialog->Show(OwnerOf(settings))))
        return std::optional<std::string>();
    ComPtr<IShellItem> item;
    if (FAILED(dialog->GetResult(item.Put())))
        return std::optional<std::string>();
    wchar_t* rawPath = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &rawPath)))
        return std::optional<std::string>();
    const UniqueCoTaskText path(rawPath);
    return std::optional<std::string>(Narrow(path.get()));
}

std::optional<std::string> RunClassicDialog(const FileDialogSettings& settings) {
    std::string filter;
    for (const auto& [description, pattern] : settings.filters) {
        filter += description;
        filter += '\0';
        filter += pattern;
        filter += '\0';
    }
    filter += '\0';
    std::string path(MAX_PATH, '\0');
    path.replace(0, settings.fileName.size(), settings.fileName.substr(0, MAX_PATH - 1));
    OPENFILENAMEA info = {};
    info.lStructSize = sizeof(info);
    info.hwndOwner = OwnerOf(settings);
    info.lpstrFilter = settings.filters.empty() ? nullptr : filter.c_str();
    info.nFilterIndex = 1;
    info.lpstrFile = path.data();
    info.nMaxFile = MAX_PATH;
    info.lpstrDefExt = settings.defaultExtension.empty() ? nullptr : settings.defaultExtension.c_str();
    info.lpstrInitialDir = settings.folder.empty() ? nullptr : settings.folder.c_str();
    info.Flags = settings.flags | OFN_EXPLORER;
    // Not imported: where these dialogs are not among the system's known DLLs (Wine), loading them at
    // start-up would take their own comctl32 from beside the program.
    static const auto openDialog = SystemProcedure<decltype(&::GetOpenFileNameA)>("comdlg32.dll", "GetOpenFileNameA");
    static const auto saveDialog = SystemProcedure<decltype(&::GetSaveFileNameA)>("comdlg32.dll", "GetSaveFileNameA");
    const auto run = settings.openDialog ? openDialog : saveDialog;
    if (!run || !run(&info))
        return std::nullopt;
    path.resize(path.find('\0'));
    return path;
}

}  // namespace

FileDialogRunner SetFileDialogRunner(FileDialogRunner runner) {
    // Returning the previous runner lets a caller put it back afterwards.
    return std::exchange(g_runner, runner);
}

std::optional<std::string> RunSystemFileDialog(const FileDialogSettings& settings) {
    if (settings.modernStyle) {
        // A thread already in another apartment refuses, and is left as it is.
        const bool joined = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        // Only a successful join is balanced by a leave. The dialog's COM pointers live inside
        // RunModernDialog, so they are released before this runs.
        const ScopeExit leave([joined] {
            if (joined)
                ::CoUninitialize();
        });
        if (auto outcome = RunModernDialog(settings))
            return *outcome;
    }
    return RunClassicDialog(settings);
}

CFileDialog::CFileDialog(BOOL openFileDialog,
                         const char* defaultExtension,
                         const char* fileName,
                         DWORD flags,
                         FileFilters filters,
                         CWnd* parent,
                         BOOL vistaStyle) {
    m_settings.openDialog = openFileDialog != FALSE;
    m_settings.defaultExtension = defaultExtension ? defaultExtension : "";
    m_settings.fileName = fileName ? fileName : "";
    m_settings.flags = flags;
    m_settings.filters = std::move(filters);
    // The handle is read now, not in DoModal: a parent whose window does not exist yet counts as
    // no owner.
    m_settings.owner = parent ? parent->m_hWnd : nullptr;
    m_settings.modernStyle = vistaStyle != FALSE;
}

INT_PTR CFileDialog::DoModal() {
    // A cancel returns before m_pathName is touched, so a path from an earlier run stays.
    std::optional<std::string> path = g_runner(m_settings);
    if (!path)
        return IDCANCEL;
    m_pathName = std::move(*path);
    return IDOK;
}

std::string CFileDialog::GetPathName() const {
    return m_pathName;
}

void CFileDialog::SetFolder(const std::string& folder) {
    m_settings.folder = folder;
}
