#!/bin/bash
# Builds Kolvane.exe and starts it under Wine on the sample tables, from build/run/.
# The tables there are the user's to edit: samples are copied only where a table is missing
# (delete build/run/ to start again from the samples).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

"$root/scripts/deps.sh"

# KOLVANE_BUILD_DIR and KOLVANE_JOBS override the build folder and the parallel jobs.
build="${KOLVANE_BUILD_DIR:-$root/build/windows}"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${KOLVANE_JOBS:-$(nproc)}" --target Kolvane
exe="$(find "$build" -name Kolvane.exe -type f -print -quit)"
if [ -z "$exe" ]; then
    echo "run.sh: Kolvane.exe not found under $build" >&2
    exit 1
fi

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
