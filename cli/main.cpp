// kolvane-plan: the window program's plan from the command line. Everything but reading the command
// line lives in RunPlan.

#include <cstdio>
#include <new>

#include "cli/plan_run.h"
#include "cli/terminal.h"
#include "core/staged_files.h"

int main(int argc, char** argv) {
    UseBinaryStdout();
    UseLocaleMessages();
    // Before any thread starts: the signal handling of POSIX must be set up in the one thread there is.
    RemoveStagedFilesOnSignals();
    try {
        return RunPlan(Utf8Arguments(argc, argv), {stdin, stdout, stderr});
    } catch (const std::bad_alloc&) {
        std::fputs("kolvane-plan: out of memory\n", stderr);
        return kPlanFileFailed;
    }
}
