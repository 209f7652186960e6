#!/bin/bash
# Builds the CSV fuzz target with libFuzzer and the sanitizers and runs it for a bounded time. Fails when
# the build fails or the fuzzer finds a crash, a sanitizer report, a leak or a broken invariant.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/fuzz"
seconds="${KOLVANE_FUZZ_SECONDS:-30}"
mkdir -p "$out/corpus" "$out/artifacts"

clang++ -std=c++20 -O1 -g -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" \
    "$root/core/csv_reader.cpp" "$root/core/csv_split.cpp" "$root/core/position_list.cpp" "$root/core/table.cpp" "$root/core/file_access_posix.cpp" \
    "$root/core/matrix.cpp" "$root/core/memory_pages_posix.cpp" \
    "$root/core/fuzz/csv_fuzz.cpp" \
    -o "$out/csv_fuzz"

# New inputs go to the build folder's corpus; the committed seeds are only read.
"$out/csv_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$out/artifacts/" "$out/corpus" "$root/core/fuzz/corpus"
