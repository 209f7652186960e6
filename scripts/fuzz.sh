#!/bin/bash
# Builds the CSV fuzz target (the fuzz preset: clang, libFuzzer and the sanitizers) and runs it for a
# bounded time. Fails when the build fails or the fuzzer finds a crash, a sanitizer report, a leak or a
# broken invariant. The fuzzer's progress goes to build/fuzz/fuzz.log; one summary line is printed,
# and the log's end when it fails. KOLVANE_FUZZ_SECONDS sets the time (30 s).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
seconds="${KOLVANE_FUZZ_SECONDS:-30}"
out="$root/build/fuzz"
log="$out/fuzz.log"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${KOLVANE_JOBS:-$(nproc)}" >/dev/null
mkdir -p "$out/corpus" "$out/artifacts"

# New inputs go to the build folder's corpus; the committed seeds are only read.
if ! "$out/core/fuzz/csv_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$out/artifacts/" "$out/corpus" "$root/core/fuzz/corpus" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz: FAILED (log: $log; failing inputs in $out/artifacts/)"
    exit 1
fi
stat() { awk -v key="stat::$1:" '$1 == key { print $2 }' "$log"; }
echo "fuzz: $(stat number_of_executed_units) inputs in ${seconds} s, $(stat new_units_added) new, peak $(stat peak_rss_mb) MB, no failure (log: $log)"
