#include "ui/framework/print_dialog.h"

#include <commdlg.h>

#include "ui/framework/system_library.h"

namespace {

PrintDialogRunner g_runner = RunSystemPrintDialog;

// The default printer's settings turned to A4 landscape, so that a day's chart fits across the sheet.
void PreferA4Landscape(HGLOBAL devMode) {
    auto* const mode = static_cast<DEVMODEA*>(::GlobalLock(devMode));
    if (!mode)
        return;
    mode->dmFields |= DM_ORIENTATION | DM_PAPERSIZE;
    mode->dmOrientation = DMORIENT_LANDSCAPE;
    mode->dmPaperSize = DMPAPER_A4;
    ::GlobalUnlock(devMode);
}

}  // namespace

PrintDialogRunner SetPrintDialogRunner(PrintDialogRunner runner) {
    const PrintDialogRunner previous = g_runner;
    g_runner = runner;
    return previous;
}

UniqueDC RunPrintDialog(HWND owner) {
    return g_runner(owner);
}

// comdlg32 comes from the system folder only, as for the file dialog.
UniqueDC RunSystemPrintDialog(HWND owner) {
    static const auto printDialog = SystemProcedure<decltype(&::PrintDlgA)>("comdlg32.dll", "PrintDlgA");
    if (!printDialog)
        return UniqueDC();
    PRINTDLGA defaults = {};
    defaults.lStructSize = sizeof(defaults);
    defaults.hwndOwner = owner;
    defaults.Flags = PD_RETURNDEFAULT;
    printDialog(&defaults);
    UniqueGlobal devMode(defaults.hDevMode);
    UniqueGlobal devNames(defaults.hDevNames);
    if (devMode)
        PreferA4Landscape(devMode.get());

    PRINTDLGA dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.hDevMode = devMode.release();
    dialog.hDevNames = devNames.release();
    dialog.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE;
    const BOOL chosen = printDialog(&dialog);
    // The dialog may have replaced both blocks; whatever it hands back is freed here.
    devMode.reset(dialog.hDevMode);
    devNames.reset(dialog.hDevNames);
    return UniqueDC(chosen ? dialog.hDC : nullptr);
}
