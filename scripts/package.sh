#!/usr/bin/env bash
# Makes the two packages of a release in dist/, each with its .sha256 file:
#   brunavia-VERSION-windows-x86_64.zip    brunavia.exe, brunavia-tool.exe, LEGGIMI.txt,
#                                          README.md, docs/guida.md, docs/*.png,
#                                          editors/nvim/brunavia.lua
#   brunavia-VERSION-linux-x86_64.tar.gz   brunavia, brunavia-tool, README.md, docs/guida.md,
#                                          docs/*.png, editors/nvim/brunavia.lua
#   brunavia-vscode-linux-x64-VERSION.vsix and brunavia-vscode-win32-x64-VERSION.vsix, the VS
#   Code extension with brunavia-tool inside (scripts/package_vsix.sh)
# VERSION is the one in the file VERSION, which --version prints too. Builds in Release first
# (build-release/ and build-windows-release/), on every core.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --package
scripts/deps.sh --vsix
versione=$(head -1 VERSION)
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRUNAVIA_TESTS=OFF \
    -DBRUNAVIA_BENCH=OFF >/dev/null
cmake --build build-release -j "$(nproc)" --target brunavia brunavia-tool
cmake -S . -B build-windows-release -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DBRUNAVIA_TESTS=OFF -DBRUNAVIA_BENCH=OFF \
    >/dev/null
cmake --build build-windows-release -j "$(nproc)" --target brunavia brunavia-tool
mkdir -p dist
lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT

windows=brunavia-$versione-windows-x86_64
mkdir "$lavoro/$windows"
cp build-windows-release/brunavia.exe build-windows-release/brunavia-tool.exe README.md \
    "$lavoro/$windows/"
x86_64-w64-mingw32-strip "$lavoro/$windows"/*.exe
# The Italian read-me and the authors' guide for a Windows user: UTF-8 with a byte-order mark
# and CR LF, which every Notepad opens.
per_blocco_note() {
    printf '\xef\xbb\xbf'
    sed 's/$/\r/' "$1"
}
per_blocco_note windows/LEGGIMI.txt >"$lavoro/$windows/LEGGIMI.txt"
mkdir "$lavoro/$windows/docs"
per_blocco_note docs/guida.md >"$lavoro/$windows/docs/guida.md"
cp docs/*.png "$lavoro/$windows/docs/"  # the guide's pictures
mkdir -p "$lavoro/$windows/editors/nvim"  # Neovim's set-up, as the guide names it
cp editors/nvim/brunavia.lua "$lavoro/$windows/editors/nvim/"
rm -f "dist/$windows.zip"
(cd "$lavoro" && zip -qr -X "$OLDPWD/dist/$windows.zip" "$windows")

linux=brunavia-$versione-linux-x86_64
mkdir "$lavoro/$linux"
cp build-release/brunavia build-release/brunavia-tool README.md "$lavoro/$linux/"
strip "$lavoro/$linux/brunavia" "$lavoro/$linux/brunavia-tool"
mkdir "$lavoro/$linux/docs"
cp docs/guida.md docs/*.png "$lavoro/$linux/docs/"
mkdir -p "$lavoro/$linux/editors/nvim"
cp editors/nvim/brunavia.lua "$lavoro/$linux/editors/nvim/"
tar -C "$lavoro" --owner=0 --group=0 --numeric-owner -czf "dist/$linux.tar.gz" "$linux"

for pacchetto in "$windows.zip" "$linux.tar.gz"; do
    (cd dist && sha256sum "$pacchetto" >"$pacchetto.sha256")
    echo "dist/$pacchetto"
done
scripts/package_vsix.sh --linux build-release/brunavia-tool \
    --windows build-windows-release/brunavia-tool.exe -o dist
