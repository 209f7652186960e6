#!/bin/bash
# Times every benchmark of bench/ in two host builds and compares them: each binary runs from both builds
# in turn (base, new; then new, base in the next round), round after round, on one pinned core, so that
# a change in the machine's load falls on both builds alike. Prints per benchmark the median real time of each build, new/base,
# and marks a ratio above 1.05; exits 1 when any is marked, 2 when a binary failed. Beside it come
# new/base of the best rounds and of the processor times, which a busy machine disturbs less.
#   bench/compare_builds.sh BASE_BUILD_DIR NEW_BUILD_DIR [CORE] [ROUNDS]   defaults: core 0, 3 rounds
# A build folder is a host build (build/host) or a source tree whose build/host is built.
# BENCH_FLAGS adds flags to every Google Benchmark binary, e.g. BENCH_FLAGS=--benchmark_min_time=0.01
# for a quick look (benchmarks with their own MinTime keep it); BENCH_ONLY="core_bench plan_bench" runs
# only those binaries; BENCH_RESULTS=DIR keeps the raw results there (to summarise them again:
# python3 bench/compare_builds.py DIR ROUNDS BINARY...); BENCH_RENAMES="OLD=NEW ..." compares a base
# benchmark with the new build's renamed one. continuity_bench prints a table rather than
# benchmark results: its milliseconds per day are compared, and its switch counts, which no change of
# speed may alter, must be equal.
set -euo pipefail

usage() {
    echo "usage: bench/compare_builds.sh BASE_BUILD_DIR NEW_BUILD_DIR [CORE] [ROUNDS]" >&2
    exit 2
}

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

# "gbench" for a binary that links Google Benchmark, "table" for continuity_bench, nothing for the rest.
kind_of() {
    if [ "$(basename "$1")" = continuity_bench ]; then
        echo table
    elif readelf -d "$1" 2>/dev/null | grep -q 'libbenchmark\.so' || grep -qa -- --benchmark_format "$1"; then
        echo gbench
    fi
}

# run_one BINARY OUT_FOLDER CORE FLAGS...: one run in an empty folder of its own, so that nothing one
# run leaves behind meets the next; false with its last messages when it fails.
run_one() {
    local binary=$1 out=$2 core=$3 name status=0
    shift 3
    name=$(basename "$binary")
    mkdir -p "$out" "$out/work"
    if [ "$(kind_of "$binary")" = table ]; then
        (cd "$out/work" && taskset -c "$core" "$binary") >"$out/$name.txt" 2>"$out/$name.err" || status=$?
    else
        (cd "$out/work" && taskset -c "$core" "$binary" --benchmark_format=json "$@") \
            >"$out/$name.json" 2>"$out/$name.err" || status=$?
    fi
    rm -rf "$out/work"
    if [ "$status" -ne 0 ]; then
        echo "compare_builds: $binary failed with status $status:" >&2
        tail -n 20 "$out/$name.err" >&2
        return 1
    fi
}

# The whole script is one function, read before it runs, so that editing this file (or a checkout)
# during a long comparison does not change what the running one does.
main() {
    if [ $# -lt 2 ] || [ $# -gt 4 ]; then
        usage
    fi
    local core=${3:-0} rounds=${4:-3} here base new name dir
    if ! [[ $core =~ ^[0-9]+$ && $rounds =~ ^[1-9][0-9]*$ ]]; then
        usage
    fi
    here=$(cd "$(dirname "$0")" && pwd)
    base=$(bench_folder "$1")
    new=$(bench_folder "$2")

    # The binaries to time, in a fixed order.
    local names=()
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

    local results flags=() failed=0 round side status=0
    if [ -n "${BENCH_RESULTS:-}" ]; then
        results=$BENCH_RESULTS
        mkdir -p "$results"
    else
        results=$(mktemp -d "${TMPDIR:-/tmp}/kolvane-compare.XXXXXX")
        # shellcheck disable=SC2064  # the folder is known now, and the trap must remove this one
        trap "rm -rf '$results'" EXIT
    fi
    read -r -a flags <<<"${BENCH_FLAGS:-}"

    echo "base: $base" >&2
    echo "new:  $new" >&2
    echo "core $core, $rounds rounds: ${names[*]}" >&2
    for ((round = 1; round <= rounds; ++round)); do
        for name in "${names[@]}"; do
            # Odd rounds run base first, even rounds new first, so that neither build is always the
            # one that runs right after the other.
            local order=(base new)
            ((round % 2)) || order=(new base)
            for side in "${order[@]}"; do
                dir=$base
                [ "$side" = new ] && dir=$new
                [ -x "$dir/$name" ] || continue
                echo "round $round/$rounds: $side $name" >&2
                run_one "$dir/$name" "$results/$round/$side" "$core" "${flags[@]}" || failed=1
            done
        done
    done

    python3 "$here/compare_builds.py" "$results" "$rounds" "${names[@]}" || status=$?
    if [ "$failed" -ne 0 ]; then
        exit 2
    fi
    exit "$status"
}

main "$@"
