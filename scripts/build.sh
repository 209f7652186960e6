# shellcheck shell=bash
# Sourced by run.sh, screenshots.sh and test.sh: builds Windows targets with the windows preset and finds
# what was built. KOLVANE_BUILD_DIR and KOLVANE_JOBS override the build folder and the parallel jobs.

kolvane_build_dir="${KOLVANE_BUILD_DIR:-$root/build/windows}"
kolvane_jobs="${KOLVANE_JOBS:-$(nproc)}"

# Builds the targets given, or all of them.
kolvane_build_windows() {
    cmake -S "$root" --preset windows -B "$kolvane_build_dir" >/dev/null
    cmake --build "$kolvane_build_dir" -j "$kolvane_jobs" ${1:+--target "$@"}
}

# Prints the path of a built executable, or fails with a message.
kolvane_built() {
    local exe
    exe="$(find "$kolvane_build_dir" -name "$1" -type f -print -quit)"
    if [ -z "$exe" ]; then
        echo "$1 not found under $kolvane_build_dir" >&2
        return 1
    fi
    echo "$exe"
}
