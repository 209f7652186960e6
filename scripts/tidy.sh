#!/bin/bash
# Runs clang-tidy (checks in .clang-tidy) on every product source and, through them, on every product
# header: core/, engine/, chart/ and cli/ natively from the tidy preset's compile commands, and ui/ with
# the _win.cpp files for the mingw target from the tidy-windows preset's. Tests, fuzzers and end-to-end
# drivers are left out. Fails on any warning.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
jobs="${KOLVANE_JOBS:-$(nproc)}"

# clang-tidy on each NUL-separated file of stdin with the compile commands of build/$1, then the arguments
# after it; only the findings are printed.
tidy() {
    local build="$1"
    shift
    xargs -0 -n 1 -P "$jobs" clang-tidy -p "build/$build" --quiet --warnings-as-errors='*' "$@" 2>&1 |
        { grep -v -e ' warnings\? generated\.$' -e ' warnings\? and [0-9]* errors\? generated\.$' || true; }
}

cmake --preset tidy >/dev/null
git ls-files -z 'core/*.cpp' 'engine/*.cpp' 'chart/*.cpp' 'cli/*.cpp' |
    grep -zv -e '/tests/' -e '/fuzz/' -e '_win\.cpp$' |
    tidy tidy

# Clang finds the mingw-w64 headers for the target by itself, but not the C++ library of the cross GCC:
# those folders are the ones that GCC itself searches.
cxx="x86_64-w64-mingw32-g++-posix"
windows_args=(--extra-arg=--target=x86_64-w64-mingw32 --extra-arg=-nostdinc++)
while read -r dir; do
    windows_args+=(--extra-arg=-isystem"$dir")
done < <("$cxx" -E -x c++ -v - </dev/null 2>&1 | sed -n 's|^ \(/.*/include/c++[^ ]*\)$|\1|p')
cmake --preset tidy-windows >/dev/null
git ls-files -z 'ui/*.cpp' '*_win.cpp' |
    grep -zv -e '/tests/' -e '/e2e/' -e '/fuzz/' -e '^ui/res/' |
    tidy tidy-windows "${windows_args[@]}"
echo "clang-tidy: no warning"
