#!/bin/bash
# kolvane-plan --chart on the samples, opened in a real browser: headless Chromium renders the page to a
# PNG, which must show the warning colour of the short slot and the task colours, and prints it to PDF,
# whose text (pdftotext) must hold the title, every worker and task name and every slot label. The PDFs
# of the samples and of the store day (samples/store) must have as many sheets as the page lays out,
# every worker's figures whole, and every slot on a sheet as wide as the others. The store day's
# individual sheets (--sheets) printed to PDF hold every card whole on one page: the worker's name, each
# stretch's times and what the worker does, and the figures.
#   usage: scripts/tests/chart_page_test.sh <kolvane-plan> <samples folder>
# With KOLVANE_CHART_OUT set to a folder, the page and its PNG are kept there (chart.html,
# chart-page.png); screenshots.sh uses that, with KOLVANE_CHART_WINDOW (width,height) for the size of
# the rendered page on a larger day.
set -euo pipefail
plan="$1" samples="$2"
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/kolvane-chart.XXXXXX")"
trap 'rm -rf "$work"' EXIT

status=0
"$plan" --chart "$work/chart.html" -o "$work/plan.csv" "$samples" || status=$?
[ "$status" -eq 1 ] || { echo "FAIL: kolvane-plan ended with $status, not 1 (11:30 is short)" >&2; exit 1; }

browser() {
    timeout 60 chromium --headless --no-sandbox --disable-gpu --no-first-run --hide-scrollbars \
        --user-data-dir="$work/profile" "$@" "file://$work/chart.html" </dev/null >/dev/null 2>&1
}
browser --window-size="${KOLVANE_CHART_WINDOW:-1500,560}" --screenshot="$work/chart-page.png"
browser --no-pdf-header-footer --print-to-pdf="$work/chart.pdf"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# Colours as the page declares them: the short slot's and the first task's.
colours="$(/usr/bin/convert "$work/chart-page.png" -format %c histogram:info:- | tr 'a-f' 'A-F')"
for colour in FFA898 C6DFFF; do
    grep -q "#$colour" <<<"$colours" || fail "no #$colour in the rendered page"
done
text="$(pdftotext -layout "$work/chart.pdf" -)"
names() { iconv -f CP932 -t UTF-8 "$samples/$1" | tr -d '\r' | sed -n "$2"; }
expect() {
    local what="$1" name
    while read -r name; do
        grep -qF -- "$name" <<<"$text" || fail "no $what $name in the printed page"
    done
}
expect worker <<<"$(names tekisei.csv "2,\$p" | cut -d, -f1)"
expect task <<<"$(names tekisei.csv '1p' | cut -d, -f2- | tr ',' '\n')"
expect slot <<<"$(names timeline.csv "2,\$p" | cut -d, -f1)"
expect title <<<"配置図"

# The sheets as the page lays them out; each worker's figures, part by part, as often as the page
# holds them; the time axis of each sheet at one step.
check_sheets() {
    local html="$1" pdf="$2" what="$3" sections pages
    sections="$(grep -c '^<section>' "$html")"
    pages="$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')"
    [ "$sections" = "$pages" ] || fail "$what: $pages PDF pages for $sections sheets"
    python3 - "$html" "$pdf" "$what" <<'EOT' || fail "$what: figures or slot widths (above)"
import collections, re, subprocess, sys
html, pdf, what = sys.argv[1:4]
page = open(html, encoding="utf-8").read()
spaced = lambda text: " ".join(text.split())
text = spaced(subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True, check=True).stdout)
wanted = collections.Counter()
for cell in re.findall(r'<td class="figures">(.*?)</td>', page):
    for part in re.findall(r"<span>(.*?)</span>", cell):
        wanted[spaced(part.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">"))] += 1
failed = [f"{part!r}: {text.count(part)} of {count}" for part, count in wanted.items() if text.count(part) < count]
bbox = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True, check=True).stdout
labels = set(re.findall(r"<th(?: class=\"short\")?>([^<]*)</th>", page))
for number, sheet in enumerate(bbox.split("<page ")[1:], 1):
    words = re.findall(r'xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>', sheet)
    axis = [(float(x0), float(y), float(x1)) for x0, y, x1, word in words if word in labels]
    if not axis:
        failed.append(f"sheet {number}: no time axis")
        continue
    top = min(y for _, y, _ in axis)
    centres = sorted((x0 + x1) / 2 for x0, y, x1 in axis if abs(y - top) < 1)
    steps = [b - a for a, b in zip(centres, centres[1:])]
    if steps and max(steps) - min(steps) > 1.5:
        failed.append(f"sheet {number}: slot steps from {min(steps):.1f} to {max(steps):.1f} pt")
for line in failed:
    print(f"{what}: {line}", file=sys.stderr)
sys.exit(1 if failed else 0)
EOT
}
check_sheets "$work/chart.html" "$work/chart.pdf" samples
if [ -d "$samples/store" ]; then
    status=0
    "$plan" --chart "$work/store.html" -o "$work/store.csv" "$samples/store" || status=$?
    [ "$status" -le 1 ] || fail "kolvane-plan ended with $status on the store day"
    timeout 60 chromium --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir="$work/profile" \
        --no-pdf-header-footer --print-to-pdf="$work/store.pdf" "file://$work/store.html" </dev/null >/dev/null 2>&1
    check_sheets "$work/store.html" "$work/store.pdf" store
    "$plan" --sheets "$work/cards.html" -o "$work/store.csv" "$samples/store" || true
    timeout 60 chromium --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir="$work/profile" \
        --no-pdf-header-footer --print-to-pdf="$work/cards.pdf" "file://$work/cards.html" </dev/null >/dev/null 2>&1
    python3 "$root/scripts/tests/cards_check.py" "$work/cards.html" "$work/cards.pdf" ||
        fail "individual sheets (above)"
fi
if [ -n "${KOLVANE_CHART_OUT:-}" ]; then
    mkdir -p "$KOLVANE_CHART_OUT"
    cp "$work/chart.html" "$work/chart-page.png" "$KOLVANE_CHART_OUT/"
fi
[ "$failures" -eq 0 ] || exit 1
echo "chart page test passed"
