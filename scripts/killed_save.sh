#!/bin/bash
# Kills kolvane-plan with SIGKILL in the middle of saving a large plan, again and again, and checks
# after every kill that the old plan is intact (or, killed after the rename, the complete new one) and
# that a complete save of the same name then succeeds.
# The plan is a break table of 1,000 workers all on break, so its CSV is about SIZE_MB megabytes; each
# kill comes once the new file beside the target holds a random part of it.
#
# Usage: scripts/killed_save.sh [ROUNDS [SIZE_MB]]   (50 rounds of 100 MB by default)
# Prints one summary line; fails on the first round that breaks either promise.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
rounds="${1:-50}"
size_mb="${2:-100}"
work="$root/build/killed_save"
plan="$work/plan.csv"

cmake --preset host >/dev/null
cmake --build --preset host -j "${KOLVANE_JOBS:-$(nproc)}" --target kolvane-plan >/dev/null
rm -rf "$work"
mkdir -p "$work"
# A copy, so that a rebuild meanwhile does not change the program under test.
exe="$work/kolvane-plan"
cp "$root/build/host/cli/kolvane-plan" "$exe"
# 1,000 cells of "休憩" and their commas make a row of 5,000 bytes.
slots=$((size_mb * 1000000 / 5000))
workers=1000
awk -v workers="$workers" 'BEGIN { printf "name,A\r\n"; for (i = 0; i < workers; i++) printf "w%d,0\r\n", i }' \
    >"$work/tekisei.csv"
awk -v slots="$slots" 'BEGIN { printf "time,A\r\n"; for (i = 0; i < slots; i++) printf "s%d,0\r\n", i }' \
    >"$work/timeline.csv"
awk -v slots="$slots" -v workers="$workers" 'BEGIN {
    row = ""; header = "time"
    for (i = 0; i < workers; i++) { row = row ",x"; header = header ",w" i }
    printf "%s\r\n", header
    for (i = 0; i < slots; i++) printf "s%d%s\r\n", i, row
}' >"$work/break.csv"

# The complete plan once, as the reference for every later save.
"$exe" -o "$work/expected.csv" "$work"
expected_size=$(stat -c %s "$work/expected.csv")
printf 'old plan\r\n' >"$plan"

child=""
trap '[ -n "$child" ] && kill -KILL "$child" 2>/dev/null; true' EXIT

killed=0
for round in $(seq 1 "$rounds"); do
    cp "$plan" "$work/before.csv"
    # Somewhere between the first byte and the last tenth of the file.
    kill_at=$((RANDOM * 32768 + RANDOM))
    kill_at=$((kill_at % (expected_size * 9 / 10) + 1))
    "$exe" -o "$plan" "$work" &
    child=$!
    while kill -0 "$child" 2>/dev/null; do
        size=$(find "$work" -maxdepth 1 -name 'plan.csv.*.tmp' -newer "$work/before.csv" -printf '%s\n' 2>/dev/null |
            sort -n | tail -n 1)
        if [ -n "$size" ] && [ "$size" -ge "$kill_at" ]; then
            kill -KILL "$child" 2>/dev/null || true
            break
        fi
        sleep 0.005
    done
    status=0
    wait "$child" 2>/dev/null || status=$?
    child=""
    if [ "$status" -eq 137 ]; then
        # A kill that lands after the rename but before the exit finds the complete new plan in place,
        # which is as good; anything else, a mix or a cut file, breaks the promise.
        if cmp -s "$plan" "$work/before.csv"; then
            killed=$((killed + 1))
        elif ! cmp -s "$plan" "$work/expected.csv"; then
            echo "killed_save: round $round: the old plan changed when the save was killed" >&2
            exit 1
        fi
    elif ! cmp -s "$plan" "$work/expected.csv"; then
        echo "killed_save: round $round: the save ended with status $status and no complete plan" >&2
        exit 1
    fi
    # The files that the killed saves left must never stand in a later save's way.
    if ! "$exe" -o "$plan" "$work" || ! cmp -s "$plan" "$work/expected.csv"; then
        echo "killed_save: round $round: a complete save after the kill failed" >&2
        exit 1
    fi
    # Back to a small old plan, so that the next kill has something to spoil.
    printf 'old plan %d\r\n' "$round" >"$plan"
done
left=$(find "$work" -maxdepth 1 -name 'plan.csv.*.tmp' | wc -l)
echo "killed_save: $killed of $rounds saves of $((expected_size / 1000000)) MB killed mid-write, each leaving the old plan intact; the others complete; every later save complete ($left new files left by the kills, none in the way)"
rm -rf "$work"
