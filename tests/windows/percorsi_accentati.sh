#!/usr/bin/env bash
# An author's own folders under Wine: every command of brunavia-tool.exe reads and writes
# folders and files named "Progetto Vàlle", "testi Città", "Nicolò" and "日本", typed with
# backslashes, and prints their paths as typed. The accented scenario goes compile -> dump ->
# plot -> decompile -> compile back to the same bytes, which are also the Linux tool's. Then
# the Windows ways of the command line: "/?" and a quoted path ending in \" (read through
# cmd.exe, so that the C run-time splits the line itself).
# Usage: percorsi_accentati.sh WINDOWS_BUILD LINUX_BUILD
set -euo pipefail
export LC_ALL=C.UTF-8  # Wine turns the UTF-8 arguments into UTF-16 by the locale
win=$(realpath "$1")
lin=$(realpath "$2")
lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT
cd "$lavoro"
esito=0

sbagliato() {
    echo "SBAGLIATO: $*"
    esito=1
}

# Runs the Windows tool with ARGS in the work folder: its status in $stato, its streams in
# the files uscita and errori.
strumento() {
    stato=0
    wine "$win/brunavia-tool.exe" "$@" >uscita 2>errori || stato=$?
}

atteso() {  # WHAT STATUS...: the last run ended with one of STATUS
    local cosa=$1 s
    shift
    for s in "$@"; do
        if [ "$stato" = "$s" ]; then
            echo "ok: $cosa (stato $stato)"
            return 0
        fi
    done
    sbagliato "$cosa: stato $stato, atteso $*; $(head -c 600 errori)"
    return 1
}

contiene() {  # FILE TEXT: the stream holds TEXT
    grep -qF -- "$2" "$1" || sbagliato "$1 non contiene [$2]: $(head -c 600 "$1")"
}

stessi_byte() {  # FOLDER_A FOLDER_B WHAT
    local f
    for f in "Vàlle_linea.dat" "Vàlle_12.sim" "Vàlle_12.dat"; do
        cmp -s "$1/$f" "$2/$f" || sbagliato "$3: $f diverso o mancante"
    done
}

mkdir -p "Progetto Vàlle/testi Città" "generate"
"$lin/genera_descrizioni" 30000 generate >/dev/null
cp generate/Generata_linea.txt "Progetto Vàlle/testi Città/Vàlle_linea.txt"
cp generate/Generata_1-.txt "Progetto Vàlle/testi Città/Vàlle_12-.txt"
testi='Progetto Vàlle\testi Città'

strumento check "$testi\\Vàlle_linea.txt" "$testi\\Vàlle_12-.txt"
atteso "check in $testi" 0 || true

strumento compile "$testi\\Vàlle_linea.txt" "$testi\\Vàlle_12-.txt" -o 'Nicolò\日本' \
    --scenario Vàlle --train 12
atteso "compile in Nicolò\\日本" 0 || true
contiene uscita 'Nicolò\日本\Vàlle_12.sim'
"$lin/brunavia-tool" compile "Progetto Vàlle/testi Città/Vàlle_linea.txt" \
    "Progetto Vàlle/testi Città/Vàlle_12-.txt" -o linux --scenario Vàlle --train 12 >/dev/null
stessi_byte linux "Nicolò/日本" "compile di Windows e di Linux"

strumento dump 'Nicolò\日本\Vàlle_12.sim'
atteso "dump di Nicolò\\日本\\Vàlle_12.sim" 0 || true
contiene uscita '"Vàlle"'

strumento dump 'Nicolò\assente\Vàlle_12.sim'
atteso "dump di un file mancante" 1 || true
contiene errori 'Nicolò\assente\Vàlle_12.sim'

strumento plot 'Nicolò\日本' -o "$testi\\disegno Città.svg"
atteso "plot in $testi\\disegno Città.svg" 0 || true
[ -s "Progetto Vàlle/testi Città/disegno Città.svg" ] || sbagliato "disegno Città.svg mancante"
contiene uscita "$testi\\disegno Città.svg"

