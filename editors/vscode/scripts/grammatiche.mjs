// Writes the two TextMate grammars (syntaxes/*.tmLanguage.json) from the row tables below,
// which follow the readers: a keyword field is recognised when it *contains* every word of a
// row (case as the reader compares it), the line description's general rows only in its
// general section and its feature rows only after it, and nothing before the field holding
// "[generale]". A line the readers skip (an unknown keyword, a dash separator) is coloured as
// commentary, never as a row.
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const qui = dirname(fileURLToPath(import.meta.url));

// [kind, words that must all appear, case-insensitive?, kind of the rest of the line]
// `testo`: the row ends with a free text (its last field runs to the end of the line).
export const righe = {
  generale: [
    ['lunghezza', ['lunghezza', 'percorso'], true],
    ['progressiva', ['progressiva', '(?:uno|due|tre)'], false],
    ['sfondo', ['sfondo', '(?:uno|due|tre)'], false],
    ['ripetizione', ['ripetizione', 'segnali'], false],
  ],
  caratteristiche: [
    ['pendenza', ['pendenza'], true],
    ['curva', ['curva'], true],
    ['montagna', ['montagna'], true],
    ['cartello-velocita', ['indicatori_v'], true],
    ['cartello-indicazione', ['indicat', 'cartello'], true, 'testo'],
  ],
  treno: [
    ['massa-frenata', ['frenata', 'massa'], true],
    ['vetture', ['vetture'], true],
    ['velocita', ['velocit'], true],
    ['aderenza', ['aderenza'], true],
    ['orologio', ['orologio'], true],
    ['sabbia', ['sabbia'], true],
    ['segnale', ['segnale'], true],
    ['rallentamento', ['rallentamento'], true],
    ['abbattimento', ['abbattimento'], true],
    ['stazione', ['stazione'], true, 'nome'],
  ],
};

const CAMPO = '[^,\\r\\n]*';  // one field: up to the next comma or the line's end

function parola(w, senzaMaiuscole) {
  return senzaMaiuscole ? `(?i:${w})` : w;
}

// The row's numbers and commas; a station's name is its 17th field, a board's text the rest of
// the line after its position.
const numeri = [
  { match: '(?<![^\\s,])[+-]?[0-9]+(?![^\\s,])', name: 'constant.numeric.integer.brunavia' },
  { match: ',', name: 'punctuation.separator.comma.brunavia' },
];
function resto(tipo) {
  if (tipo === 'nome') {
    return [{
      match: `\\G((?:${CAMPO},){16})\\s*(${CAMPO})`,
      captures: { 1: { patterns: numeri }, 2: { name: 'string.unquoted.nome-stazione.brunavia' } },
    }, ...numeri];
  }
  if (tipo === 'testo') {
    return [{
      match: `\\G(${CAMPO},)\\s*(.*)`,
      captures: { 1: { patterns: numeri }, 2: { name: 'string.unquoted.testo-cartello.brunavia' } },
    }, ...numeri];
  }
  return numeri;
}

function riga([tipo, parole, senzaMaiuscole, coda]) {
  const contiene = parole.map((w) => `(?=${CAMPO}${parola(w, senzaMaiuscole)})`).join('');
  return {
    name: `meta.riga.${tipo}.brunavia`,
    begin: `^${contiene}(${CAMPO})(,|$)`,
    beginCaptures: {
      1: { name: `keyword.control.riga.${tipo}.brunavia` },
      2: { name: 'punctuation.separator.comma.brunavia' },
    },
    end: '$',
    patterns: resto(coda),
  };
}

// A line whose first field holds a dash is skipped as a separator (up to a few in a row).
const separatore = { match: `^${CAMPO}-${CAMPO}$`, name: 'comment.line.separatore.brunavia' };
// A header that holds no keyword is only a help for the reader of the file.
const intestazione = {
  match: '^\\s*(\\[[^\\],\\r\\n]*\\])(.*)$',
  captures: {
    1: { name: 'entity.name.type.section.brunavia' },
    2: { name: 'comment.line.non-letta.brunavia' },
  },
};
// Any other line is not read as a row: its keyword matches none.
const nonLetta = { match: '^.+$', name: 'comment.line.non-letta.brunavia' };
// Before the field that holds "[generale]" the readers read nothing.
const preambolo = {
  match: `(?:(?!${CAMPO}(?i:\\[generale\\])).)+`,
  name: 'comment.block.preambolo.brunavia',
};
const generaleInizio = `(${CAMPO}(?i:\\[generale\\])${CAMPO})`;
const MAI = '(?!)';

function grammatica(nome, corpo) {
  return {
    $schema: 'https://raw.githubusercontent.com/martinring/tmlanguage/master/tmlanguage.json',
    name: nome,
    scopeName: `source.${nome}`,
    patterns: [
      {
        begin: generaleInizio,
        beginCaptures: { 1: { name: 'entity.name.type.section.generale.brunavia' } },
        end: MAI,
        patterns: corpo,
      },
      preambolo,
    ],
  };
}

// The line description: the general rows up to the next header, then the feature rows.
const linea = grammatica('brunavia-linea', [
  ...righe.generale.map(riga),
  separatore,
  {
    begin: '^(?=\\s*(?!-)[^,\\r\\n]*\\[[^,\\r\\n]*\\])',
    end: MAI,
    patterns: [...righe.caratteristiche.map(riga), separatore, intestazione, nonLetta],
  },
  nonLetta,
]);
const treno = grammatica('brunavia-treno', [
  ...righe.treno.map(riga), separatore, intestazione, nonLetta,
]);

const cartella = join(qui, '..', 'syntaxes');
mkdirSync(cartella, { recursive: true });
for (const g of [linea, treno]) {
  writeFileSync(join(cartella, `${g.scopeName.slice(7)}.tmLanguage.json`),
    JSON.stringify(g, null, 2) + '\n');
}
