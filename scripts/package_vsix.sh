#!/usr/bin/env bash
# Packages the VS Code extension (editors/vscode/) with a built brunavia-tool inside, one
# .vsix per platform, into OUTDIR (default dist/), each with its .sha256:
#   scripts/package_vsix.sh [--linux build/brunavia-tool] [--windows build-windows/brunavia-tool.exe] [-o OUTDIR]
# Needs the extension's npm packages (scripts/deps.sh --vsix). Nothing is downloaded.
set -euo pipefail
cd "$(dirname "$0")/.."
linux="" windows="" uscita=dist
while [ $# -gt 0 ]; do
    case "$1" in
        --linux) linux=$(realpath "$2"); shift 2 ;;
        --windows) windows=$(realpath "$2"); shift 2 ;;
        -o) mkdir -p "$2"; uscita=$(realpath "$2"); shift 2 ;;
        *) echo "uso: $0 [--linux BIN] [--windows EXE] [-o CARTELLA]" >&2; exit 64 ;;
    esac
done
[ -n "$linux$windows" ] || { echo "$0: nessun eseguibile da includere" >&2; exit 64; }
mkdir -p "$uscita"
cd editors/vscode
npm run --silent build
versione=$(node -p 'require("./package.json").version')
impacchetta() {  # TARGET BINARY NAME-INSIDE STRIP-COMMAND
    rm -rf bin && mkdir bin
    cp "$2" "bin/$3"
    if command -v "$4" >/dev/null; then
        "$4" "bin/$3" || echo "$0: $4 non riuscito su $2: incluso com'e'" >&2
    fi
    chmod 755 "bin/$3"
    local vsix="brunavia-vscode-$1-$versione.vsix"
    npx vsce package --target "$1" --no-rewrite-relative-links --skip-license \
        --allow-missing-repository --no-update-package-json -o "$uscita/$vsix" >/dev/null
    (cd "$uscita" && sha256sum "$vsix" >"$vsix.sha256")
    echo "$uscita/$vsix"
}
[ -z "$linux" ] || impacchetta linux-x64 "$linux" brunavia-tool strip
[ -z "$windows" ] || impacchetta win32-x64 "$windows" brunavia-tool.exe x86_64-w64-mingw32-strip
rm -rf bin
