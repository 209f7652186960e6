#!/bin/sh
# Times kolvane-plan over N generated sites (60 workers x 12 tasks x 96 slots, 1 to 3 short slots each),
# on CORES cores: one call for every site, then one process per site (as the chain's crontab line ran
# it, CORES at a time) on the same folders, then the one call again, and checks that both forms wrote the
# same plans. The ratio is taken from the mean of the two one-call runs.
#   bench/sites_bench.sh [N] [CORES] [ROOT]     defaults: 10000 sites, 2 cores, a folder in /dev/shm
# ONE_CALL_ONLY=1 skips the process per site (for N where that would take minutes); CPUS=7,9 picks the
# cores (a taskset list of CORES cores) instead of the first ones.
# Needs the host build (build/host/cli/kolvane-plan) and python3.
set -eu

count=${1:-10000}
cores=${2:-2}
here=$(cd "$(dirname "$0")" && pwd)
plan=${KOLVANE_PLAN:-$here/../build/host/cli/kolvane-plan}
root=${3:-}
if [ -z "$root" ]; then
    root=$(mktemp -d /dev/shm/kolvane-sites.XXXXXX)
    trap 'rm -rf "$root"' EXIT INT TERM
fi
cpus=${CPUS:-0-$((cores - 1))}

now() { date +%s.%N; }
seconds() { awk "BEGIN { printf \"%.3f\", $2 - $1 }"; }

echo "generating $count sites in $root"
python3 "$here/make_sites.py" "$root" "$count"
find "$root" -mindepth 1 -maxdepth 1 -type d | sort >"$root/sites.txt"
sleep 2  # the generator's processes end and free their memory first

# Prints "seconds status"; runs in a command substitution, so its variables stay its own.
one_call() {
    status=0
    start=$(now)
    taskset -c "$cpus" "$plan" --sites "$root/sites.txt" -j "$cores" >"$root/lines.txt" || status=$?
    echo "$(seconds "$start" "$(now)") $status"
}

result=$(one_call)
one=${result% *} status=${result#* }
echo "one call:         $one s (status $status; $(tail -n 1 "$root/lines.txt"))"

if [ "${ONE_CALL_ONLY:-0}" = 1 ]; then
    awk -v n="$count" -v one="$one" 'BEGIN { printf "%d sites: %.3f ms a site\n", n, one * 1000 / n }'
    exit "$([ "$status" -le 1 ] && echo 0 || echo 1)"
fi
start=$(now)
tr '\n' '\0' <"$root/sites.txt" | taskset -c "$cpus" xargs -0 -P "$cores" -I{} "$plan" -o {}/single.csv {} || true
each=$(seconds "$start" "$(now)")
echo "process per site: $each s"
result=$(one_call)
again=${result% *}
echo "one call again:   $again s"
one=$(awk -v a="$one" -v b="$again" 'BEGIN { printf "%.3f", (a + b) / 2 }')

python3 - "$root/sites.txt" <<'EOF'
import sys
differ = 0
for folder in open(sys.argv[1]).read().split():
    if open(folder + "/plan.csv", "rb").read() != open(folder + "/single.csv", "rb").read():
        differ += 1
print("plans that differ:", differ)
sys.exit(1 if differ else 0)
EOF
awk -v n="$count" -v c="$cores" -v one="$one" -v each="$each" 'BEGIN {
    printf "%d sites on %d cores: one call %.3f ms a site, %.1f times faster than a process per site\n",
        n, c, one * 1000 / n, each / one }'
