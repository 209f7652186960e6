#!/bin/bash
# kolvane-plan's lines with folder names and cells that hold what a line or a terminal must not see:
# every --json-lines line and the --json document parse with Python's json module and give the
# folder's bytes back exactly (surrogateescape), every text line keeps its three fields, and no control
# character reaches standard output or standard error raw.
#   usage: scripts/tests/escapes_test.sh <kolvane-plan>
set -euo pipefail
plan="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/kolvane-escapes.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# Folders: a forged site line, an escape sequence, bytes that are not UTF-8, a plain one.
python3 - "$work" <<'PY'
import os, sys
work = sys.argv[1].encode()
names = [b"x\n/srv/store-9/\t0\t0", b"t\x1b[2J\x1b]0;title\x07", b"s\xff\xfe\x81-\xe4\xbc", b"plain"]
aptitude = b"name,A,B\r\np1,3,0\r\np2,2,\x1b[31m4\r\np3,1,\xff2\r\n"
for name in names:
    folder = os.path.join(work, b"sites", name)
    os.makedirs(folder)
    for file, data in [(b"tekisei.csv", aptitude), (b"timeline.csv", b"time,A,B\r\n9:00,1,1\r\n10:00,2,0\r\n"),
                       (b"break.csv", b"time,p1,p2,p3\r\n9:00,,,\r\n10:00,,x,\r\n")]:
        with open(os.path.join(folder, file), "wb") as f:
            f.write(data)
with open(os.path.join(work, b"sites.txt"), "wb") as f:
    f.write(b"".join(os.path.join(work, b"sites", n) + b"\n" for n in names if b"\n" not in n))
with open(os.path.join(work, b"names"), "wb") as f:
    f.write(b"".join(n + b"\0" for n in names))
PY
mapfile -d '' names <"$work/names"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

status=0
(cd "$work/sites" && "$plan" --json-lines --json plan.json -j 2 -- "${names[@]}") >"$work/lines.json" 2>"$work/lines.err" || status=$?
[ "$status" -eq 1 ] || fail "--json-lines ended with $status, not 1"
status=0
(cd "$work/sites" && "$plan" -j 2 -- "${names[@]}") >"$work/lines.txt" 2>"$work/text.err" || status=$?
[ "$status" -eq 1 ] || fail "text lines ended with $status, not 1"
status=0
"$plan" --sites "$work/sites.txt" >"$work/listed.txt" 2>"$work/listed.err" || status=$?
[ "$status" -eq 1 ] || fail "--sites ended with $status, not 1"

python3 - "$work" <<'PY' || failures=$((failures + 1))
import json, os, sys
work = sys.argv[1]
problems = []
sites = open(os.path.join(work, "names"), "rb").read().split(b"\0")[:-1]

lines = open(os.path.join(work, "lines.json"), "rb").read().split(b"\n")
if lines[-1] != b"":
    problems.append("the JSON lines do not end with a line feed")
objects = []
for raw in lines[:-1]:
    try:
        raw.decode("utf-8")
        objects.append(json.loads(raw))
    except ValueError as error:
        problems.append("a JSON line does not parse: %r (%s)" % (raw, error))
if len(objects) == len(sites) + 1:
    for site, line in zip(sites, objects):
        if line["folder"].encode("utf-8", "surrogateescape") != site:
            problems.append("folder %r came back as %r" % (site, line["folder"]))
        if line["status"] != 1 or line["shortSlots"] != 2:
            problems.append("site %r: %r" % (site, line))
        # The messages quote the cells, escaped as on standard error.
        if not any("\\x1B[31m4" in m for m in line["messages"]):
            problems.append("site %r: the escaped cell is not in %r" % (site, line["messages"]))
    if objects[-1]["sites"] != len(sites):
        problems.append("summary %r" % objects[-1])
else:
    problems.append("%d JSON lines for %d sites" % (len(objects), len(sites)))

# The document of each site: the cell byte that does not decode comes back as it is in the table.
for site in sites:
    document = json.loads(open(os.path.join(work.encode(), b"sites", site, b"plan.json"), "rb").read())
    texts = [w["text"] for w in document["warnings"]]
    if "\x1b[31m4" not in texts:
        problems.append("warning texts %r" % texts)
    back = [t.encode("cp932", "surrogateescape") for t in texts]
    if b"\xff2" not in back:
        problems.append("the undecodable cell came back as %r" % back)

def shown(name):
    out = ""
    for char in name.decode("utf-8", "surrogateescape"):
        code = ord(char)
        if 0xDC80 <= code <= 0xDCFF:
            out += "\\x%02X" % (code - 0xDC00)
        elif code < 0x20 or code == 0x7F or 0x80 <= code < 0xA0:
            out += "".join("\\x%02X" % b for b in char.encode())
        else:
            out += char
    return out.encode("utf-8", "surrogateescape")

for name in ["lines.txt", "listed.txt"]:
    text = open(os.path.join(work, name), "rb").read()
    rows = text.split(b"\n")[:-1]
    listed = [s for s in sites if b"\n" not in s] if name == "listed.txt" else sites
    if len(rows) != len(listed) + 1:
        problems.append("%s: %d lines for %d sites" % (name, len(rows), len(listed)))
    for site, row in zip(listed, rows):
        fields = row.split(b"\t")
        folder = shown(os.path.join(work.encode(), b"sites", site)) if name == "listed.txt" else shown(site)
        if fields != [folder, b"1", b"2"]:
            problems.append("%s: line %r for %r" % (name, row, site))

for name in ["lines.json", "lines.txt", "listed.txt", "lines.err", "text.err", "listed.err"]:
    data = open(os.path.join(work, name), "rb").read()
    # The text lines' fields are separated by tabs, which the field check above counts.
    allowed = {0x0A, 0x09} if name.endswith(".txt") else {0x0A}
    raw = [b for b in data if (b < 0x20 and b not in allowed) or b == 0x7F]
    if raw:
        problems.append("%s holds raw control bytes %r" % (name, bytes(raw)))
    try:
        data.decode("utf-8")
    except UnicodeDecodeError as error:
        problems.append("%s is not UTF-8: %s" % (name, error))
errors = open(os.path.join(work, "text.err"), "rb").read()
if b"\\x1B[31m4" not in errors or b"\\xFF2" not in errors:
    problems.append("the cells are not shown escaped in %r" % errors[:400])
for problem in problems:
    print("FAIL:", problem, file=sys.stderr)
sys.exit(1 if problems else 0)
PY

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed; outputs:" >&2
    head -c 3000 "$work/lines.json" "$work/lines.txt" "$work/text.err" >&2
    exit 1
fi
echo "escapes: every line parses and names its folder"
