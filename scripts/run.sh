#!/bin/bash
# Builds Kolvane.exe and starts it under Wine on the sample tables, from build/run/.
# The tables there are the user's to edit: samples are copied only where a table is missing
# (delete build/run/ to start again from the samples).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

"$root/scripts/deps.sh"

. "$root/scripts/build.sh"
kolvane_build_windows Kolvane
exe="$(kolvane_built Kolvane.exe)"

run="$root/build/run"
mkdir -p "$run"
cp "$exe" "$run/Kolvane.exe"
for table in "$root"/samples/*.csv; do
    [ -e "$run/$(basename "$table")" ] || cp "$table" "$run/"
done

. "$root/scripts/wine.sh"
trap kolvane_stop EXIT
trap "exit 130" INT TERM
kolvane_wine_prefix
own_display="${DISPLAY:-}"
kolvane_display
if [ -z "$own_display" ]; then
    echo "No display: Kolvane runs headless on $DISPLAY (Xvfb)."
    echo "Screenshot: DISPLAY=$DISPLAY /usr/bin/import -window root shot.png"
    echo "Ctrl+C ends it."
fi
kolvane_wine_services

echo "Starting Kolvane in $run"
cd "$run"
wine Kolvane.exe
