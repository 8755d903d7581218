#!/usr/bin/env bash
# Builds everything and runs all tests. With --sanitize: the same under address and
# undefined-behaviour sanitizers, in build-san/. With --windows: both programs cross-built for
# 64-bit Windows in build-windows/ (MinGW-w64), and the Windows suite run under Wine, headless
# (Xvfb for the window test), against the Linux build in build/. With --editor: the VS Code
# extension, packaged with the programs already built, tested in a real VS Code.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
if [ "${1:-}" = "--windows" ]; then
    scripts/deps.sh --windows
    cmake -S . -B build -G Ninja >/dev/null
    cmake --build build --target brunavia brunavia-tool genera_descrizioni
    cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
        -DBRUNAVIA_TESTS=ON -DBRUNAVIA_BENCH=OFF -DBRUNAVIA_BUILD_LINUX="$PWD/build" >/dev/null
    cmake --build build-windows
    export WINEPREFIX="$PWD/build-windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        xvfb-run -a wineboot --init
        wineserver --wait
    fi
    # One Wine server for the whole suite. Left to itself it exits a few seconds after its
    # last program, and a program that starts just then loses it ("wine client error ...
    # Connection reset by peer"), which fails a test that did nothing wrong.
    # Wine's own background programs start with it, and keep the standard streams of the
    # program that started them: started here, they hold no test's pipe open.
    wineserver -p
    trap 'wineserver -k || true' EXIT
    wine cmd /c exit </dev/null >/dev/null 2>&1
    # Wine itself now and then fails a program that did its work (ld.so's "_dl_fini" assertion
    # as the process exits, a console that never shows on a loaded Xvfb): a failed test gets
    # one more try, and one that fails twice fails the suite. Both tries are in the log.
    ctest --test-dir build-windows --output-on-failure -j "$(nproc)" --repeat until-pass:2
    exit 0
fi
if [ "${1:-}" = "--editor" ]; then
    # The VS Code extension: its unit tests, then the packaged extension in a real VS Code
    # (code-server, driven through headless Chromium). Packages the programs already built in
    # build/ (and build-windows/ when there) rather than building again.
    timeout 1800 scripts/deps.sh --editor
    source scripts/editor-cache.sh
    [ -x build/brunavia-tool ] || { echo "manca build/brunavia-tool: prima scripts/test.sh" >&2; exit 1; }
    [ -x build/scrivi_descrizioni ] || cmake --build build --target scrivi_descrizioni
    artefatti="$PWD/build/editor-test"
    rm -rf "$artefatti"
    build/scrivi_descrizioni "$artefatti/scenario"
    programmi=(--linux build/brunavia-tool)
    [ -f build-windows/brunavia-tool.exe ] && programmi+=(--windows build-windows/brunavia-tool.exe)
    scripts/package_vsix.sh "${programmi[@]}" -o "$artefatti/vsix"
    (cd editors/vscode && timeout 300 node --test test/unit/)
    VSIX=$(ls "$artefatti"/vsix/brunavia-vscode-linux-x64-*.vsix) SCENARIO="$artefatti/scenario" \
        ARTEFATTI="$artefatti" timeout --kill-after=20 900 node --test editors/vscode/test/editor/
    echo "schermate: $artefatti/*.png"
    exit 0
fi
dir=build
flags=()
if [ "${1:-}" = "--sanitize" ]; then
    dir=build-san
    flags=(-DBRUNAVIA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
