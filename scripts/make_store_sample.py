#!/usr/bin/env python3
"""Writes samples/store/: one day of a store, made the same way on every run.

About 40 workers on shifts of 4 to 9 hours, 10 tasks, half-hour slots from 9:00 to 21:30. The break table
is filled as planners fill it: 勤務外 in the slots outside a worker's shift, 休 in the breaks. The head
counts are what the workers at work can staff, except in a few slots at the lunch and evening peaks,
which are left short by one or two positions. The files are in code page 932 with CRLF line ends, laid out
as samples/*.csv.

Usage: scripts/make_store_sample.py [FOLDER]   (FOLDER defaults to samples/store beside this script)
"""

import os
import random
import sys

SEED = 27
TASKS = ["レジ", "品出し", "清掃", "調理", "接客", "発注", "青果", "精肉", "鮮魚", "惣菜"]
FIRST_SLOT_MINUTES = 9 * 60
SLOT_MINUTES = 30
SLOT_COUNT = 26  # 9:00 to 21:30
WORKER_COUNT = 40
OUTSIDE = "勤務外"
BREAK = "休"
MEETING = "会議"
# The slots left short: the middle of lunch and the start of the evening peak.
SHORT_LABELS = ["12:00", "12:30", "18:00"]

SURNAMES = [
    "佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本", "中村", "小林", "加藤",
    "吉田", "山田", "佐々木", "山口", "松本", "井上", "木村", "林", "斎藤", "清水",
    "山崎", "森", "池田", "橋本", "阿部", "石川", "山下", "中島", "石井", "小川",
    "前田", "岡田", "長谷川", "藤田", "後藤", "近藤", "村上", "遠藤", "青木", "坂本",
]
GIVEN_NAMES = [
    "太郎", "花子", "健一", "美咲", "翔太", "由美", "大輔", "愛", "誠", "恵",
    "拓也", "さくら", "陽子", "直樹", "明美", "和也", "真由美", "浩二", "優子", "雄太",
    "千尋", "隆", "恵美", "亮", "裕子", "慎吾", "彩", "修", "智子", "聡",
    "舞", "剛", "香織", "大樹", "久美子", "悠斗", "理恵", "光", "奈々", "正人",
]

# Each task's share of the positions, by part of the day (morning, lunch, afternoon, evening, closing).
PARTS = [(0, 4), (4, 10), (10, 16), (16, 22), (22, SLOT_COUNT)]
SHARES = {
    "レジ": [3, 5, 3, 6, 4],
    "品出し": [5, 2, 4, 2, 3],
    "清掃": [1, 0, 1, 0, 3],
    "調理": [2, 4, 2, 3, 1],
    "接客": [1, 2, 2, 2, 1],
    "発注": [2, 0, 1, 0, 1],
    "青果": [2, 1, 1, 1, 1],
    "精肉": [1, 1, 1, 2, 1],
    "鮮魚": [2, 1, 1, 1, 0],
    "惣菜": [1, 3, 1, 3, 1],
}
# The part of the workers at work that the head counts ask for, by part of the day.
LOAD = [0.7, 0.95, 0.75, 0.95, 0.8]


def slot_label(slot):
    minutes = FIRST_SLOT_MINUTES + slot * SLOT_MINUTES
    return f"{minutes // 60}:{minutes % 60:02d}"


def part_of(slot):
    return next(i for i, (begin, end) in enumerate(PARTS) if begin <= slot < end)


def make_names(rng):
    names = []
    while len(names) < WORKER_COUNT:
        name = rng.choice(SURNAMES) + rng.choice(GIVEN_NAMES)
        if name not in names:
            names.append(name)
    return names


def make_levels(rng):
    """Levels 0 to 4: a home task at 3 or 4, one or two more at 2 or 3, the rest mostly 0 or 1."""
    levels = [rng.choice([0, 0, 1]) for _ in TASKS]
    home = rng.randrange(len(TASKS))
    levels[home] = rng.choice([3, 4, 4])
    others = [t for t in range(len(TASKS)) if t != home]
    for task in rng.sample(others, rng.choice([1, 2, 2, 3])):
        levels[task] = rng.choice([2, 2, 3])
    if rng.random() < 0.6:  # most can take the till
        levels[0] = max(levels[0], rng.choice([2, 3, 4]))
    return levels


def make_shift(rng, kind):
    """First slot and slot count (8 to 18 slots, 4 to 9 hours) of an early, middle or late shift."""
    length = rng.randrange(8, 19)
    if kind == "early":
        first = rng.choice([0, 0, 0, 1])
    elif kind == "late":
        first = SLOT_COUNT - length - rng.choice([0, 0, 0, 1])
    else:
        first = rng.randrange(3, 11)
    length = min(length, SLOT_COUNT - first)
    if length < 8:
        first = SLOT_COUNT - 8
        length = 8
    return first, length


