#!/usr/bin/env bash
# brunavia-tool.exe on a console under Wine (a console is a window, on Xvfb), through
# prova_console.exe, which reads back what the console shows:
# - started alone on a console of its own, as a double click starts it, it explains itself in
#   Italian, waits for a key and ends with status 0;
# - on a console set to code page 850, its accented letters show (written as UTF-16) and the
#   code page is still 850 after it;
# - sent to a file, its text stays UTF-8.
# Usage: console.sh WINDOWS_BUILD
set -euo pipefail
win=$(realpath "$1")
lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT
esito=0
fallito() {
    echo "$1"
    esito=1
}

stato=0
wine "$win/prova_console.exe" doppio_clic "Z:$win/brunavia-tool.exe" "Z:$lavoro/doppio.txt" ||
    stato=$?
testo=$(cat "$lavoro/doppio.txt" 2>/dev/null || true)
echo "$testo"
if [ "$stato" != 0 ]; then
    fallito "doppio clic: stato $stato, atteso 0 dopo il tasto"
fi
for atteso in "strumento degli autori di scenari" "Prompt dei comandi" "C:\\Scenari\\Vàlle" \
    "Premere un tasto per chiudere"; do
    grep -qF "$atteso" <<<"$testo" || fallito "doppio clic: manca \"$atteso\""
done

stato=0
wine "$win/prova_console.exe" pagina "Z:$win/brunavia-tool.exe" "Z:$lavoro/pagina.txt" \
    compile --help || stato=$?
testo=$(cat "$lavoro/pagina.txt" 2>/dev/null || true)
[ "$stato" = 0 ] || fallito "compile --help sulla console: stato $stato, atteso 0"
[ "$(head -1 <<<"$testo")" = "pagina 850" ] ||
    fallito "la pagina di codici della console è cambiata: $(head -1 <<<"$testo")"
# The console is 80 columns wide: a short text, on one line.
grep -qF "registrato è riportato" <<<"$testo" ||
    fallito "le lettere accentate non si vedono sulla console"

wine "$win/brunavia-tool.exe" compile --help >"$lavoro/aiuto.txt"
grep -qF "registrato è riportato" "$lavoro/aiuto.txt" || fallito "compile --help in un file non è UTF-8"
[ "$esito" = 0 ] && echo "doppio clic, pagina di codici 850 e uscita UTF-8 come attesi"
exit $esito
