// The colouring agrees with the readers: each case tokenizes a small description with the
// generated grammar and says which scope a piece of text gets.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import vsctm from 'vscode-textmate';
import oniguruma from 'vscode-oniguruma';

const qui = dirname(fileURLToPath(import.meta.url));
const radice = join(qui, '..', '..');
const require = createRequire(import.meta.url);

await oniguruma.loadWASM(readFileSync(require.resolve('vscode-oniguruma/release/onig.wasm')).buffer);
const registro = new vsctm.Registry({
  onigLib: Promise.resolve({
    createOnigScanner: (s) => new oniguruma.OnigScanner(s),
    createOnigString: (s) => new oniguruma.OnigString(s),
  }),
  loadGrammar: async (nome) => vsctm.parseRawGrammar(
    readFileSync(join(radice, 'syntaxes', `${nome.slice(7)}.tmLanguage.json`), 'utf8'),
    'grammatica.json'),
});
const grammatiche = {
  linea: await registro.loadGrammar('source.brunavia-linea'),
  treno: await registro.loadGrammar('source.brunavia-treno'),
};

// The innermost scope of every token of every line, as [line, text, scope].
function gettoni(lingua, testo) {
  let stato = vsctm.INITIAL;
  const uscita = [];
  testo.split('\n').forEach((riga, n) => {
    const r = grammatiche[lingua].tokenizeLine(riga, stato);
    for (const t of r.tokens) {
      const pezzo = riga.slice(t.startIndex, t.endIndex);
      if (pezzo.trim()) uscita.push([n, pezzo.trim(), t.scopes.at(-1)]);
    }
    stato = r.ruleStack;
  });
  return uscita;
}
function scopo(lingua, testo, riga, pezzo) {
  const t = gettoni(lingua, testo).find(([n, p]) => n === riga && p === pezzo);
  assert.ok(t, `nessun gettone "${pezzo}" alla riga ${riga}: ${JSON.stringify(gettoni(lingua, testo))}`);
  return t[2];
}

const LINEA = [
  'pendenza, 10, 5',          // 0: before [generale]: not read
  '[generale]',               // 1
  'lunghezza percorso, 12000',// 2
  'pendenza, 100, 3',         // 3: a feature row in the general section: not read
  'progressiva chilometrica Uno, 0, 0, 0', // 4: "Uno" is not "uno": not read
  '[pendenze]',               // 5
  'pendenza, 1200, -7',       // 6
  'pendneza, 1300, 7',        // 7: misspelt: not read
  '-------------------',      // 8: separator
  'lunghezza percorso, 5',    // 9: a general row among the features: not read
  '[curve]',                  // 10
  'curvad4, 850, 500',        // 11
  'indicatore cartello, 2000, (P.L.      )(Km 2+000)', // 12
  '[pendenza]',               // 13: a header holding a keyword is read as a row
].join('\n');

const TRENO = [
  'note, 1, 2',               // 0
  '[Generale]',               // 1: any case
  'VELOCITA, 0, 100',         // 2
  'stazione, 1000, 1, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 60, 8, 30, 0, BORGO ALTINO', // 3
  'staz, 1, 2',               // 4
  '[segnali]',                // 5
  'segnale, 5600, 1, 5, 6, 0, 0, 1, 3, 1, 0, 0', // 6
].join('\n');

test('lines the readers do not read are commentary', () => {
  const casi = [
    ['linea', LINEA, 0, 'pendenza, 10, 5', /^comment\.block\.preambolo/],
    ['linea', LINEA, 3, 'pendenza, 100, 3', /^comment\.line\.non-letta/],
    ['linea', LINEA, 4, 'progressiva chilometrica Uno, 0, 0, 0', /^comment\.line\.non-letta/],
    ['linea', LINEA, 7, 'pendneza, 1300, 7', /^comment\.line\.non-letta/],
    ['linea', LINEA, 8, '-------------------', /^comment\.line\.separatore/],
    ['linea', LINEA, 9, 'lunghezza percorso, 5', /^comment\.line\.non-letta/],
    ['treno', TRENO, 0, 'note, 1, 2', /^comment\.block\.preambolo/],
    ['treno', TRENO, 4, 'staz, 1, 2', /^comment\.line\.non-letta/],
  ];
  for (const [lingua, testo, riga, pezzo, atteso] of casi) {
    assert.match(scopo(lingua, testo, riga, pezzo), atteso, `${lingua} ${riga}`);
  }
});

test('rows read are coloured by kind, with numbers and texts', () => {
  const casi = [
    ['linea', LINEA, 1, '[generale]', /^entity\.name\.type\.section\.generale/],
    ['linea', LINEA, 2, 'lunghezza percorso', /^keyword\.control\.riga\.lunghezza/],
    ['linea', LINEA, 2, '12000', /^constant\.numeric/],
    ['linea', LINEA, 5, '[pendenze]', /^entity\.name\.type\.section/],
    ['linea', LINEA, 6, 'pendenza', /^keyword\.control\.riga\.pendenza/],
    ['linea', LINEA, 6, '-7', /^constant\.numeric/],
    ['linea', LINEA, 11, 'curvad4', /^keyword\.control\.riga\.curva/],
    ['linea', LINEA, 12, '(P.L.      )(Km 2+000)', /^string\.unquoted\.testo-cartello/],
    ['linea', LINEA, 13, '[pendenza]', /^keyword\.control\.riga\.pendenza/],
    ['treno', TRENO, 1, '[Generale]', /^entity\.name\.type\.section\.generale/],
    ['treno', TRENO, 2, 'VELOCITA', /^keyword\.control\.riga\.velocita/],
    ['treno', TRENO, 3, 'stazione', /^keyword\.control\.riga\.stazione/],
    ['treno', TRENO, 3, '400', /^constant\.numeric/],
    ['treno', TRENO, 3, 'BORGO ALTINO', /^string\.unquoted\.nome-stazione/],
    ['treno', TRENO, 6, 'segnale', /^keyword\.control\.riga\.segnale/],
  ];
  for (const [lingua, testo, riga, pezzo, atteso] of casi) {
    assert.match(scopo(lingua, testo, riga, pezzo), atteso, `${lingua} ${riga} ${pezzo}`);
  }
});
