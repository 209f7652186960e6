# shellcheck shell=bash
# Sourced by the benchmark scripts that compare with SciPy: installs python3-scipy when it is missing
# and builds one target of build/host, with KOLVANE_BUILD_JOBS jobs (every processor unless set).
#   . "$root/bench/scipy_bench.sh"; kolvane_scipy_bench TARGET
python=/usr/bin/python3

kolvane_scipy_bench() {
    if ! "$python" -c "import scipy.optimize" 2>/dev/null; then
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo=sudo
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends python3-scipy >/dev/null ||
            { $sudo apt-get update >/dev/null && $sudo env DEBIAN_FRONTEND=noninteractive \
                apt-get install -y --no-install-recommends python3-scipy >/dev/null; }
    fi
    local top="${root:?root, the top folder, comes from the sourcing script}"
    cmake -S "$top" -B "$top/build/host" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$top/build/host" --target "$1" -j "${KOLVANE_BUILD_JOBS:-$(nproc)}" >/dev/null
}
