#!/bin/bash
# A Kolvane that run.sh opened keeps running while test.sh's Wine part (the Windows build and its tests)
# runs beside it, and opens in Wine's virtual desktop because its display has no window manager. run.sh
# gets a display, a prefix and a tables folder of this test's own; the test closes the Kolvane at the
# end as a user would, and run.sh must then end by itself. test.sh runs it as its Windows step.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"

. "$root/scripts/build.sh"
. "$root/scripts/wine.sh"
kolvane_stop_on_exit

kolvane_build_windows kolvane_shot >/dev/null
shot_tool="$(kolvane_built kolvane_shot.exe)"

# A bare X server stands for a user's display without a window manager.
kolvane_start_xvfb
log="$kolvane_run_dir/logs"
mkdir -p "$log"
export KOLVANE_WINEPREFIX="$kolvane_run_dir/prefix" KOLVANE_RUN_DIR="$kolvane_run_dir/tables"
unset KOLVANE_DISPLAY
export WINEPREFIX="$KOLVANE_WINEPREFIX"

failures=0
check() {
    local what="$1"
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what"
        failures=$((failures + 1))
    fi
}

run_alive() { kill -0 "$run_pid" 2>/dev/null; }

# Asks for Kolvane's main window in run.sh's desktop, which the helper finds only when both are there.
# Each try waits up to 10 s; the first one may also wait for run.sh's build and Wine's start.
main_window_shown() {
    for _ in 1 2 3 4 5 6; do
        timeout 60 wine "$shot_tool" --desktop Kolvane front 'Kolvane ver1.0' </dev/null >>"$log/shot.txt" 2>&1 &&
            return 0
        run_alive || return 1
    done
    return 1
}

# Made here, so that the helper's Wine never races run.sh to create it.
kolvane_copy_template "$KOLVANE_WINEPREFIX"
"$root/scripts/run.sh" </dev/null >"$log/run.txt" 2>&1 &
run_pid=$!
check "run.sh shows Kolvane in the virtual desktop" main_window_shown

# Its output is the Windows tests' report, so it is shown as it comes.
check "test.sh --wine-only passes beside run.sh" "$root/scripts/test.sh" --wine-only </dev/null
check "run.sh still runs after test.sh" run_alive
check "Kolvane still shows its main window after test.sh" main_window_shown

# Closing the main window ends Kolvane, the desktop and so run.sh, which must report success.
timeout 60 wine "$shot_tool" --desktop Kolvane close </dev/null >>"$log/shot.txt" 2>&1 || true
run_ended() {
    for _ in $(seq 300); do
        run_alive || return 0
        sleep 0.1
    done
    return 1
}
check "run.sh ends when Kolvane is closed" run_ended
if run_alive; then
    kill "$run_pid" 2>/dev/null || true
else
    check "run.sh exits with 0" wait "$run_pid"
fi

if [ "$failures" -ne 0 ]; then
    echo "--- run.sh output"
    tail -n 20 "$log/run.txt"
    echo "--- kolvane_shot output"
    cat "$log/shot.txt"
    echo "scripts: 0 passed, 1 failed"
    exit 1
fi
echo "scripts: 1 passed, 0 failed"
