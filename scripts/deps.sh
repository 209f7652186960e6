#!/bin/bash
# Installs what the builds and tests need on Debian 12, once; later runs find everything and return at once.
set -euo pipefail

packages=(cmake make g++ googletest libgtest-dev libbenchmark-dev clang clang-format clang-tidy libclang-rt-14-dev shellcheck
    g++-mingw-w64-x86-64 wine wine64 xvfb fonts-ipafont-gothic fonts-wine locales
    imagemagick xdotool x11-utils
    cups printer-driver-cups-pdf poppler-utils fonts-vlgothic chromium python3)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
    as_root localedef -i ja_JP -c -f UTF-8 ja_JP.UTF-8
fi
