#!/bin/bash
# Times kolvane-plan loading a 339 MB aptitude table (3.96 M rows x 31 columns, one cell in ten quoted) on
# one core, in two memory states: warm (right after the same load) and cold (right after a program that
# used and freed FREE_GB of memory, and once more 3 s later, when a virtual machine's host may have taken
# that memory back). The other two tables do not fit the first, so the run ends after the load and the
# warning scan with status 2. Prints each run's wall/processor seconds, the best and worst of each state,
# and the size of standard error. A quoted cell holds QUOTED: "1,2" makes every one of them a warning
# (with 3,480,000 ROWS, a 320 MB table).
#   bench/big_table_bench.sh [ROUNDS] [FREE_GB] [CORE] [QUOTED] [ROWS]
#   defaults: 5 rounds, 3.3 GB, core 0, "0", 3,960,000 rows
# Needs the host build (build/host/cli/kolvane-plan) and python3.
set -eu

rounds=${1:-5}
free_gb=${2:-3.3}
core=${3:-0}
quoted=${4:-0}
rows=${5:-3960000}
here=$(cd "$(dirname "$0")" && pwd)
plan=${KOLVANE_PLAN:-$here/../build/host/cli/kolvane-plan}
folder=$(mktemp -d /dev/shm/kolvane-big.XXXXXX)
trap 'rm -rf "$folder"' EXIT INT TERM

python3 "$here/make_big_table.py" "$folder/tekisei.csv" "$rows" "$quoted"
printf 'time,A\r\n9:00,1\r\n' >"$folder/timeline.csv"
printf 'time,p1\r\n9:00,\r\n' >"$folder/break.csv"
echo "table: $(stat -c %s "$folder/tekisei.csv") bytes"

# Wall seconds, and after a slash the processor seconds (user and system), which a busy machine
# inflates less.
load() {
    /usr/bin/time -f "%e/%U/%S" -o "$folder/time" taskset -c "$core" "$plan" "$folder" >/dev/null 2>"$folder/errors" || true
    tail -n 1 "$folder/time" | awk -F/ '{ printf "%.2f/%.2f", $1, $2 + $3 }'
}
free_memory() {
    python3 -c "import sys; b = b'\x01' * int(float(sys.argv[1]) * 1e9)" "$free_gb"
}

warm="" cold="" late=""
load >/dev/null
for _ in $(seq "$rounds"); do
    load >/dev/null
    warm="$warm $(load)"
    free_memory
    cold="$cold $(load)"
    free_memory
    sleep 3
    late="$late $(load)"
done
summary() {
    echo "$2" | tr ' ' '\n' | grep . | sort -n | awk -v name="$1" '
        { t[NR] = $1; line = line " " $1 } END { printf "%-36s %s   (best %s, worst %s s)\n", name, line, t[1], t[NR] }'
}
summary "warm:" "$warm"
summary "cold, right after $free_gb GB freed:" "$cold"
summary "cold, 3 s after:" "$late"
echo "standard error: $(stat -c %s "$folder/errors") bytes"
