#!/usr/bin/env bash
# Installs the Debian packages a group needs when any is missing (as root, or through sudo):
#   (none)     the development build and its tests; the sanitizer and fuzzer runtimes of clang
#              are only recommended by its package
#   --windows  the Windows build and its suite: the cross compiler, Wine and the headless
#              display, ImageMagick for the screenshots, zip, GoogleTest's sources for the target
#   --package  only what scripts/package.sh needs: both release builds and the archives
#   --vsix     what packaging the VS Code extension needs: Node.js and npm unless a recent
#              enough Node.js is already there, then the extension's npm packages
#   --editor   what the VS Code extension's test needs: the same, Chromium, ripgrep and the
#              headers of code-server's native modules, then code-server in a cache folder
#              outside the clone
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
    --vsix | --editor)
        needed=(binutils)
        [ "$1" = --vsix ] || needed=(chromium ripgrep fonts-dejavu-core libkrb5-dev libx11-dev
            libxkbfile-dev libsecret-1-dev pkg-config python3 g++ make librsvg2-bin)
        if ! node -e 'process.exit(+process.versions.node.split(".")[0] >= 20 ? 0 : 1)' 2>/dev/null
        then
            needed+=(nodejs npm)
        fi ;;
    *)
        echo "uso: scripts/deps.sh [--windows | --package | --vsix | --editor]" >&2
        exit 64 ;;
esac
missing=()
for p in "${needed[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    run_as_root=()
    [ "$(id -u)" -ne 0 ] && run_as_root=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${run_as_root[@]}" apt-get update -q -o DPkg::Lock::Timeout=900
    "${run_as_root[@]}" apt-get install -y -q -o DPkg::Lock::Timeout=900 --no-install-recommends "${missing[@]}"
fi
[ "${1:-}" = "--editor" ] || [ "${1:-}" = "--vsix" ] || exit 0

# code-server 4.100 runs on Node.js 20 or later (Debian 12's own nodejs is 18).
if ! node -e 'process.exit(+process.versions.node.split(".")[0] >= 20 ? 0 : 1)'; then
    echo "deps.sh $1: serve Node.js 20 o successivo, trovato $(node --version)" >&2
    exit 1
fi
# code-server, once per machine, in the editor cache (scripts/editor-cache.sh names it).
cd "$(dirname "$0")/.."
source scripts/editor-cache.sh
if [ "$1" = --editor ] && [ ! -x "$CODE_SERVER" ]; then
    mkdir -p "$EDITOR_CACHE"
    # Its ripgrep package would download a binary: it finds Debian's rg in its cache instead.
    export TMPDIR="$EDITOR_CACHE/tmp"
    rg_cache="$TMPDIR/vscode-ripgrep-cache-1.15.11"
    mkdir -p "$rg_cache"
    cp /usr/bin/rg "$rg_cache/rg"
    tar -C "$rg_cache" -czf "$rg_cache/ripgrep-v13.0.0-10-x86_64-unknown-linux-musl.tar.gz" rg
    rm -rf "$CODE_SERVER_DIR.part"
    mkdir -p "$CODE_SERVER_DIR.part"
    # Its post-install refuses root without unsafe_perm and runs a nested npx.
    npm_config_unsafe_perm=true npm_config_yes=true npm_config_cache="$EDITOR_CACHE/npm" \
        npm install --prefix "$CODE_SERVER_DIR.part" --no-audit --no-fund --loglevel=error \
        "code-server@$CODE_SERVER_VERSION"
    rm -rf "$CODE_SERVER_DIR"
    mv "$CODE_SERVER_DIR.part" "$CODE_SERVER_DIR"
fi
# The extension's own packages (client, bundler, packager, browser driver), from npm's cache
# when a previous run fetched them.
if ! cmp -s editors/vscode/package-lock.json editors/vscode/node_modules/.package-lock.json.copy
then
    (cd editors/vscode && npm_config_cache="$EDITOR_CACHE/npm" \
        npm ci --prefer-offline --no-audit --no-fund --loglevel=error &&
        cp package-lock.json node_modules/.package-lock.json.copy)
fi
