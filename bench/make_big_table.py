#!/usr/bin/env python3
"""Writes a large aptitude table: ROWS workers x 30 tasks (31 columns with the name), one cell in ten quoted,
code page 932. A quoted cell holds QUOTED, "0" unless given, which reads as 0 without a warning; a quoted
digit 1 to 9 reads as 0 too, and warns ("1,2": every quoted cell warns, and 3,480,000 rows make 320 MB).
With the default 3,960,000 rows and "0" it is about 339 MB. Usage: make_big_table.py FILE [ROWS] [QUOTED]"""

import random
import sys

TASKS = 30


def main():
    path = sys.argv[1]
    rows = int(sys.argv[2]) if len(sys.argv) > 2 else 3960000
    quoted = '"%s"' % (sys.argv[3] if len(sys.argv) > 3 else "0")
    rng = random.Random(7)
    # A thousand row bodies, used in turn: the scan sees varied rows, and the file is written in seconds.
    bodies = []
    for _ in range(1000):
        cells = []
        for _ in range(TASKS):
            level = str(rng.randrange(5))
            cells.append(quoted if rng.random() < 0.1 else level)
        bodies.append(("," + ",".join(cells) + "\r\n").encode("cp932"))
    header = ("名前," + ",".join("工程%02d" % (t + 1) for t in range(TASKS)) + "\r\n").encode("cp932")
    prefix = "作業者".encode("cp932")
    with open(path, "wb") as f:
        f.write(header)
        chunk = []
        for r in range(rows):
            chunk.append(prefix + b"%012d" % r + bodies[r % 1000])
            if len(chunk) == 65536:
                f.write(b"".join(chunk))
                chunk = []
        f.write(b"".join(chunk))


if __name__ == "__main__":
    main()
