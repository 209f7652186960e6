# shellcheck shell=bash
# Sourced by the other scripts: the Wine environment, Wine prefixes outside the repository, X displays.
#
# How to use: test and screenshot runs call kolvane_private_wine, which gives the run a prefix and an
# Xvfb of its own; run.sh calls kolvane_wine_prefix and kolvane_display. By hand, in a shell:
#   . scripts/wine.sh; kolvane_wine_prefix; kolvane_display headless; kolvane_wine_services
# Every script calls kolvane_stop_on_exit first: kolvane_stop ends only what this shell started, the Wine
# processes of its private prefix and its own Xvfb. A prefix that someone else may use is never killed.

export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=ja_JP.UTF-8
export LANG=ja_JP.UTF-8

# Creating a prefix takes 12-18 s and ~700 MB, so it is done once, into a template in which nothing ever
# runs; each run copies it (well under a second). A shared lock keeps a rebuild from removing a
# template that another script is copying.
kolvane_template="${KOLVANE_WINE_TEMPLATE:-${XDG_CACHE_HOME:-$HOME/.cache}/kolvane/wine-template}"
kolvane_run_dir=""
kolvane_started_xvfb=""
# The size of the screen of an Xvfb that a script starts.
kolvane_screen="${KOLVANE_SCREEN:-1280x1024}"

# Makes $WINEPREFIX ready for Kolvane: created, with the settings and fonts that the windows need.
kolvane_prepare_prefix() {
    mkdir -p "$WINEPREFIX"
    timeout 300 wine wineboot -i </dev/null >/dev/null 2>&1 || true
    timeout 120 wineserver -w || true
    # Without a window manager Wine stalls on every hidden window unless it draws the frames itself.
    timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
    timeout 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    timeout 120 wineserver -w || true
    touch "$WINEPREFIX/.kolvane-ready"
}

# Builds the template unless it is there for this Wine version (a new Wine would update every copy).
kolvane_wine_template() {
    local stamp
    stamp="$(wine --version) kolvane-template-1"
    [ "$(cat "$kolvane_template/.kolvane-template" 2>/dev/null)" = "$stamp" ] && return
    mkdir -p "$(dirname "$kolvane_template")"
    (
        flock 9
        [ "$(cat "$kolvane_template/.kolvane-template" 2>/dev/null)" = "$stamp" ] && exit 0
        # Only the lock holder builds, so any half-built template left here is from a run that died.
        rm -rf "$kolvane_template" "$kolvane_template".building.*
        local building="$kolvane_template.building.$$"
        echo "Creating the Wine template prefix $kolvane_template (once)" >&2
        WINEPREFIX="$building" kolvane_prepare_prefix
        echo "$stamp" >"$building/.kolvane-template"
        mv "$building" "$kolvane_template"
    ) 9>"$kolvane_template.lock"
}

# Copies the template to the folder $1, which must not exist. The copy is renamed into place, so that
# of two scripts making the same prefix at once, one wins and the other uses its prefix.
kolvane_copy_template() {
    kolvane_wine_template
    mkdir -p "$(dirname "$1")"
    local copy="$1.copy.$$"
    flock -s "$kolvane_template.lock" cp -a --reflink=auto "$kolvane_template" "$copy"
    mv -T "$copy" "$1" 2>/dev/null || rm -rf "$copy"
}

# The folder for this run's prefix, display number and files, removed by kolvane_stop.
kolvane_make_run_dir() {
    [ -n "$kolvane_run_dir" ] || kolvane_run_dir="$(mktemp -d "${TMPDIR:-/tmp}/kolvane-run.XXXXXX")"
}

# Starts an Xvfb of this shell and points DISPLAY at it: on display $1 if given, else on a free one
# that the server picks itself (-displayfd), so that two runs never share or race for a number.
kolvane_start_xvfb() {
    kolvane_make_run_dir
    local number_file="$kolvane_run_dir/display"
    rm -f "$number_file"
    # shellcheck disable=SC2086 # $1 is a display or nothing
    Xvfb ${1:-} -displayfd 3 -screen 0 "${kolvane_screen}x24" -nolisten tcp 3>"$number_file" </dev/null >/dev/null 2>&1 &
    kolvane_started_xvfb=$!
    for _ in $(seq 100); do
        [ -s "$number_file" ] && break
        if ! kill -0 "$kolvane_started_xvfb" 2>/dev/null; then
            echo "Xvfb ${1:-} did not start" >&2
            kolvane_started_xvfb=""
            return 1
        fi
        sleep 0.1
    done
    [ -s "$number_file" ] || { echo "Xvfb ${1:-} did not start in time" >&2; return 1; }
    DISPLAY=":$(tr -dc 0-9 <"$number_file")"
    export DISPLAY
}

