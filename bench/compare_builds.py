"""The summary of bench/compare_builds.sh: per benchmark the median real time of each build over the
rounds, new/base, and a mark where new is more than 5 % slower. Beside it, two ratios that a busy machine
disturbs less: of the best rounds (another process only ever slows a run down) and of the median
processor times (time spent waiting for the core is not counted; Google Benchmark binaries only).
   compare_builds.py RESULTS ROUNDS BINARY...
RESULTS/<round>/<base|new>/<binary>.json holds a Google Benchmark run (--benchmark_format=json);
<binary>.txt holds continuity_bench's table. Exits 1 when a ratio is marked or a figure differs."""

import json
import os
import statistics
import sys
from pathlib import Path

SLOWER = 1.05
NANOSECONDS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


class Side:
    """One build's times per benchmark, in ns, one entry per round (or repetition)."""

    def __init__(self):
        self.real, self.cpu, self.figures = {}, {}, {}


def read_gbench(path, side, units, errors):
    """Adds each benchmark's real and processor time; repetitions add one value each, aggregates none."""
    document = json.loads(path.read_text())
    for run in document.get("benchmarks", []):
        if run.get("run_type", "iteration") != "iteration":
            continue
        name = run["name"]
        if run.get("error_occurred"):
            errors.setdefault(name, run.get("error_message", "error"))
            continue
        unit = run.get("time_unit", "ns")
        units.setdefault(name, unit)
        side.real.setdefault(name, []).append(run["real_time"] * NANOSECONDS[unit])
        side.cpu.setdefault(name, []).append(run["cpu_time"] * NANOSECONDS[unit])


# continuity_bench's columns after the 30 characters of its name: days, switches slot by slot, with
# greedy, with continuity, fewest, days above the fewest, days above greedy, ms plain, ms kept, their
# ratio, short slots per day. It prints milliseconds to 3 decimals, so a day under COARSE takes too few
# steps of the printed figure to be compared.
CONTINUITY_NAME = 30
CONTINUITY_FIELDS = 11
COARSE = 0.1 * NANOSECONDS["ms"]


def read_continuity(path, side, units):
    """Adds each family's milliseconds per day, plain and kept; its figures other than times go to the
    figures, which must agree between the builds' runs."""
    lines = path.read_text().splitlines()
    for line in lines[1:]:
        name, fields = line[:CONTINUITY_NAME].strip(), line[CONTINUITY_NAME:].split()
        if len(fields) != CONTINUITY_FIELDS:
            continue
        for label, text in (("ms plain", fields[7]), ("ms kept", fields[8])):
            key = f"{name} ({label})"
            units.setdefault(key, "ms")
            side.real.setdefault(key, []).append(float(text) * NANOSECONDS["ms"])
        side.figures.setdefault(name, set()).add(tuple(fields[:7] + fields[10:]))
    if len(lines) > 1 and not side.figures:
        print(f"{path}: no row of continuity_bench's table has its {CONTINUITY_FIELDS} columns", file=sys.stderr)


def renames():
    """BENCH_RENAMES="OLD=NEW ...": a base benchmark whose name starts with OLD (up to a "/" or its end)
    is compared with the new one named NEW and the same rest, for benchmarks renamed between builds."""
    pairs = [entry.split("=", 1) for entry in os.environ.get("BENCH_RENAMES", "").split() if "=" in entry]
    return [(old, new) for old, new in pairs if old and new]


def renamed(side, units, pairs):
    for old, new in pairs:
        for table in (side.real, side.cpu):
            for name in [n for n in table if n == old or n.startswith(old + "/")]:
                table[new + name[len(old) :]] = table.pop(name)
        for name in [n for n in units if n == old or n.startswith(old + "/")]:
            units.setdefault(new + name[len(old) :], units[name])


def shown(nanoseconds, unit):
    value = nanoseconds / NANOSECONDS[unit]
    return f"{value:.4g}" if value < 1000 else f"{value:.0f}"


def spread(values):
    """Half the range of the rounds as a share of their median, in per cent."""
    middle = statistics.median(values)
    return 50.0 * (max(values) - min(values)) / middle if middle else 0.0


def ratio(new, base):
    return new / base if base else float("inf")


def main():
    results, rounds, binaries = Path(sys.argv[1]), int(sys.argv[2]), sys.argv[3:]
    marked, compared, notes = [], 0, []
    for binary in binaries:
        sides = {"base": Side(), "new": Side()}
        units, errors = {}, {}
        for round_ in range(1, rounds + 1):
            for label, side in sides.items():
                folder = results / str(round_) / label
                if (folder / f"{binary}.json").is_file():
                    try:
                        read_gbench(folder / f"{binary}.json", side, units, errors)
                    except (ValueError, KeyError) as error:
                        notes.append(f"{binary}: {label} round {round_} unreadable ({error})")
                elif (folder / f"{binary}.txt").is_file():
                    read_continuity(folder / f"{binary}.txt", side, units)
        base, new = sides["base"], sides["new"]
        renamed(base, units, renames())
        names = list(base.real) + [n for n in new.real if n not in base.real]
        for name, message in errors.items():
            notes.append(f"{binary} {name}: {message}")
        if not names:
            notes.append(f"{binary}: no results")
            continue
        width = max([len(n) for n in names] + [len(binary)])
        print(
            f"\n{binary:<{width}}  {'base':>10} {'±%':>5}  {'new':>10} {'±%':>5}  unit"
            f"  new/base   best    cpu"
        )
        for name in names:
            unit = units[name]
            if name not in base.real or name not in new.real:
                label = "base" if name in base.real else "new"
                values = sides[label].real[name]
                print(f"{name:<{width}}  only in {label}: {shown(statistics.median(values), unit)} {unit}")
                if label == "base":
                    notes.append(f"{binary} {name}: not in the new build (renamed or gone?)")
                continue
            b, n = base.real[name], new.real[name]
            median = ratio(statistics.median(n), statistics.median(b))
            best = ratio(min(n), min(b))
            cpu = (
                f"{ratio(statistics.median(new.cpu[name]), statistics.median(base.cpu[name])):6.3f}"
                if name in base.cpu and name in new.cpu
                else f"{'-':>6}"
            )
            coarse = name not in base.cpu and statistics.median(b) < COARSE
            mark = "  (too short to compare)" if coarse else "  SLOWER" if median > SLOWER else ""
            compared += 0 if coarse else 1
            if mark == "  SLOWER":
                marked.append(f"{binary} {name} ({median:.3f}; best {best:.3f}, cpu {cpu.strip()})")
            print(
                f"{name:<{width}}  {shown(statistics.median(b), unit):>10} {spread(b):>5.1f}"
                f"  {shown(statistics.median(n), unit):>10} {spread(n):>5.1f}  {unit:<4}"
                f"  {median:8.3f} {best:6.3f} {cpu}{mark}"
            )
        for name in base.figures.keys() | new.figures.keys():
            if len(base.figures.get(name, set()) | new.figures.get(name, set())) > 1:
                notes.append(f"{binary} {name}: the switch counts differ between the builds or rounds")
    print(
        f"\n{compared} benchmarks compared over {rounds} rounds: new/base of the median real times, of the"
        " best rounds and of the median processor times; ±% is half the rounds' range"
    )
    if marked:
        print(f"slower than base by more than {100 * (SLOWER - 1):.0f} % (median real time):")
        for line in marked:
            print(f"  {line}")
    else:
        print(f"none slower than base by more than {100 * (SLOWER - 1):.0f} %")
    for note in notes:
        print(f"note: {note}")
    return 1 if marked or notes else 0


if __name__ == "__main__":
    sys.exit(main())
