#!/bin/bash
# Builds Kolvane.exe and starts it under Wine on the sample tables, from build/run/ (KOLVANE_RUN_DIR).
# The tables there are the user's to edit: samples are copied only where a table is missing
# (delete the folder to start again from the samples).
#   usage: scripts/run.sh [FOLDER]
# With a folder of tables (samples/store, say), Kolvane starts on those, from a folder of their own,
# build/run-<folder's name>/, where they are copied in the same way.
# Where no window manager runs (headless, or a bare X server) Kolvane opens in Wine's virtual desktop,
# which places and stacks its windows.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tables="$root/samples" run="${KOLVANE_RUN_DIR:-$root/build/run}"
if [ $# -gt 0 ]; then
    tables="$(cd "$1" && pwd)"
    run="${KOLVANE_RUN_DIR:-$root/build/run-$(basename "$tables")}"
fi
cd "$root"

"$root/scripts/deps.sh"

. "$root/scripts/build.sh"
kolvane_build_windows Kolvane
exe="$(kolvane_built Kolvane.exe)"

mkdir -p "$run"
# A new file in place of the old one, never written into it: another run.sh may be running that copy.
if ! cmp -s "$exe" "$run/Kolvane.exe"; then
    cp "$exe" "$run/.Kolvane.exe.$$"
    mv -f "$run/.Kolvane.exe.$$" "$run/Kolvane.exe"
fi
for table in "$tables"/*.csv; do
    [ -e "$run/$(basename "$table")" ] || cp "$table" "$run/"
done

. "$root/scripts/wine.sh"
kolvane_stop_on_exit
kolvane_wine_prefix
kolvane_display
if [ -n "$kolvane_started_xvfb" ]; then
    echo "No display: Kolvane runs headless on $DISPLAY (Xvfb)."
    echo "Screenshot: DISPLAY=$DISPLAY /usr/bin/import -window root shot.png"
    echo "Ctrl+C ends it."
fi

echo "Starting Kolvane in $run"
cd "$run"
if kolvane_has_window_manager; then
    wine Kolvane.exe
else
    echo "No window manager on $DISPLAY: Kolvane runs in Wine's virtual desktop \"Kolvane\"."
    wine explorer /desktop=Kolvane,"$(kolvane_screen_size)" Kolvane.exe
fi
