#!/usr/bin/env bash
# brunavia.exe as a windowed program under Wine, on the display of Xvfb: a folder in the way of
# the table stops the run with a message box that names the file, its folder and the reason;
# --version answers in a box too; an author's edited description is kept, and a box says
# where. Each box is found by its title, its text read (testo_scatola.exe), photographed
# together with the waiting window behind it, closed with OK, and the exit status is checked.
# The program runs in C:\Scenari\Vàlle of the Wine prefix, a folder as an author has it.
# Usage: finestra_messaggio.sh WINDOWS_BUILD [SCREENSHOT_FOLDER]
set -euo pipefail
win=$(realpath "$1")
foto=${2:-}
lavoro=$(mktemp -d)
scenari="$WINEPREFIX/drive_c/Scenari"
trap 'rm -rf "$lavoro" "$scenari"' EXIT

# C:\Scenari\Vàlle made anew, with brunavia.exe alone in it; prints its path.
cartella_valle() {
    rm -rf "$scenari"
    mkdir -p "$scenari/Vàlle"
    cp "$win/brunavia.exe" "$scenari/Vàlle/"
    echo "$scenari/Vàlle"
}

# Runs brunavia.exe with ARGS in FOLDER, keeps the text of its box in $lavoro/PHOTO.txt,
# presses OK; prints the exit status.
con_scatola() {  # FOLDER PHOTO ARGS...
    local cartella=$1 nome_foto=$2
    shift 2
    wine "$cartella/brunavia.exe" "$@" &
    local pid=$! finestra=""
    for _ in $(seq 1 120); do
        finestra=$(xdotool search --name '^brunavia$' 2>/dev/null | head -1) || true
        [ -n "$finestra" ] && break
        sleep 0.5
    done
    if [ -z "$finestra" ]; then
        echo "nessuna finestra \"brunavia\"" >&2
        kill "$pid" 2>/dev/null || true
        return 1
    fi
    wine "$win/testo_scatola.exe" brunavia >"$lavoro/$nome_foto.txt" || true
    sleep 1  # painted
    if [ -n "$foto" ]; then import -window root "$foto/$nome_foto.png"; fi
    xdotool windowactivate --sync "$finestra" 2>/dev/null || true
    xdotool key --window "$finestra" Return
    local stato=0
    wait "$pid" || stato=$?
    echo "$stato"
}

esito=0
# A folder where the table goes.
cartella=$(cartella_valle)
mkdir "$cartella/Brunavia_706.sim"
stato=$(con_scatola "$cartella" messaggio)
if [ "$stato" != 1 ]; then
    echo "cartella al posto della tabella: stato $stato, atteso 1"
    esito=1
else
    echo "cartella al posto della tabella: scatola chiusa con OK, stato 1"
fi
if ls -a "$cartella" | grep -q '\.tmp$'; then
    echo "file temporanei rimasti"
    esito=1
fi

# The table held open by another program (the simulator loading it). Held for a moment, it is
# replaced once released; held for longer than the retries last, the run stops with a box
# that names it, and the old compiled files stay, all three (the plan, which comes first, is
# not replaced either), with no temporary file left.
tenuta=$(cartella_valle)
wine "$tenuta/brunavia.exe"
cp "$tenuta/Brunavia_706.sim" "$lavoro/tabella"
tieni() {  # MILLISECONDS
    rm -f "$lavoro/segnale"
    wine "$win/tieni_aperto.exe" "$tenuta/Brunavia_706.sim" "$1" "$lavoro/segnale" &
    for _ in $(seq 1 100); do
        [ -f "$lavoro/segnale" ] && return 0
        sleep 0.1
    done
    echo "il file non è stato aperto" >&2
    return 1
}
tieni 800
stato=0
wine "$tenuta/brunavia.exe" || stato=$?
wait
if [ "$stato" != 0 ] || ! cmp -s "$lavoro/tabella" "$tenuta/Brunavia_706.sim"; then
    echo "tabella tenuta per 0,8 s: stato $stato, atteso 0 e la tabella riscritta"
    esito=1
else
    echo "tabella tenuta per 0,8 s: sostituita dopo i tentativi, stato 0"
fi
printf 'vecchia' >"$tenuta/Brunavia_706.sim"
printf 'vecchio' >"$tenuta/Brunavia_linea.dat"
tieni 20000
stato=$(con_scatola "$tenuta" in_uso)
wait
if [ "$stato" != 1 ] || [ "$(cat "$tenuta/Brunavia_706.sim")" != vecchia ] ||
    [ "$(cat "$tenuta/Brunavia_linea.dat")" != vecchio ] ||
    ls -a "$tenuta" | grep -q '\.tmp$'; then
    echo "tabella tenuta per 20 s: stato $stato, atteso 1, i vecchi compilati e nessun temporaneo"
    esito=1
else
    echo "tabella tenuta per 20 s: scatola chiusa con OK, stato 1, vecchi compilati intatti"
fi
# The box names the remedy.
if ! grep -q "chiudere il programma che lo tiene aperto (per esempio il simulatore)" \
    "$lavoro/in_uso.txt"; then
    echo "la scatola del file in uso non dice che cosa fare: $(cat "$lavoro/in_uso.txt")"
    esito=1
fi

# An author's edited train description beside the program: kept as "(copia 1)" with a box
# that says so; the next run, with nothing to keep, shows no box and leaves the copy alone.
copie=$(cartella_valle)
printf 'stazione, 100, Città\r\n' >"$copie/Brunavia_706-.txt"
stato=$(con_scatola "$copie" copia_conservata)
copia="$copie/Brunavia_706- (copia 1).txt"
if [ "$stato" != 0 ] || [ "$(cat "$copia")" != $'stazione, 100, Città\r' ] ||
    ! grep -qF 'C:\Scenari\Vàlle\Brunavia_706- (copia 1).txt' "$lavoro/copia_conservata.txt"; then
    echo "descrizione modificata: stato $stato, scatola \"$(cat "$lavoro/copia_conservata.txt")\""
    esito=1
else
    echo "descrizione modificata: conservata, scatola chiusa con OK, stato 0"
fi
stato=0
timeout 60 wine "$copie/brunavia.exe" || stato=$?
if [ "$stato" != 0 ] || [ "$(cat "$copia")" != $'stazione, 100, Città\r' ] ||
    [ -e "$copie/Brunavia_706- (copia 2).txt" ]; then
    echo "seconda corsa: stato $stato, attesi 0, nessuna scatola e la copia intatta"
    esito=1
fi

versione=$(cartella_valle)
stato=$(con_scatola "$versione" versione --version)
if [ "$stato" != 0 ]; then
    echo "--version: stato $stato, atteso 0"
    esito=1
else
    echo "--version: scatola chiusa con OK, stato 0"
fi
if [ "$(ls "$versione")" != "brunavia.exe" ]; then
    echo "--version ha scritto file"
    esito=1
fi
exit $esito
