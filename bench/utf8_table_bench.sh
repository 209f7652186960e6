#!/bin/bash
# The same large aptitude table in code page 932 and as a spreadsheet's "CSV UTF-8" (UTF-8 after a byte
# order mark): kolvane-plan's time and peak memory to load and scan each, on one core, and the ratios
# UTF-8 / code page 932. The table is make_big_table.py's (a Japanese name in every row, one cell in ten
# quoted); the other two tables do not fit it, so each run ends after the load and the scan with status 2.
#   bench/utf8_table_bench.sh [ROUNDS] [CORE] [ROWS]
#   defaults: 5 rounds, core 5, 3,500,000 rows (about 300 MB)
# Needs the host build (build/host/cli/kolvane-plan) and python3.
set -eu

rounds=${1:-5}
core=${2:-5}
rows=${3:-3500000}
here=$(cd "$(dirname "$0")" && pwd)
plan=${KOLVANE_PLAN:-$here/../build/host/cli/kolvane-plan}
folder=$(mktemp -d /dev/shm/kolvane-utf8.XXXXXX)
trap 'rm -rf "$folder"' EXIT INT TERM

mkdir "$folder/cp932" "$folder/utf8"
python3 "$here/make_big_table.py" "$folder/cp932/tekisei.csv" "$rows"
python3 - "$folder/cp932/tekisei.csv" "$folder/utf8/tekisei.csv" <<'PY'
import sys
with open(sys.argv[1], "rb") as source, open(sys.argv[2], "wb") as target:
    target.write(b"\xef\xbb\xbf")
    for block in iter(lambda: source.read(1 << 24), b""):
        # Blocks end at a line feed, so that no character is cut in two.
        while not block.endswith(b"\n"):
            more = source.read(1 << 16)
            if not more:
                break
            block += more
        target.write(block.decode("cp932").encode("utf-8"))
PY
for form in cp932 utf8; do
    printf 'time,A\r\n9:00,1\r\n' >"$folder/$form/timeline.csv"
    printf 'time,p1\r\n9:00,\r\n' >"$folder/$form/break.csv"
    echo "$form table: $(stat -c %s "$folder/$form/tekisei.csv") bytes"
done

# Wall seconds, processor seconds and the peak resident memory in MB, one run.
run() {
    /usr/bin/time -f "%e %U %S %M" -o "$folder/time" taskset -c "$core" "$plan" "$folder/$1" >/dev/null 2>"$folder/errors" || true
    tail -n 1 "$folder/time" | awk '{ printf "%.2f %.2f %.0f\n", $1, $2 + $3, $4 / 1024 }'
}

run cp932 >/dev/null
run utf8 >/dev/null
for _ in $(seq "$rounds"); do
    for form in cp932 utf8; do
        echo "$form $(run "$form")" >>"$folder/runs"
    done
done
# The best of the rounds of each form (the least disturbed by the machine), and their ratios.
awk '
    { n[$1]++; if (!($1 in wall) || $2 < wall[$1]) wall[$1] = $2
      if (!($1 in cpu) || $3 < cpu[$1]) cpu[$1] = $3
      if (!($1 in mem) || $4 < mem[$1]) mem[$1] = $4; line[$1] = line[$1] " " $2 }
    END {
        for (f in n) printf "%-6s wall %s s (best %.2f), processor best %.2f s, peak memory %d MB\n", f, line[f], wall[f], cpu[f], mem[f]
        printf "utf8 / cp932: wall %.2f, processor %.2f, memory %.2f\n", wall["utf8"] / wall["cp932"], cpu["utf8"] / cpu["cp932"], mem["utf8"] / mem["cp932"]
    }' "$folder/runs"
