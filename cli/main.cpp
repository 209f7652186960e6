// kolvane-plan: the window program's plan from the command line. Everything but reading the command
// line lives in RunPlan.

#include <cstdio>

#include "cli/plan_run.h"
#include "cli/terminal.h"

int main(int argc, char** argv) {
    UseBinaryStdout();
    return RunPlan(Utf8Arguments(argc, argv), stdout, stderr);
}
