#!/bin/bash
# Prints the samples' day chart, each worker's card of the day (個人別) and the result table from Kolvane
# under Wine on a print server of this test's own (CUPS with a PDF printer) and checks the PDFs: A4
# landscape, one page each for the chart and the result of the samples, the title with the plan's mode,
# the folder's name and today's date, every worker name, the task names; in the chart, the breaks' own
# texts but not those of the hours outside a shift, and the 欠員 row; in the result, every slot label;
# in the cards, every worker's stretches as kolvane-plan --sheets gives them, each card whole on one
# sheet. Runs inside the Wine environment of test.sh (ctest of the Windows build).
#   usage: scripts/tests/print_test.sh <kolvane_e2e_print.exe> <Kolvane.exe> <samples folder> <kolvane-plan.exe>
#          [result pages]
# The chart takes one sheet, the samples' as the store day's (samples/store, 40 workers, 26 slots).
# With KOLVANE_PRINT_OUT set to a folder, the PDFs are kept there as print-chart.pdf, print-sheets.pdf
# and print-result.pdf (screenshots.sh uses that), also when a check fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
driver="$1" exe="$2" samples="$3" plan="$4"
# The result's pages: one for the samples; the store day's 40 workers take two sheets of 20.
result_pages="${5:-1}"

. "$root/scripts/cups.sh"
work="$(mktemp -d "${TMPDIR:-/tmp}/kolvane-print.XXXXXX")"
# The print filters run as the server's own user, which must reach the spool below.
chmod 0755 "$work"
finish() {
    kolvane_stop_cups
    rm -rf "$work"
}
trap finish EXIT
kolvane_start_cups "$work/cups"
# Wine downloads the screen font's outlines into the PostScript; VL Gothic's glyphs carry Unicode names,
# so the PDF keeps its text (IPA Gothic's do not).
timeout 60 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS UI Gothic' /t REG_SZ /d 'VL Gothic' /f \
    </dev/null >/dev/null 2>&1
timeout 120 wine "$driver" "$exe" "$samples" </dev/null | tr -d '\r' | tee "$work/driver.log"
# The driver names the folder it ran the program in, which the titles name too.
folder="$(sed -n 's/^folder=//p' "$work/driver.log")"
kolvane_wait_pdfs 3

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
names() { iconv -f CP932 -t UTF-8 "$samples/$1" | tr -d '\r' | sed -n "$2"; }
workers="$(names tekisei.csv "2,\$p" | cut -d, -f1)"
tasks="$(names tekisei.csv '1p' | cut -d, -f2- | tr ',' '\n')"
slots="$(names timeline.csv "2,\$p" | cut -d, -f1)"
today="$(date +%Y-%m-%d)"
# The texts of the break table's cells between a worker's first and last free slot (inside), or before
# or after them (outside), each once, sorted.
break_texts() {
    names break.csv "2,\$p" | awk -F, -v want="$1" '
        { for (c = 2; c <= NF; ++c) cell[NR, c] = $c; if (NF > columns) columns = NF }
        END {
            for (c = 2; c <= columns; ++c) {
                first = 0; last = 0
                for (r = 1; r <= NR; ++r) if (cell[r, c] == "") { if (!first) first = r; last = r }
                for (r = 1; r <= NR; ++r) {
                    if (cell[r, c] == "") continue
                    inside = first && r > first && r < last
                    if ((want == "inside") == inside) print cell[r, c]
                }
            }
        }' | sort -u
}

