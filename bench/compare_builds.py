"""The summary of bench/compare_builds.sh: per benchmark the median real time of each build over the
rounds, new/base, and a mark where new is more than 5 % slower.
   compare_builds.py RESULTS ROUNDS BINARY...
RESULTS/<round>/<base|new>/<binary>.json holds a Google Benchmark run (--benchmark_format=json);
<binary>.txt holds continuity_bench's table. Exits 1 when a ratio is marked or a figure differs."""

import json
import statistics
import sys
from pathlib import Path

SLOWER = 1.05
NANOSECONDS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def gbench_times(path, times, units, errors):
    """Adds each benchmark's real time in ns; repetitions add one value each, aggregates none."""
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
        times.setdefault(name, []).append(run["real_time"] * NANOSECONDS[unit])


# continuity_bench's columns after the 28 characters of its name: switches slot by slot, with
# continuity, removed, fewest, possible, ms plain, ms kept, short slots per day.
CONTINUITY_NAME = 28


def continuity_times(path, times, units, figures):
    """Adds each family's milliseconds per day, plain and kept; its other columns go to `figures`."""
    lines = path.read_text().splitlines()
    for line in lines[1:]:
        name, fields = line[:CONTINUITY_NAME].strip(), line[CONTINUITY_NAME:].split()
        if len(fields) != 8:
            continue
        for label, text in (("ms plain", fields[5]), ("ms kept", fields[6])):
            key = f"{name} ({label})"
            units.setdefault(key, "ms")
            times.setdefault(key, []).append(float(text) * NANOSECONDS["ms"])
        figures.setdefault(name, set()).add(tuple(fields[:5] + fields[7:]))


def shown(nanoseconds, unit):
    value = nanoseconds / NANOSECONDS[unit]
    return f"{value:.4g}" if value < 1000 else f"{value:.0f}"


def spread(values):
    """Half the range of the rounds as a share of their median, in per cent."""
    middle = statistics.median(values)
    return 50.0 * (max(values) - min(values)) / middle if middle else 0.0


def main():
    results, rounds, binaries = Path(sys.argv[1]), int(sys.argv[2]), sys.argv[3:]
    marked, compared, notes = [], 0, []
    for binary in binaries:
        times = {"base": {}, "new": {}}
        units, errors = {}, {}
        figures = {"base": {}, "new": {}}
        for round_ in range(1, rounds + 1):
            for side in ("base", "new"):
                folder = results / str(round_) / side
                if (folder / f"{binary}.json").is_file():
                    try:
                        gbench_times(folder / f"{binary}.json", times[side], units, errors)
                    except (ValueError, KeyError) as error:
                        notes.append(f"{binary}: {side} round {round_} unreadable ({error})")
                elif (folder / f"{binary}.txt").is_file():
                    continuity_times(folder / f"{binary}.txt", times[side], units, figures[side])
        names = list(times["base"]) + [n for n in times["new"] if n not in times["base"]]
        if not names and not errors:
            notes.append(f"{binary}: no results")
            continue
        width = max([len(n) for n in names] + [len(binary)])
        print(f"\n{binary:<{width}}  {'base':>10} {'±%':>5}  {'new':>10} {'±%':>5}  unit  new/base")
        for name in names:
            base, new = times["base"].get(name), times["new"].get(name)
            unit = units[name]
            if not base or not new:
                side = "base" if base else "new"
                values = base or new
                print(f"{name:<{width}}  only in {side}: {shown(statistics.median(values), unit)} {unit}")
                if side == "base":
                    notes.append(f"{binary} {name}: not in the new build (renamed or gone?)")
                continue
            ratio = statistics.median(new) / statistics.median(base) if statistics.median(base) else float("inf")
            mark = "  SLOWER" if ratio > SLOWER else ""
            compared += 1
            if mark:
                marked.append(f"{binary} {name} ({ratio:.3f})")
            print(
                f"{name:<{width}}  {shown(statistics.median(base), unit):>10} {spread(base):>5.1f}"
                f"  {shown(statistics.median(new), unit):>10} {spread(new):>5.1f}  {unit:<4}  {ratio:8.3f}{mark}"
            )
        for name, message in errors.items():
            notes.append(f"{binary} {name}: {message}")
        for name in figures["base"].keys() | figures["new"].keys():
            if len(figures["base"].get(name, set()) | figures["new"].get(name, set())) > 1:
                notes.append(f"{binary} {name}: the switch counts differ between the builds or rounds")
    print(f"\n{compared} benchmarks compared over {rounds} rounds (median real time; ±% is half the rounds' range)")
    if marked:
        print(f"slower than base by more than {100 * (SLOWER - 1):.0f} %:")
        for line in marked:
            print(f"  {line}")
    else:
        print(f"none slower than base by more than {100 * (SLOWER - 1):.0f} %")
    for note in notes:
        print(f"note: {note}")
    return 1 if marked or notes else 0


if __name__ == "__main__":
    sys.exit(main())
