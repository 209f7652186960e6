#!/bin/bash
# kolvane-plan --chart on the samples, opened in a real browser: headless Chromium renders the page to a
# PNG, which must show the warning colour of the short slot and the task colours, and prints it to PDF,
# whose text (pdftotext) must hold the title, every worker and task name and every slot label.
#   usage: scripts/tests/chart_page_test.sh <kolvane-plan> <samples folder>
# With KOLVANE_CHART_OUT set to a folder, the page and its PNG are kept there (chart.html,
# chart-page.png); screenshots.sh uses that, with KOLVANE_CHART_WINDOW (width,height) for the size of
# the rendered page on a larger day.
set -euo pipefail
plan="$1" samples="$2"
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
if [ -n "${KOLVANE_CHART_OUT:-}" ]; then
    mkdir -p "$KOLVANE_CHART_OUT"
    cp "$work/chart.html" "$work/chart-page.png" "$KOLVANE_CHART_OUT/"
fi
[ "$failures" -eq 0 ] || exit 1
echo "chart page test passed"
