#!/usr/bin/env python3
"""Writes N site folders, each a realistic day: 60 workers x 12 tasks x 96 quarter-hour slots, code page
932, with 1 to 3 short slots. Usage: make_sites.py ROOT N [JOBS]. Site k is the same for the same k."""

import multiprocessing
import os
import random
import sys

WORKERS = 60
TASKS = 12
SLOTS = 96
TASK_NAMES = ["レジ%d" % (t + 1) if t < 4 else "品出し%d" % (t - 3) if t < 8 else "惣菜%d" % (t - 7)
              for t in range(TASKS)]
WORKER_NAMES = ["作業者%02d" % (w + 1) for w in range(WORKERS)]
SLOT_LABELS = ["%d:%02d" % (s // 4, (s % 4) * 15) for s in range(SLOTS)]


def encode(lines):
    return ("\r\n".join(lines) + "\r\n").encode("cp932")


def site(k):
    rng = random.Random(k)
    # Each worker is able (2 to 4) for about half of the tasks and unskilled or unable for the rest.
    levels = [[rng.choice((2, 3, 3, 4)) if rng.random() < 0.5 else rng.choice((0, 0, 1)) for _ in range(TASKS)]
              for _ in range(WORKERS)]
    # Shifts of 8 to 10 hours starting between 5:00 and 14:00, with a half-hour break in the middle.
    off = [[True] * SLOTS for _ in range(WORKERS)]
    for w in range(WORKERS):
        start = rng.randrange(20, 57)
        length = rng.randrange(32, 41)
        pause = start + length // 2 + rng.randrange(-2, 3)
        for s in range(start, min(SLOTS, start + length)):
            off[w][s] = pause <= s < pause + 2
    required = [[0] * TASKS for _ in range(SLOTS)]
    for s in range(SLOTS):
        free = [w for w in range(WORKERS) if not off[w][s]]
        # About a third of the free workers are needed, spread over the tasks they are able for.
        for _ in range(len(free) // 3):
            w = rng.choice(free)
            able = [t for t in range(TASKS) if levels[w][t] >= 2]
            if able:
                required[s][rng.choice(able)] += 1
    # A few slots ask one task for one more worker than are free and able for it.
    for s in rng.sample(range(24, 84), rng.randrange(1, 4)):
        t = rng.randrange(TASKS)
        required[s][t] = sum(1 for w in range(WORKERS) if not off[w][s] and levels[w][t] >= 2) + 1
    tekisei = ["名前," + ",".join(TASK_NAMES)]
    tekisei += [WORKER_NAMES[w] + "," + ",".join(map(str, levels[w])) for w in range(WORKERS)]
    timeline = ["時間帯," + ",".join(TASK_NAMES)]
    timeline += [SLOT_LABELS[s] + "," + ",".join(map(str, required[s])) for s in range(SLOTS)]
    breaks = ["時間帯," + ",".join(WORKER_NAMES)]
    breaks += [SLOT_LABELS[s] + "," + ",".join("休" if off[w][s] else "" for w in range(WORKERS))
               for s in range(SLOTS)]
    return encode(tekisei), encode(timeline), encode(breaks)


def write(args):
    root, k = args
    folder = os.path.join(root, "site%06d" % k)
    os.makedirs(folder, exist_ok=True)
    for name, data in zip(("tekisei.csv", "timeline.csv", "break.csv"), site(k)):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def main():
    root, count = sys.argv[1], int(sys.argv[2])
    jobs = int(sys.argv[3]) if len(sys.argv) > 3 else os.cpu_count()
    with multiprocessing.Pool(jobs) as pool:
        pool.map(write, ((root, k) for k in range(count)), chunksize=64)


if __name__ == "__main__":
    main()
