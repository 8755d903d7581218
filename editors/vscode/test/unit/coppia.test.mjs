// The pair a file belongs to, and the compile's messages read back for the Problems panel.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { buildSync } from 'esbuild';

const qui = dirname(fileURLToPath(import.meta.url));
const codice = buildSync({
  entryPoints: [join(qui, '..', '..', 'src', 'coppia.ts')],
  bundle: true, platform: 'node', format: 'esm', write: false,
}).outputFiles[0].text;
const { compagno, messaggi, ruolo } =
  await import('data:text/javascript,' + encodeURIComponent(codice));

test('the other description of a pair', () => {
  const vicini = ['Brunavia_linea.txt', 'Brunavia_706-.txt', 'Altra_12-.txt', 'Altra_linea.TXT',
    'Brunavia_706_note.txt', 'Brunavia_12-.txt'];
  const casi = [
    ['/d/Brunavia_linea.txt', 'Brunavia_12-.txt'],  // several trains: the first by name
    ['/d/Brunavia_706-.txt', 'Brunavia_linea.txt'],
    ['/d/ALTRA_12-.TXT', 'Altra_linea.TXT'],        // names compared in any case
    ['/d/Altra_linea.TXT', 'Altra_12-.txt'],
    ['/d/Terza_linea.txt', undefined],
    ['/d/Brunavia_706_note.txt', undefined],
  ];
  for (const [file, atteso] of casi) assert.equal(compagno(file, vicini), atteso, file);
  assert.equal(ruolo('x/P_linea.txt'), 'linea');
  assert.equal(ruolo('x/P_7-.txt'), 'treno');
  assert.equal(ruolo('x/P_7.txt'), undefined);
});

test('compile messages with their place; other lines are left out', () => {
  const uscita = [
    '/d/Prova_linea.txt:9:40: Errore n. 4: seconda posizione non multipla di 50',
    '    ripetizione segnali 4 codici,    0    ,70',
    '                                         ^',
    "/d/Prova_12-.txt:46:23: warning: velocita' 83 km/h [velocita-non-multipla-di-5]",
    'nota: righe 97-140 di treno.txt non lette (44 righe)',
    'C:\\scenari\\Prova_12-.txt:3:1: Errore n. 25: numero non valido',
  ].join('\r\n');
  assert.deepEqual(messaggi(uscita), [
    { file: '/d/Prova_linea.txt', riga: 9, colonna: 40, avviso: false,
      testo: 'Errore n. 4: seconda posizione non multipla di 50' },
    { file: '/d/Prova_12-.txt', riga: 46, colonna: 23, avviso: true,
      testo: "velocita' 83 km/h [velocita-non-multipla-di-5]" },
    { file: 'C:\\scenari\\Prova_12-.txt', riga: 3, colonna: 1, avviso: false,
      testo: 'Errore n. 25: numero non valido' },
  ]);
});
