# Sourced by the other scripts: the Wine environment, a prefix outside the repository, a headless display.
# KOLVANE_WINEPREFIX and KOLVANE_DISPLAY override the defaults, so that parallel runs stay apart.

export WINEPREFIX="${KOLVANE_WINEPREFIX:-$HOME/.local/share/kolvane/wineprefix}"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=ja_JP.UTF-8
export LANG=ja_JP.UTF-8

kolvane_started_xvfb=""

kolvane_wine_prefix() {
    if [ ! -f "$WINEPREFIX/.kolvane-ready" ]; then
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
    fi
}

# Uses the caller's display when there is one (unless forced headless), else a private Xvfb.
kolvane_display() {
    local headless="${1:-}"
    if [ -n "${DISPLAY:-}" ] && [ "$headless" != headless ]; then
        return
    fi
    export DISPLAY="${KOLVANE_DISPLAY:-:99}"
    if ! xdpyinfo >/dev/null 2>&1; then
        Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
        kolvane_started_xvfb=$!
        for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    fi
}

# Wine's background services inherit stdout; start them detached so that ctest does not wait on them.
kolvane_wine_services() {
    timeout 30 wineserver -p </dev/null >/dev/null 2>&1 || true
    timeout 120 wine wineboot </dev/null >/dev/null 2>&1 || true
}

kolvane_stop() {
    timeout 30 wineserver -k >/dev/null 2>&1 || true
    if [ -n "$kolvane_started_xvfb" ]; then
        kill "$kolvane_started_xvfb" 2>/dev/null || true
        wait "$kolvane_started_xvfb" 2>/dev/null || true
        kolvane_started_xvfb=""
    fi
}