# Wine's background services inherit stdout; start them detached so that ctest does not wait on them.
# The server then stays until wineserver -k: kolvane_stop does that for a private prefix only.
kolvane_wine_services() {
    timeout 30 wineserver -p </dev/null >/dev/null 2>&1 || true
    timeout 120 wine wineboot </dev/null >/dev/null 2>&1 || true
}

# Sets the dpi that the programs started from now on in $WINEPREFIX see, as a display's scale setting
# in Windows would (96 is 100 %, 144 is 150 %).
kolvane_set_dpi() {
    local key
    for key in 'HKCU\Control Panel\Desktop' 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
        timeout 60 wine reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f </dev/null >/dev/null 2>&1
    done
}

# A prefix and a headless display of this run's own, for tests and screenshots.
kolvane_private_wine() {
    kolvane_make_run_dir
    export WINEPREFIX="$kolvane_run_dir/prefix"
    kolvane_copy_template "$WINEPREFIX"
    kolvane_start_xvfb
    kolvane_wine_services
}

# The prefix of run.sh and of work by hand, kept between runs: KOLVANE_WINEPREFIX, or one under the
# user's data folder.
kolvane_wine_prefix() {
    export WINEPREFIX="${KOLVANE_WINEPREFIX:-$HOME/.local/share/kolvane/wineprefix}"
    if [ ! -e "$WINEPREFIX" ]; then
        kolvane_copy_template "$WINEPREFIX"
    elif [ ! -f "$WINEPREFIX/.kolvane-ready" ]; then
        kolvane_prepare_prefix
    fi
}

# The display of run.sh and of work by hand: the caller's DISPLAY unless "headless" is asked for; else
# KOLVANE_DISPLAY, used as it is when an X server answers there, or given an Xvfb; else an Xvfb on a
# free display.
kolvane_display() {
    [ -n "${DISPLAY:-}" ] && [ "${1:-}" != headless ] && return
    if [ -n "${KOLVANE_DISPLAY:-}" ] && DISPLAY="$KOLVANE_DISPLAY" xdpyinfo >/dev/null 2>&1; then
        export DISPLAY="$KOLVANE_DISPLAY"
        return
    fi
    kolvane_start_xvfb "${KOLVANE_DISPLAY:-}"
}

# True when a window manager that announces itself (as the common ones do) runs on DISPLAY.
kolvane_has_window_manager() {
    [ -z "$kolvane_started_xvfb" ] && xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# The size of DISPLAY's screen, as WIDTHxHEIGHT.
kolvane_screen_size() {
    xdpyinfo | awk '/dimensions:/ { print $2; exit }'
}

kolvane_stop() {
    if [ -n "$kolvane_run_dir" ] && [ -d "$kolvane_run_dir/prefix" ]; then
        WINEPREFIX="$kolvane_run_dir/prefix" timeout 30 wineserver -k >/dev/null 2>&1 || true
        WINEPREFIX="$kolvane_run_dir/prefix" timeout 30 wineserver -w >/dev/null 2>&1 || true
    fi
    if [ -n "$kolvane_started_xvfb" ]; then
        kill "$kolvane_started_xvfb" 2>/dev/null || true
        wait "$kolvane_started_xvfb" 2>/dev/null || true
        kolvane_started_xvfb=""
    fi
    if [ -n "$kolvane_run_dir" ]; then
        rm -rf "$kolvane_run_dir"
        kolvane_run_dir=""
    fi
}

# kolvane_stop when the script ends, also on Ctrl+C or a kill.
kolvane_stop_on_exit() {
    trap kolvane_stop EXIT
    trap "exit 130" INT TERM
}
