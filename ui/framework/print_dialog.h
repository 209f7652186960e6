#pragma once

#include <windows.h>

#include "ui/framework/handles.h"

// Runs the system's print dialog, set to A4 landscape unless the user changes it: the chosen printer's
// device context, or none when the user cancels. SetPrintDialogRunner swaps the dialog (for tests) and
// returns the one it replaced.
using PrintDialogRunner = UniqueDC (*)(HWND owner);
PrintDialogRunner SetPrintDialogRunner(PrintDialogRunner runner);
UniqueDC RunPrintDialog(HWND owner);
UniqueDC RunSystemPrintDialog(HWND owner);
