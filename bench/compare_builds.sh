#!/bin/bash
# Times every benchmark of bench/ in two host builds and compares them: each binary runs from the base
# build, then from the new one, round after round, on one pinned core, so that a change in the machine's
# load falls on both builds alike. Prints per benchmark the median real time of each build, new/base,
# and marks a ratio above 1.05; exits 1 when any is marked, 2 when a binary failed.
#   bench/compare_builds.sh BASE_BUILD_DIR NEW_BUILD_DIR [CORE] [ROUNDS]   defaults: core 0, 3 rounds
# A build folder is a host build (build/host) or a source tree whose build/host is built.
# BENCH_FLAGS adds flags to every Google Benchmark binary, e.g. BENCH_FLAGS=--benchmark_min_time=0.01
# for a quick look (benchmarks with their own MinTime keep it); BENCH_ONLY="core_bench plan_bench" runs
# only those binaries. continuity_bench prints a table rather than benchmark results: its milliseconds per
# day are compared, and its switch counts, which no change of speed may alter, must be equal.
set -euo pipefail

usage() {
    echo "usage: bench/compare_builds.sh BASE_BUILD_DIR NEW_BUILD_DIR [CORE] [ROUNDS]" >&2
    exit 2
}

if [ $# -lt 2 ] || [ $# -gt 4 ]; then
    usage
fi
core=${3:-0}
rounds=${4:-3}
if ! [[ $core =~ ^[0-9]+$ && $rounds =~ ^[1-9][0-9]*$ ]]; then
    usage
fi
here=$(cd "$(dirname "$0")" && pwd)

bench_folder() {
    local dir
    for dir in "$1/build/host/bench" "$1/bench"; do
        if [ -d "$dir" ]; then
            (cd "$dir" && pwd)
            return
        fi
    done
    echo "compare_builds: no bench/ in $1 (build it with: cmake --build --preset host)" >&2
    exit 2
}
base=$(bench_folder "$1")
new=$(bench_folder "$2")

# The binaries to time, in a fixed order: those that link Google Benchmark, and continuity_bench.
kind_of() {
    if [ "$(basename "$1")" = continuity_bench ]; then
        echo table
    elif readelf -d "$1" 2>/dev/null | grep -q 'libbenchmark\.so' || grep -qa -- --benchmark_format "$1"; then
        echo gbench
    fi
}
names=()
while IFS= read -r name; do
    if [ -n "${BENCH_ONLY:-}" ] && [[ " $BENCH_ONLY " != *" $name "* ]]; then
        continue
    fi
    for dir in "$base" "$new"; do
        if [ -f "$dir/$name" ] && [ -x "$dir/$name" ] && [ -n "$(kind_of "$dir/$name")" ]; then
            names+=("$name")
            break
        fi
    done
done < <(find "$base" "$new" -maxdepth 1 -type f -perm -u+x -printf '%f\n' | sort -u)
for name in ${BENCH_ONLY:-}; do
    if [[ " ${names[*]} " != *" $name "* ]]; then
        echo "compare_builds: no benchmark binary $name in $base or $new" >&2
        exit 2
    fi
done
if [ ${#names[@]} -eq 0 ]; then
    echo "compare_builds: no benchmark binaries in $base or $new" >&2
    exit 2
fi

results=$(mktemp -d "${TMPDIR:-/tmp}/kolvane-compare.XXXXXX")
trap 'rm -rf "$results"' EXIT
read -r -a flags <<<"${BENCH_FLAGS:-}"

echo "base: $base" >&2
echo "new:  $new" >&2
echo "core $core, $rounds rounds: ${names[*]}" >&2
failed=0
for ((round = 1; round <= rounds; ++round)); do
    for name in "${names[@]}"; do
        for side in base new; do
            dir=$base
            [ "$side" = new ] && dir=$new
            binary=$dir/$name
            out=$results/$round/$side
            mkdir -p "$out"
            [ -x "$binary" ] || continue
            echo "round $round/$rounds: $side $name" >&2
            # Each run starts in an empty folder of its own, so nothing one leaves behind meets the next.
            work=$results/work
            mkdir -p "$work"
            status=0
            if [ "$(kind_of "$binary")" = table ]; then
                (cd "$work" && taskset -c "$core" "$binary") >"$out/$name.txt" 2>"$out/$name.err" || status=$?
            else
                (cd "$work" && taskset -c "$core" "$binary" --benchmark_format=json "${flags[@]}") \
                    >"$out/$name.json" 2>"$out/$name.err" || status=$?
            fi
            rm -rf "$work"
            if [ "$status" -ne 0 ]; then
                echo "compare_builds: $side $name failed with status $status:" >&2
                tail -n 20 "$out/$name.err" >&2
                failed=1
            fi
        done
    done
done

status=0
python3 "$here/compare_builds.py" "$results" "$rounds" "${names[@]}" || status=$?
if [ "$failed" -ne 0 ]; then
    exit 2
fi
exit "$status"
