#!/bin/bash
# Takes screenshots of Kolvane on the sample tables: the main window, the three editors, the About box,
# the completion message, the result window, its breakdown and the day chart, and the whole screen as
# the program lays its windows out at start and after the output (layout-*.png), as PNGs in
# build/screenshots/, prints the chart and the result as PDFs there, and renders kolvane-plan's chart
# page (chart-page.png). Then the same set on the store day of samples/store/ (40 workers on shifts),
# in build/screenshots/store/. Then both days' windows again at 150 % (144 dpi, on a screen as much
# larger), in build/screenshots/150/ and build/screenshots/150/store/. Runs in Wine's virtual
# desktop, with a Wine prefix and an Xvfb of this run's own, so the windows have caption bars, nothing
# depends on the user's screen, and a Kolvane that run.sh opened keeps running.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

"$root/scripts/deps.sh"

. "$root/scripts/build.sh"
kolvane_build_windows Kolvane kolvane_shot kolvane_e2e_print kolvane-plan
exe="$(kolvane_built Kolvane.exe)"
shot_tool="$(kolvane_built kolvane_shot.exe)"

. "$root/scripts/wine.sh"
kolvane_stop_on_exit
# Room for the desktop at 150 % too.
kolvane_screen=1920x1536
kolvane_private_wine
run="$kolvane_run_dir/tables"
# The host build's kolvane-plan renders the chart pages.
cmake -S "$root" --preset host >/dev/null
cmake --build --preset host -j "$kolvane_jobs" --target kolvane-plan >/dev/null

shot() { timeout 60 wine "$shot_tool" --desktop shot "$@" </dev/null | tr -d '\r'; }

# Photographs one day: the tables of folder $1, into folder $2, its chart page in a browser window of
# size $3 (width,height); its printed result takes $4 sheets. It is shot on a desktop of $5
# (WIDTHxHEIGHT); with a sixth argument "windows", only the windows, not the prints and the page, which
# the screen's scale does not change.
photograph() {
    local tables="$1" out="$2" page_size="$3" result_pages="$4" desktop_size="$5" what="${6:-all}" desktop
    mkdir -p "$out"
    rm -rf "$run"
    mkdir -p "$run"
    cp "$exe" "$run/Kolvane.exe"
    cp "$tables"/*.csv "$run/"

    (cd "$run" && exec timeout 300 wine explorer "/desktop=shot,$desktop_size" Kolvane.exe </dev/null >/dev/null 2>&1) &
    desktop=$!

    # Shoots the whole screen and crops it to the geometry that the helper printed.
    capture() {
        local name="$1" geometry="$2"
        /usr/bin/import -window root "$out/screen.png"
        /usr/bin/convert "$out/screen.png" -crop "$geometry" +repage "$out/$name.png"
        echo "$out/$name.png ($geometry)"
    }

    # The whole desktop, as the program laid its windows out.
    whole() {
        capture "$1" "$desktop_size+0+0"
    }

    capture main "$(shot front 'Kolvane ver1.0')"
    whole layout-start
    capture aptitude "$(shot front '技能表')"
    capture timeline "$(shot front '作業タイムライン')"
    capture break "$(shot front '休憩時間及び予約時間')"
    capture about "$(shot about)"
    shot close-about
    capture "done" "$(shot output)"
    shot dismiss
    whole layout-output
    # Both days leave slots short: the result window and the breakdown below it, where the program put them.
    capture shortage "$(shot pair '出力結果' '人数不足の内訳')"
    capture breakdown "$(shot front '人数不足の内訳')"
    capture staffing "$(shot front '人数不足の配置案')"
    capture result "$(shot front '出力結果')"
    capture chart "$(shot chart)"
    whole screen
    shot close
    wait "$desktop"
    [ "$what" = windows ] && return

    # The printed chart, cards and result, as the print test makes them on a print server of its own and
    # checks them; a failed check is shown and the PDFs are kept all the same.
    KOLVANE_PRINT_OUT="$out" "$root/scripts/tests/print_test.sh" "$(kolvane_built kolvane_e2e_print.exe)" "$exe" \
        "$tables" "$(kolvane_built kolvane-plan.exe)" "$result_pages" >/dev/null ||
        echo "print checks failed on $tables (the PDFs are kept)" >&2
    echo "$out/print-chart.pdf $out/print-sheets.pdf $out/print-result.pdf"

    # kolvane-plan's chart page as headless Chromium renders it, as the page's test makes it.
    KOLVANE_CHART_OUT="$out" KOLVANE_CHART_WINDOW="$page_size" \
        "$root/scripts/tests/chart_page_test.sh" "$root/build/host/cli/kolvane-plan" "$tables" >/dev/null
    echo "$out/chart-page.png"
}

photograph "$root/samples" "$root/build/screenshots" 1500,560 1 1280x1024
photograph "$root/samples/store" "$root/build/screenshots/store" 1600,860 2 1280x1024
kolvane_set_dpi 144
photograph "$root/samples" "$root/build/screenshots/150" - - 1920x1536 windows
photograph "$root/samples/store" "$root/build/screenshots/150/store" - - 1920x1536 windows
