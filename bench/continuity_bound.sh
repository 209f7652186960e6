#!/bin/bash
# The fewest task switches of whole shop days with every slot at its greatest total level, found as an
# integer program by SciPy's milp (HiGHS), beside the switches of the slot-by-slot plan and of the
# continuity mode on the same days. A day that the time limit cuts short shows the solver's lower bound.
# Usage: bench/continuity_bound.sh [SECONDS per day, default 120] [FIRST day of each family, default 0]
#   (builds build/host's continuity_bench with KOLVANE_BUILD_JOBS jobs, every processor unless set;
#   installs python3-scipy if missing)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
limit="${1:-120}"
first="${2:-0}"

. "$root/bench/scipy_bench.sh"
kolvane_scipy_bench continuity_bench

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$root/build/host/bench/continuity_bench" "$work/days.txt" "$first" >/dev/null

"$python" - "$work/days.txt" "$limit" <<'PY'
import sys
import numpy as np
from scipy.optimize import Bounds, LinearConstraint, milp
from scipy.sparse import coo_matrix

def days(path):
    lines = iter(open(path).read().splitlines())
    for head in lines:
        name = head[len("day "):]
        workers, tasks, slots = map(int, next(lines).split())
        table = lambda n: np.array([next(lines).split() for _ in range(n)], dtype=np.int64)
        aptitude, required, availability = table(workers), table(slots), table(slots)
        best = np.array(next(lines).split(), dtype=np.int64)
        plain, kept = map(int, next(lines).split())
        yield name, aptitude, required, availability, best, plain, kept

def fewest(aptitude, required, availability, best, limit):
    workers, tasks = aptitude.shape
    index = {}  # (slot, worker, task) -> variable
    for j in range(len(best)):
        if best[j] < 0:
            continue
        for w in range(workers):
            if availability[j, w] != 0:
                continue
            for t in range(tasks):
                if required[j, t] > 0 and aptitude[w, t] >= 2:
                    index[j, w, t] = len(index)
    rows, cols, vals, lower, upper = [], [], [], [], []
    def constraint(terms, low, high):
        r = len(lower)
        for c, v in terms:
            rows.append(r); cols.append(c); vals.append(v)
        lower.append(low); upper.append(high)
    by_slot_worker = {}
    for (j, w, t), v in index.items():
        by_slot_worker.setdefault((j, w), []).append((t, v))
    for j in range(len(best)):
        if best[j] < 0:
            continue
        for t in range(tasks):
            if required[j, t] > 0:
                terms = [(v, 1) for (jj, w, tt), v in index.items() if jj == j and tt == t]
                constraint(terms, required[j, t], required[j, t])
        constraint([(v, aptitude[w, t]) for (jj, w, t), v in index.items() if jj == j], best[j], best[j])
    for (j, w), pairs in by_slot_worker.items():
        constraint([(v, 1) for _, v in pairs], 0, 1)
    # s >= x[j,w,t] + (worker works at j+1 on another task) - 1, one switch variable per worker and step.
    switches = 0
    count = len(index)
    for (j, w), pairs in by_slot_worker.items():
        after = by_slot_worker.get((j + 1, w))
        if not after:
            continue
        s = count + switches
        switches += 1
        for t, v in pairs:
            terms = [(s, 1), (v, -1)] + [(u, -1) for tt, u in after if tt != t]
            constraint(terms, -1, np.inf)
    size = count + switches
    cost = np.concatenate([np.zeros(count), np.ones(switches)])
    matrix = coo_matrix((vals, (rows, cols)), shape=(len(lower), size)).tocsr()
    integrality = np.concatenate([np.ones(count), np.zeros(switches)])
    result = milp(cost, constraints=LinearConstraint(matrix, lower, upper), integrality=integrality,
                  bounds=Bounds(0, 1), options={"time_limit": limit})
    bound = getattr(result, "mip_dual_bound", None)
    if result.status == 0:
        return round(result.fun), True
    return (int(np.ceil(bound - 1e-6)) if bound is not None else 0), False

def share(part, whole):
    return f"{100 * part / whole:>8.1f}%" if whole else f"{'-':>9}"

limit = float(sys.argv[2])
print(f"{'day':<32}{'default':>8}{'continuity':>11}{'fewest':>8}{'removed':>9}{'possible':>9}")
totals = [0, 0, 0]
for name, aptitude, required, availability, best, plain, kept in days(sys.argv[1]):
    low, exact = fewest(aptitude, required, availability, best, limit)
    totals = [totals[0] + plain, totals[1] + kept, totals[2] + low]
    shown = f"{low}" if exact else f">={low}"
    print(f"{name:<32}{plain:>8}{kept:>11}{shown:>8}{share(plain - kept, plain)}{share(plain - low, plain)}",
          flush=True)
plain, kept, low = totals
print(f"{'all':<32}{plain:>8}{kept:>11}{low:>8}{share(plain - kept, plain)}{share(plain - low, plain)}")
PY
