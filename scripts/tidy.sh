#!/bin/bash
# Runs clang-tidy (checks in .clang-tidy) on the portable product sources, core/, engine/, chart/ and
# cli/, from the tidy preset's compile commands. Fails on any warning. The Windows-only files and ui/ are left out:
# clang-tidy runs natively and has no Windows headers.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

cmake --preset tidy >/dev/null
git ls-files -z 'core/*.cpp' 'engine/*.cpp' 'chart/*.cpp' 'cli/*.cpp' |
    grep -zv -e '/tests/' -e '/fuzz/' -e '_win\.cpp$' |
    xargs -0 -n 1 -P "${KOLVANE_JOBS:-$(nproc)}" clang-tidy -p build/tidy --quiet --warnings-as-errors='*' 2>&1 |
    { grep -v -e ' warnings\? generated\.$' -e ' warnings\? and [0-9]* errors\? generated\.$' || true; }
echo "clang-tidy: no warning"