strumento decompile 'Nicolò\日本' -o 'Progetto Vàlle\日本 Nicolò' --scenario Vàlle --train 12
atteso "decompile in Progetto Vàlle\\日本 Nicolò" 0 || true
contiene uscita 'Progetto Vàlle\日本 Nicolò\Vàlle_12-.txt'

# The names come from the decompiled files' names.
strumento compile 'Progetto Vàlle\日本 Nicolò\Vàlle_linea.txt' \
    'Progetto Vàlle\日本 Nicolò\Vàlle_12-.txt' -o 'Nicolò\di nuovo'
atteso "compile dei testi ridati" 0 || true
stessi_byte "Nicolò/日本" "Nicolò/di nuovo" "compile -> decompile -> compile"

# The language server finds a description's partner on disk in the accented folder: the line
# description opened there gets no note that its train description is missing, while one
# whose partner is nowhere gets it.
cp generate/Generata_linea.txt "Progetto Vàlle/testi Città/Sola_linea.txt"
if ! timeout 120 python3 - "$win/brunavia-tool.exe" "$lavoro/Progetto Vàlle/testi Città" <<'PY'; then
import json, pathlib, subprocess, sys, urllib.parse
server = subprocess.Popen(["wine", sys.argv[1], "lsp"], stdin=subprocess.PIPE,
                          stdout=subprocess.PIPE)
def invia(o):
    b = json.dumps(o).encode()
    server.stdin.write(b"Content-Length: %d\r\n\r\n" % len(b) + b)
    server.stdin.flush()
def ricevi():
    testa = b""
    while not testa.endswith(b"\r\n\r\n"):
        c = server.stdout.read(1)
        assert c, "il server ha chiuso l'uscita"
        testa += c
    return json.loads(server.stdout.read(int(testa.split(b": ")[1])))
def diagnosi_di(nome):
    file = pathlib.Path(sys.argv[2]) / nome
    uri = "file:///" + urllib.parse.quote("Z:" + str(file))
    invia({"jsonrpc": "2.0", "method": "textDocument/didOpen",
           "params": {"textDocument": {"uri": uri, "languageId": "brunavia", "version": 1,
                                       "text": file.read_bytes().decode("cp1252")}}})
    while True:
        m = ricevi()
        if m.get("method") == "textDocument/publishDiagnostics" and m["params"]["uri"] == uri:
            return json.dumps(m["params"]["diagnostics"], ensure_ascii=False)
invia({"jsonrpc": "2.0", "id": 1, "method": "initialize",
       "params": {"processId": None, "rootUri": None, "capabilities": {}}})
ricevi()
invia({"jsonrpc": "2.0", "method": "initialized", "params": {}})
con_treno = diagnosi_di("Vàlle_linea.txt")
sola = diagnosi_di("Sola_linea.txt")
invia({"jsonrpc": "2.0", "id": 2, "method": "shutdown"})
invia({"jsonrpc": "2.0", "method": "exit"})
assert "Sola_N-.txt" in sola, sola[:800]
assert "_N-.txt" not in con_treno, con_treno[:800]
assert server.wait() == 0
print("ok: lsp, Vàlle_12-.txt trovata accanto a Vàlle_linea.txt")
PY
    sbagliato "lsp: la descrizione del treno non trovata in $testi"
fi

# "/?" is --help.
strumento /?
atteso "/?" 0 || true
contiene uscita "uso: brunavia-tool"

# A quoted folder ending in a backslash, as a batch file would have it: the C run-time reads
# \" as a quote and glues the rest of the line on; the message says so, shows the fix and does
# not claim that -o is missing.
printf '@"%s" plot "..\\nuovo scenario\\" -o x.svg\r\n' "$(winepath -w "$win/brunavia-tool.exe")" \
    >virgolette.bat
stato=0
wine cmd /c virgolette.bat >uscita 2>errori || stato=$?
atteso "virgoletta finale" 64 || true
contiene errori '"..\nuovo scenario"'
if grep -q "manca" errori; then sbagliato "virgoletta finale: $(cat errori)"; fi
exit $esito