check_pdf() {
    local pdf="$1" what="$2" text info
    info="$(pdfinfo "$pdf")"
    text="$(pdftotext -layout "$pdf" -)"
    local want=1 page
    [ "$what" = 出力結果 ] && want="$result_pages"
    grep -q "^Pages: *$want\$" <<<"$info" || fail "$what: not $want pages: $(grep Pages <<<"$info")"
    # Landscape A4: 842 x 595 points, or 595 x 842 turned by 90 degrees.
    if ! grep -q 'Page size: *842 x 595' <<<"$info" &&
        ! { grep -q 'Page size: *595 x 842' <<<"$info" && grep -Eq 'Page rot: *(90|270)' <<<"$info"; }; then
        fail "$what: not A4 landscape: $(grep -E 'Page (size|rot)' <<<"$info" | tr '\n' ' ')"
    fi
    grep -qF "$what" <<<"$text" || fail "$what: no title"
    grep -qF "$today" <<<"$text" || fail "$what: no date of printing"
    grep -qF "$folder" <<<"$text" || fail "$what: no folder name $folder"
    for page in $(seq "$want"); do
        grep -qF "$page / $want" <<<"$text" || fail "$what: no page number $page / $want"
    done
    local name
    while read -r name; do
        grep -qF "$name" <<<"$text" || fail "$what: no worker $name"
    done <<<"$workers"
    while read -r name; do
        grep -qF "$name" <<<"$text" || fail "$what: no task $name"
    done <<<"$tasks"
    if [ "$what" = 配置図 ]; then
        # The legend names breaks and the hours outside a shift, and the short slots' open positions
        # stand in the 欠員 row. A break's own text is written on it; a text only ever found outside a
        # worker's hours is not written at all (unless it is one of the legend's words).
        for name in 休憩 勤務外 欠員 $(break_texts inside); do
            grep -qF "$name" <<<"$text" || fail "$what: no $name"
        done
        while read -r name; do
            [ -z "$name" ] || ! grep -qF "$name" <<<"$text" || fail "$what: $name written outside the hours"
        done < <(comm -23 <(break_texts outside) <(break_texts inside) | grep -vxF -e 休憩 -e 勤務外)
    fi
    if [ "$what" = 出力結果 ]; then
        while read -r name; do
            grep -qE "(^| )$name( |$)" <<<"$text" || fail "$what: no slot $name"
        done <<<"$slots"
    fi
}

# The cards as kolvane-plan makes them from the same tables, which the printed cards must hold.
timeout 60 wine "$plan" --sheets "$(winepath -w "$work/cards.html")" -o "$(winepath -w "$work/plan.csv")" \
    "$(winepath -w "$samples")" </dev/null >/dev/null 2>&1 || true

for what in 配置図 個人別 出力結果; do
    pdf=""
    for candidate in "$work"/cups/pdf/*.pdf; do
        # Read whole: a pipe that head or grep -q cuts short fails under pipefail once the text is long.
        grep -qF "$what" <<<"$(pdftotext -l 1 "$candidate" - | sed -n 1,3p)" && pdf="$candidate"
    done
    if [ -z "$pdf" ]; then
        fail "no PDF titled $what"
        continue
    fi
    if [ -n "${KOLVANE_PRINT_OUT:-}" ]; then
        mkdir -p "$KOLVANE_PRINT_OUT"
        case "$what" in
        配置図) cp "$pdf" "$KOLVANE_PRINT_OUT/print-chart.pdf" ;;
        個人別) cp "$pdf" "$KOLVANE_PRINT_OUT/print-sheets.pdf" ;;
        *) cp "$pdf" "$KOLVANE_PRINT_OUT/print-result.pdf" ;;
        esac
    fi
    if [ "$what" = 個人別 ]; then
        text="$(pdftotext "$pdf" -)"
        grep -qF "$today" <<<"$text" || fail "$what: no date of printing"
        grep -qF "$folder" <<<"$text" || fail "$what: no folder name $folder"
        [ -s "$work/cards.html" ] || fail "$what: kolvane-plan made no cards"
        python3 "$root/scripts/tests/cards_check.py" --no-heading "$work/cards.html" "$pdf" || fail "$what: cards (above)"
        echo "checked $what: $(pdfinfo "$pdf" | grep -E '^(Pages|Page size)' | tr -s ' ' | tr '\n' ' ')"
        continue
    fi
    check_pdf "$pdf" "$what"
    echo "checked $what: $(pdfinfo "$pdf" | grep -E '^(Pages|Page size)' | tr -s ' ' | tr '\n' ' ')"
done
[ -n "$folder" ] || fail "the driver named no folder"
[ "$failures" -eq 0 ] || exit 1
echo "print test passed"
