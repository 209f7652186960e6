#!/bin/bash
# Times pastes of spreadsheet ranges into a table editor under Wine, from the paste command until the
# grid has repainted, in milliseconds. The target is under 0.5 s for 10,000 cells.
#   usage: scripts/paste_timing.sh [ROWSxCOLUMNS...]   (default: 1000x10 2000x5 100x100)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

"$root/scripts/deps.sh"

. "$root/scripts/build.sh"
kolvane_build_windows kolvane_paste_timing
tool="$(kolvane_built kolvane_paste_timing.exe)"

. "$root/scripts/wine.sh"
kolvane_stop_on_exit
kolvane_private_wine

timeout 300 wine "$tool" "$@" </dev/null | tr -d '\r'
