#include <windows.h>

#include "core/staged_files.h"

namespace {

// Runs on a thread that the system starts for the event. Answering FALSE passes the event on to the
// default handler, which ends the process with the usual status (STATUS_CONTROL_C_EXIT); the record
// stays held, so no save makes another file meanwhile.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            staged_files::RemoveAllAndHold();
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

bool RemoveStagedFilesOnSignals() {
    return SetConsoleCtrlHandler(OnConsoleEvent, TRUE) != 0;
}
