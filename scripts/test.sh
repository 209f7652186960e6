#!/bin/bash
# Runs every check: formatting, the native tests (plain and under ASan/UBSan), the fuzzer, and the
# Windows build's tests under Wine. Installs what it needs first. Fails if anything fails or no test ran.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
jobs="$(nproc)"

"$root/scripts/deps.sh"

step() { echo; echo "=== $* ==="; }

step "format"
git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run --Werror

step "host build"
cmake -S . -B build/host -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/host -j "$jobs"
ctest --test-dir build/host --output-on-failure --no-tests=error -j "$jobs" --timeout 120

step "host build with sanitizers"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DKOLVANE_SANITIZE=ON >/dev/null
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan --output-on-failure --no-tests=error -j "$jobs" --timeout 300

if [ -x "$root/scripts/fuzz.sh" ]; then
    step "fuzz"
    "$root/scripts/fuzz.sh"
fi

step "windows build"
cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/windows -j "$jobs"

step "windows tests under wine"
. "$root/scripts/wine.sh"
trap kolvane_stop EXIT
kolvane_wine_prefix
kolvane_display headless
kolvane_wine_services
ctest --test-dir build/windows --output-on-failure --no-tests=error --timeout 120

step "all tests passed"
