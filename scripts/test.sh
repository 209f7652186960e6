#!/bin/bash
# Runs every check: formatting, clang-tidy, shellcheck, the native tests (plain and under ASan/UBSan), the
# fuzzers, a few killed saves, and the Windows build's tests under Wine beside a Kolvane that run.sh opened.
# Installs what it needs first.
# Fails if anything fails or no test ran. The Wine tests get a prefix and an X display of their own,
# removed at the end, so a Kolvane that run.sh opened keeps running.
#
# Usage: scripts/test.sh [--wine-only]
#   --wine-only   only the Windows build and its tests under Wine
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

wine_only=""
case "${1:-}" in
"") ;;
--wine-only) wine_only=1 ;;
*)
    echo "usage: $0 [--wine-only]" >&2
    exit 2
    ;;
esac

"$root/scripts/deps.sh"
. "$root/scripts/build.sh"

# A step's heading, with the seconds since the start.
step() { echo; echo "=== $* === (${SECONDS} s)"; }

# Configures, builds and tests one native preset.
native() {
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" -j "$kolvane_jobs"
    ctest --preset "$1" -j "$kolvane_jobs"
}

if [ -z "$wine_only" ]; then
    step "format"
    git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run --Werror

    step "clang-tidy"
    "$root/scripts/tidy.sh"

    step "shellcheck"
    # -x follows the sourced scripts, which it finds from here, the top folder.
    git ls-files -z '*.sh' | xargs -0 shellcheck -x
    echo "shellcheck: no finding"

    step "host build"
    native host

    step "host build with sanitizers"
    native asan

    step "fuzz"
    "$root/scripts/fuzz.sh"

    step "killed saves"
    "$root/scripts/killed_save.sh" 3 10

    # The scripts' test runs the Wine part below (test.sh --wine-only) beside a Kolvane that run.sh
    # opened, so the Windows tests run once and show that they leave such a Kolvane alone.
    step "windows tests beside run.sh"
    "$root/scripts/tests/run_survives_test.sh"

    step "all tests passed"
    exit 0
fi

step "windows build"
kolvane_build_windows

step "windows tests under wine"
. "$root/scripts/wine.sh"
kolvane_stop_on_exit
kolvane_private_wine
ctest --preset windows --test-dir "$kolvane_build_dir"
kolvane_stop

# The windows' scale tests again at 125, 150 and 200 %, each in a prefix of its own at that dpi, on a
# screen as much larger as a monitor at that scale is, so that the windows have the room of 100 %.
ui_tests="$(kolvane_built ui_tests.exe)"
for dpi in 120 144 192; do
    step "windows scale tests at $dpi dpi"
    kolvane_screen="$((1280 * dpi / 96))x$((1024 * dpi / 96))"
    kolvane_private_wine
    kolvane_set_dpi "$dpi"
    KOLVANE_TEST_DPI="$dpi" timeout 600 wine "$ui_tests" --gtest_filter='Samples/ScaleTest.*:DpiTest.*:MainWindowTest.EveryControlPaintsAgain*' </dev/null |
        tr -d '\r'
    kolvane_stop
done

step "windows tests passed"
