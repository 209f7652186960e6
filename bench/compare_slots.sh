#!/bin/bash
# Times the engine's slot search and SciPy's linear_sum_assignment side by side on the same slots,
# one core each, and prints engine time / SciPy time per slot (the best of KOLVANE_SLOT_ROUNDS rounds
# each, 2 by default). SciPy gets the positions x able-workers
# matrix (maximising; unable pairs carry a penalty no assignment can make up) and breaks no ties.
# Usage: bench/compare_slots.sh [PART]   (builds build/host's slot_driver, installs python3-scipy if
# missing; with PART, only the slots whose names hold it)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The one core both sides run on; another when core 0 is busy on a shared machine.
core="${KOLVANE_BENCH_CORE:-0}"
rounds="${KOLVANE_SLOT_ROUNDS:-2}"
part=("$@")

. "$root/bench/scipy_bench.sh"
kolvane_scipy_bench slot_driver

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# SciPy's time per slot, one line per slot: its name, a tab, seconds per call.
scipy_times() {
    taskset -c "$core" "$python" - "$work/slots.txt" <<'PY'
import sys, time
import numpy as np
from scipy.optimize import linear_sum_assignment

def slots(path):
    with open(path) as f:
        lines = iter(f.read().splitlines())
    for head in lines:
        name = head[len("slot "):]
        tasks, workers = map(int, next(lines).split())
        counts = np.array(next(lines).split(), dtype=np.int64)
        levels = np.array([next(lines).split() for _ in range(tasks)], dtype=np.float64).reshape(tasks, workers)
        rows = np.repeat(levels, np.maximum(counts, 0), axis=0)
        rows[rows < 2] = -1e9
        yield name, rows

def seconds_per_call(matrix):
    linear_sum_assignment(matrix, maximize=True)
    calls, best, batches = 1, float("inf"), 0
    while batches < 7:
        start = time.perf_counter()
        for _ in range(calls):
            linear_sum_assignment(matrix, maximize=True)
        elapsed = time.perf_counter() - start
        if elapsed < 0.02:
            calls *= 2
            continue
        best = min(best, elapsed / calls)
        batches += 1
    return best

for name, matrix in slots(sys.argv[1]):
    print(f"{name}\t{seconds_per_call(matrix):.9g}")
PY
}

# Rounds of the engine and then SciPy, and the best time of each side: on a shared machine a burst of
# load then spoils one round of a side, not the ratio.
for ((round = 1; round <= rounds; ++round)); do
    taskset -c "$core" "$root/build/host/bench/slot_driver" "$work/slots.txt" "${part[@]}" >"$work/engine$round.tsv"
    scipy_times >"$work/scipy$round.tsv"
done

"$python" - "$work" "$rounds" <<'PY'
import sys
work, rounds = sys.argv[1], int(sys.argv[2])
def best(side):
    times = {}
    for round in range(1, rounds + 1):
        for line in open(f"{work}/{side}{round}.tsv").read().splitlines():
            name, seconds = line.split("\t")
            times[name] = min(times.get(name, float("inf")), float(seconds))
    return times
engine, scipy = best("engine"), best("scipy")
print(f"{'slot':<22}{'engine':>12}{'SciPy':>12}{'ratio':>8}")
for line in open(f"{work}/engine1.tsv").read().splitlines():
    name = line.split("\t")[0]
    ours, theirs = engine[name], scipy[name]
    print(f"{name:<22}{ours * 1e6:>10.1f}us{theirs * 1e6:>10.1f}us{ours / theirs:>8.2f}")
PY
