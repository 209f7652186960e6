#!/bin/bash
# Builds the fuzz targets (the fuzz preset: clang, libFuzzer and the sanitizers) and runs each for a
# bounded time: csv_fuzz (the reader, table loading and saving) and plan_fuzz (kolvane-plan's whole run:
# options, three tables, the engine and the outputs). Fails when a build fails or a fuzzer finds a
# crash, a sanitizer report, a leak or a broken invariant. Each fuzzer's progress goes to
# build/fuzz/<target>.log; one summary line each is printed, and the log's end when it fails.
#
# Usage: scripts/fuzz.sh [TARGET...]   (both by default)
# KOLVANE_FUZZ_SECONDS sets the time of the whole run (30 s), shared out between the targets;
# KOLVANE_FUZZ_WORKERS runs that many processes of each target at once (1).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(csv_fuzz plan_fuzz)
seconds="${KOLVANE_FUZZ_SECONDS:-30}"
workers="${KOLVANE_FUZZ_WORKERS:-1}"
share=$((seconds / ${#targets[@]}))
[ "$share" -ge 1 ] || share=1
out="$root/build/fuzz"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${KOLVANE_JOBS:-$(nproc)}" >/dev/null

for target in "${targets[@]}"; do
    case "$target" in
    csv_fuzz) exe="$out/core/fuzz/csv_fuzz" seeds="$root/core/fuzz/corpus" max_len=4096 ;;
    plan_fuzz) exe="$out/cli/fuzz/plan_fuzz" seeds="$root/cli/fuzz/corpus" max_len=2048 ;;
    *)
        echo "fuzz: unknown target $target" >&2
        exit 2
        ;;
    esac
    log="$out/$target.log"
    corpus="$out/corpus/$target"
    artifacts="$out/artifacts/$target/"
    mkdir -p "$corpus" "$artifacts"
    # New inputs go to the build folder's corpus; the committed seeds are only read. With several
    # workers each has a log of its own (fuzz-N.log in the current folder), so they run in $out.
    parallel=()
    [ "$workers" -le 1 ] || parallel=(-fork="$workers" -ignore_crashes=0)
    if ! (cd "$out" && "$exe" -max_total_time="$share" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
        -print_final_stats=1 -artifact_prefix="$artifacts" "${parallel[@]}" "$corpus" "$seeds" >"$log" 2>&1); then
        tail -n 40 "$log"
        echo "fuzz: $target FAILED (log: $log; failing inputs in $artifacts)"
        exit 1
    fi
    # A single process ends with its stat:: lines; with -fork the last "#N:" progress line counts them.
    stat() { awk -v key="stat::$1:" '$1 == key { print $2 }' "$log"; }
    runs="$(stat number_of_executed_units)"
    [ -n "$runs" ] || runs="$(sed -n 's/^#\([0-9]*\): .*oom\/timeout\/crash: \([0-9/]*\).*/\1/p' "$log" | tail -n 1)"
    peak="$(stat peak_rss_mb)"
    echo "fuzz: $target: ${runs:-?} inputs in ${share} s on $workers worker(s)${peak:+, peak $peak MB}, no failure (log: $log)"
done
