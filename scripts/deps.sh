#!/usr/bin/env bash
# Installs the Debian packages a group needs when any is missing (as root, or through sudo):
#   (none)     the development build and its tests; the sanitizer and fuzzer runtimes of clang
#              are only recommended by its package
#   --windows  the Windows build and its suite: the cross compiler, Wine and the headless
#              display, ImageMagick for the screenshots, zip, GoogleTest's sources for the target
#   --package  only what scripts/package.sh needs: both release builds and the archives
set -euo pipefail
case "${1:-}" in
    "")
        needed=(cmake ninja-build g++ clang libclang-rt-dev libgtest-dev libbenchmark-dev
                librsvg2-bin python3 nlohmann-json3-dev libcli11-dev librapidcheck-dev libssl-dev
                neovim) ;;
    --windows)
        needed=(g++-mingw-w64-x86-64-posix wine wine64 xvfb xauth xdotool imagemagick zip
                googletest) ;;
    --package)
        needed=(cmake ninja-build g++ nlohmann-json3-dev libcli11-dev g++-mingw-w64-x86-64-posix
                zip) ;;
    *)
        echo "uso: scripts/deps.sh [--windows | --package]" >&2
        exit 64 ;;
esac
missing=()
for p in "${needed[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
run_as_root=()
[ "$(id -u)" -ne 0 ] && run_as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${run_as_root[@]}" apt-get update -q
"${run_as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
