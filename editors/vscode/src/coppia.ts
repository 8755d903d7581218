// The pair of descriptions a file belongs to: NAME_linea.txt and NAME_N-.txt, in one folder.
// No vscode import here, so that the unit tests run it under plain Node.
import * as path from 'node:path';

const LINEA = /^(.*)_linea\.txt$/i;
const TRENO = /^(.*)_([0-9]+)-\.txt$/i;

export type Ruolo = 'linea' | 'treno';

export function ruolo(nome: string): Ruolo | undefined {
  const base = path.basename(nome);
  if (LINEA.test(base)) return 'linea';
  if (TRENO.test(base)) return 'treno';
  return undefined;
}

// The other description of the pair among `vicini` (the names in the same folder): for a line
// description the train descriptions of the same scenario (the first by name), for a train
// description its scenario's line description.
export function compagno(nome: string, vicini: readonly string[]): string | undefined {
  const base = path.basename(nome);
  const l = LINEA.exec(base);
  const t = TRENO.exec(base);
  const scenario = (l ?? t)?.[1]?.toLowerCase();
  if (scenario === undefined) return undefined;
  const cerca = l ? TRENO : LINEA;
  const trovati = vicini
    .filter((v) => cerca.exec(v)?.[1]?.toLowerCase() === scenario)
    .sort();
  return trovati[0];
}

// One message of `brunavia-tool compile` on standard error: FILE:LINE:COL: text.
export interface Messaggio {
  file: string;
  riga: number;     // 1-based
  colonna: number;  // 1-based
  testo: string;
  avviso: boolean;
}

const RIGA_MESSAGGIO = /^(.+?):(\d+):(\d+): (.*)$/;

export function messaggi(uscita: string): Messaggio[] {
  const trovati: Messaggio[] = [];
  for (const riga of uscita.split(/\r?\n/)) {
    const m = RIGA_MESSAGGIO.exec(riga);
    if (!m) continue;
    const avviso = m[4].startsWith('warning: ');
    trovati.push({
      file: m[1],
      riga: Number(m[2]),
      colonna: Number(m[3]),
      testo: avviso ? m[4].slice('warning: '.length) : m[4],
      avviso,
    });
  }
  return trovati;
}
