# Sourced by run.sh and screenshots.sh: builds Windows targets and finds what was built.
# KOLVANE_BUILD_DIR and KOLVANE_JOBS override the build folder and the parallel jobs.

kolvane_build_dir="${KOLVANE_BUILD_DIR:-$root/build/windows}"

kolvane_build_windows() {
    cmake -S "$root" -B "$kolvane_build_dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$kolvane_build_dir" -j "${KOLVANE_JOBS:-$(nproc)}" --target "$@"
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