def make_breaks(rng, first, length, several):
    """The break slots of a shift: none up to 5 hours, 30 minutes up to 6, an hour beyond (or two
    half-hours when several is asked for), around the middle so that the breaks are staggered."""
    if length <= 10:
        return []
    middle = first + length // 2 + rng.choice([-2, -1, 0, 1])
    if length <= 12:
        return [middle]
    if several and length >= 16:
        return [first + length // 3, first + 2 * length // 3]
    return [middle, middle + 1]


def staffed(levels, at_work, counts):
    """How many of the positions in counts the workers at_work can fill at once (level 2 or more), and
    the positions of each task left open by one such filling."""
    positions = [t for t, n in enumerate(counts) for _ in range(n)]
    holder = [None] * len(positions)

    def place(worker, seen):
        for p, task in enumerate(positions):
            if levels[worker][task] >= 2 and p not in seen:
                seen.add(p)
                if holder[p] is None or place(holder[p], seen):
                    holder[p] = worker
                    return True
        return False

    for worker in at_work:
        place(worker, set())
    open_positions = [0] * len(counts)
    for p, task in enumerate(positions):
        if holder[p] is None:
            open_positions[task] += 1
    return len(positions) - sum(open_positions), open_positions


def make_counts(rng, slot, at_work):
    """Positions for about LOAD of the workers at work, shared out among the tasks by SHARES (largest
    remainders first), one of them moved to another task now and then."""
    part = part_of(slot)
    total = round(len(at_work) * LOAD[part] * rng.uniform(0.9, 1.0))
    weights = [SHARES[task][part] for task in TASKS]
    exact = [total * w / sum(weights) for w in weights]
    counts = [int(x) for x in exact]
    by_remainder = sorted(range(len(TASKS)), key=lambda t: (counts[t] - exact[t], rng.random()))
    for task in by_remainder[: total - sum(counts)]:
        counts[task] += 1
    sources = [t for t in range(len(TASKS)) if counts[t] > 1]
    if sources and rng.random() < 0.5:
        source = rng.choice(sources)
        target = rng.choices(range(len(TASKS)), weights=weights)[0]
        counts[source] -= 1
        counts[target] += 1
    return counts


def trim(levels, at_work, counts):
    """counts less the positions that the workers at work cannot fill, taken one at a time from the task
    that asks most among those left open."""
    counts = list(counts)
    while True:
        _, open_positions = staffed(levels, at_work, counts)
        if not any(open_positions):
            return counts
        task = max((t for t in range(len(counts)) if open_positions[t]), key=lambda t: counts[t])
        counts[task] -= 1


def make_day(rng):
    names = make_names(rng)
    levels = [make_levels(rng) for _ in names]
    kinds = ["early"] * 13 + ["middle"] * 12 + ["late"] * 15
    rng.shuffle(kinds)
    cells = [[""] * len(names) for _ in range(SLOT_COUNT)]
    several = set(rng.sample(range(len(names)), 4))
    for worker, kind in enumerate(kinds):
        first, length = make_shift(rng, kind)
        for slot in range(SLOT_COUNT):
            if not first <= slot < first + length:
                cells[slot][worker] = OUTSIDE
        for slot in make_breaks(rng, first, length, worker in several):
            cells[slot][worker] = BREAK
    # One worker leaves the floor for a meeting in the afternoon, at work before and after it.
    meeting = next(w for w in range(len(names)) if all(not cells[s][w] for s in range(11, 15)))
    cells[12][meeting] = cells[13][meeting] = MEETING

    counts = []
    for slot in range(SLOT_COUNT):
        at_work = [w for w in range(len(names)) if not cells[slot][w]]
        row = trim(levels, at_work, make_counts(rng, slot, at_work))
        if slot_label(slot) in SHORT_LABELS:
            # One or two positions more than the workers at work can fill, at the peak's busiest tasks.
            short_by = 0
            for task in rng.sample(["レジ", "調理", "惣菜"], rng.choice([1, 2])):
                short_by += 1
                while sum(staffed(levels, at_work, row)[1]) < short_by:
                    row[TASKS.index(task)] += 1
        counts.append(row)
    return names, levels, cells, counts


def write_csv(path, rows):
    text = "".join(",".join(str(cell) for cell in row) + "\r\n" for row in rows)
    with open(path, "wb") as out:
        out.write(text.encode("cp932"))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "samples", "store")
    names, levels, cells, counts = make_day(random.Random(SEED))
    os.makedirs(folder, exist_ok=True)
    write_csv(os.path.join(folder, "tekisei.csv"),
              [["作業者名"] + TASKS] + [[name] + row for name, row in zip(names, levels)])
    write_csv(os.path.join(folder, "timeline.csv"),
              [["時間帯"] + TASKS] + [[slot_label(s)] + row for s, row in enumerate(counts)])
    write_csv(os.path.join(folder, "break.csv"),
              [["時間帯"] + names] + [[slot_label(s)] + row for s, row in enumerate(cells)])


if __name__ == "__main__":
    main()
