#!/bin/bash
# Times Kolvane under Wine on generated tables, from outside the process: from process start until the
# main window answers, and from 出力 until 完了しました。 appears; for the output cases also the engine
# alone (loading and the output command without windows) under Wine; for `chart` (the site's tables)
# also from 配置図 until the chart window answers and its repaints, maximised. Figures in milliseconds.
# Tables are generated into build/timing/<case>/ once; delete that folder to make them again.
#   usage: scripts/time_windows.sh [case...]   cases: day site chart timeline break ragged (default: all)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

"$root/scripts/deps.sh"

. "$root/scripts/build.sh"
kolvane_build_windows Kolvane kolvane_timing
exe="$(kolvane_built Kolvane.exe)"
tool="$(kolvane_built kolvane_timing.exe)"

. "$root/scripts/wine.sh"
kolvane_stop_on_exit
kolvane_wine_prefix
kolvane_display headless
kolvane_wine_services

# Deterministic tables: levels 0..4, head counts 0..maxCount, a break in about one cell of ten.
aptitude() { # workers tasks
    awk -v w="$1" -v t="$2" 'BEGIN { srand(1); printf "name"; for (k = 0; k < t; ++k) printf ",task%d", k; printf "\r\n"
        for (i = 0; i < w; ++i) { printf "worker%d", i; for (k = 0; k < t; ++k) printf ",%d", int(rand() * 5); printf "\r\n" } }'
}
timeline() { # slots tasks maxCount
    awk -v s="$1" -v t="$2" -v m="$3" 'BEGIN { srand(2); printf "time"; for (k = 0; k < t; ++k) printf ",task%d", k; printf "\r\n"
        for (r = 0; r < s; ++r) { printf "%d:%02d", int(r / 4), r % 4 * 15; for (k = 0; k < t; ++k) printf ",%d", int(rand() * (m + 1)); printf "\r\n" } }'
}
breaks() { # slots workers
    awk -v s="$1" -v w="$2" 'BEGIN { srand(3); printf "time"; for (i = 0; i < w; ++i) printf ",worker%d", i; printf "\r\n"
        for (r = 0; r < s; ++r) { printf "%d:%02d", int(r / 4), r % 4 * 15; for (i = 0; i < w; ++i) printf (rand() < 0.1 ? ",x" : ","); printf "\r\n" } }'
}
# A 2 KB table of 1,000 x 1,001 cells: one long line among short ones.
ragged() {
    awk 'BEGIN { printf "time\r\n"; for (i = 0; i < 1000; ++i) printf ","; printf "\r\n"; for (r = 1; r < 1000; ++r) printf "%d\r\n", r }'
}
# A 55 MB break table: 200,000 slots of 99 workers, cells of one or two bytes.
big_breaks() {
    awk 'BEGIN { printf "time"; for (i = 0; i < 99; ++i) printf ",worker%d", i; printf "\r\n"
        for (r = 0; r < 200000; ++r) { printf "%d", r; for (i = 0; i < 99; ++i) printf ((r + i) % 4 ? ",ab" : ",a"); printf "\r\n" } }'
}

generate() {
    local name="$1" dir="$root/build/timing/$1"
    [ -f "$dir/.ready" ] && return
    mkdir -p "$dir"
    case "$name" in
        day) aptitude 60 12 >"$dir/tekisei.csv"; timeline 96 12 4 >"$dir/timeline.csv"; breaks 96 60 >"$dir/break.csv" ;;
        site | chart) aptitude 300 30 >"$dir/tekisei.csv"; timeline 2000 30 4 >"$dir/timeline.csv"; breaks 2000 300 >"$dir/break.csv" ;;
        timeline) aptitude 60 10 >"$dir/tekisei.csv"; timeline 200000 10 2 >"$dir/timeline.csv"; breaks 96 60 >"$dir/break.csv" ;;
        ragged) aptitude 60 12 >"$dir/tekisei.csv"; timeline 96 12 4 >"$dir/timeline.csv"; ragged >"$dir/break.csv" ;;
        break) aptitude 99 10 >"$dir/tekisei.csv"; timeline 96 10 2 >"$dir/timeline.csv"; big_breaks >"$dir/break.csv" ;;
        *) echo "unknown case: $name" >&2; exit 2 ;;
    esac
    touch "$dir/.ready"
}

cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(day site chart timeline break ragged)
for name in "${cases[@]}"; do
    generate "$name"
    dir="$root/build/timing/$name"
    cp "$exe" "$dir/Kolvane.exe"
    mode=""
    case "$name" in day | site) mode=output ;; chart) mode=chart ;; esac
    echo "== $name ($(du -sh "$dir" | cut -f1) of tables)"
    timeout 900 wine "$tool" start "$dir/Kolvane.exe" $mode </dev/null | tr -d '\r'
    if [ -n "$mode" ]; then
        timeout 900 wine "$tool" engine "$dir" </dev/null | tr -d '\r'
    fi
done
