// The extension in a real VS Code: code-server serves the editor on 127.0.0.1, headless
// Chromium (puppeteer-core) drives it through the page as an author would. Started by
// scripts/test.sh --editor, which packages the extension and sets the variables below:
//   CODE_SERVER  the code-server executable       VSIX   the package to install
//   SCENARIO     a folder holding the shipped pair (Brunavia_linea.txt, Brunavia_706-.txt)
//   ARTEFATTI    where the screenshots go          CHROMIUM (optional) the browser
//   STRUMENTO    (optional) a brunavia-tool to use instead of the one in the package
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, rmSync, writeFileSync, readFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

const { CODE_SERVER, VSIX, SCENARIO, ARTEFATTI } = process.env;
const CHROMIUM = process.env.CHROMIUM ?? '/usr/bin/chromium';
const LINEA = 'Brunavia_linea.txt';
const TRENO = 'Brunavia_706-.txt';
const ATTESA = 30_000;

let server, browser, page;
let originali;  // the descriptions on disk before the test: nothing may write them
let scatti = 0;

async function portaLibera() {
  return new Promise((fatto, errore) => {
    const s = createServer();
    s.on('error', errore);
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => fatto(port)); });
  });
}

async function foto(nome) {
  scatti++;
  await page.screenshot({ path: join(ARTEFATTI, `${String(scatti).padStart(2, '0')}-${nome}.png`) });
}

const pausa = (ms) => new Promise((r) => setTimeout(r, ms));

async function tasti(...combinazione) {
  for (const k of combinazione) await page.keyboard.down(k);
  for (const k of [...combinazione].reverse()) await page.keyboard.up(k);
}

// Runs a command by its title from the palette.
async function comando(titolo) {
  await page.keyboard.press('F1');
  await page.waitForSelector('.quick-input-widget input', { visible: true });
  await page.keyboard.type(titolo);
  await page.waitForFunction((t) => [...document.querySelectorAll('.quick-input-list .monaco-list-row')]
    .some((r) => r.textContent.includes(t)), { timeout: ATTESA }, titolo);
  await page.keyboard.press('Enter');
}

// Opens a file of the workspace from the Explorer (a double click keeps its tab).
async function apri(nome) {
  const voce = `.explorer-folders-view .monaco-list-row[aria-label^="${nome}"]`;
  await page.waitForSelector(voce, { visible: true });
  await page.click(voce, { count: 2 });
  await page.waitForFunction((n) => document.querySelector('.tab.active')?.textContent.includes(n),
    { timeout: ATTESA }, nome);
  // Focus on its text (another group, such as the drawing, may hold it).
  const testo = await page.waitForFunction((n) => [...document.querySelectorAll(
    '.editor-group-container')].find((g) => g.querySelector('.tab.active')?.textContent.includes(n))
    ?.querySelector('.monaco-editor .view-lines'), {}, nome);
  await testo.click();
}

async function vaiAllaRiga(n) {
  await tasti('Control', 'g');
  await page.waitForSelector('.quick-input-widget input', { visible: true });
  await page.keyboard.type(String(n));
  await page.keyboard.press('Enter');
  await pausa(200);
}

// The text of line n (1-based) of the active editor, when it is on screen.
async function testoRiga(n) {
  return page.evaluate((n) => {
    const ed = document.querySelector('.editor-group-container.active .monaco-editor') ??
      document.querySelector('.monaco-editor');
    const numeri = [...ed.querySelectorAll('.line-numbers')];
    const numero = numeri.find((e) => e.textContent.trim() === String(n));
    if (!numero) return null;
    const top = numero.parentElement.style.top;
    const riga = [...ed.querySelectorAll('.view-line')].find((v) => v.style.top === top);
    return riga ? riga.textContent.replace(/\u00a0/g, ' ') : null;
  }, n);
}

// The text of line n once it reads `atteso`, or as it stands after a few seconds.
async function testoAtteso(n, atteso) {
  let testo = null;
  for (let i = 0; i < 50 && (testo = await testoRiga(n)) !== atteso; i++) await pausa(100);
  return testo;
}

async function statoBarra(id) {
  return page.evaluate((id) => document.getElementById(id)?.textContent?.trim() ?? '', id);
}

// Inserts a new line after line n with the given text; returns its number.
async function inserisciDopo(n, testo) {
  await vaiAllaRiga(n);
  await page.keyboard.press('End');
  await page.keyboard.press('Enter');
  await page.keyboard.type(testo);
  return n + 1;
}

// Gives the active editor back its text on disk (the edits of a test are never saved).
async function ripristina() {
  await page.keyboard.press('Escape');
  await comando('File: Revert File');
  await page.waitForFunction(() => !document.querySelector('.tab.active.dirty'));
}

// The number (1-based) of the first line of a file that satisfies `prova`.
function rigaDi(file, prova) {
  const righe = readFileSync(join(SCENARIO, file), 'latin1').split('\r\n');
  const i = righe.findIndex(prova);
  assert.ok(i >= 0, `nessuna riga adatta in ${file}`);
  return i + 1;
}

before(async () => {
  for (const [nome, v] of Object.entries({ CODE_SERVER, VSIX, SCENARIO, ARTEFATTI })) {
    assert.ok(v, `manca la variabile ${nome} (avviare con scripts/test.sh --editor)`);
  }
  mkdirSync(ARTEFATTI, { recursive: true });
  originali = [LINEA, TRENO].map((f) => readFileSync(join(SCENARIO, f)));
  const casa = join(ARTEFATTI, 'code-server');
  rmSync(casa, { recursive: true, force: true });
  const dati = join(casa, 'dati');
  const estensioni = join(casa, 'estensioni');
  mkdirSync(join(dati, 'User'), { recursive: true });
  // The workspace is trusted (no trust prompt), the editor quiet: no welcome page, no tips, no
  // suggestions while typing (completion is asked for explicitly).
  writeFileSync(join(dati, 'User', 'settings.json'), JSON.stringify({
    'security.workspace.trust.enabled': false,
    'files.autoSave': 'off',
    'files.hotExit': 'off',
    'git.enabled': false,
    'git.openRepositoryInParentFolders': 'never',
    'workbench.startupEditor': 'none',
    'workbench.tips.enabled': false,
    'workbench.enableExperiments': false,
    'telemetry.telemetryLevel': 'off',
    'extensions.autoCheckUpdates': false,
    'extensions.autoUpdate': false,
    'update.mode': 'none',
    'editor.quickSuggestions': { other: false, comments: false, strings: false },
    'editor.suggestOnTriggerCharacters': false,
    // ... but in the line description "[" opens the headers, as it does for an author.
    '[brunavia-linea]': { 'editor.suggestOnTriggerCharacters': true },
    'editor.minimap.enabled': false,
    'window.commandCenter': false,
    'workbench.colorTheme': 'Default Light Modern',
    'chat.commandCenter.enabled': false,
    'workbench.secondarySideBar.defaultVisibility': 'hidden',
    'brunavia.cartellaCompilati': join(ARTEFATTI, 'compilati'),
    // STRUMENTO: another brunavia-tool to test the packaged extension against
    ...(process.env.STRUMENTO ? { 'brunavia.percorsoStrumento': process.env.STRUMENTO } : {}),
  }, null, 2));
  const comune = ['--user-data-dir', dati, '--extensions-dir', estensioni];
  execFileSync(CODE_SERVER, [...comune, '--install-extension', VSIX], { stdio: 'inherit' });
  const porta = await portaLibera();
  server = spawn(CODE_SERVER, ['--auth', 'none', '--bind-addr', `127.0.0.1:${porta}`,
    '--disable-telemetry', '--disable-update-check', '--disable-workspace-trust',
    ...comune, SCENARIO], { stdio: ['ignore', 'pipe', 'pipe'], detached: true });
  // code-server runs in a process group of its own, ended with the test however it ends.
  const ferma = () => { try { process.kill(-server.pid, 'SIGTERM'); } catch { /* gone */ } };
  process.on('exit', ferma);
  for (const segnale of ['SIGTERM', 'SIGINT']) {
    process.on(segnale, () => { ferma(); process.exit(1); });
  }
  let registro = '';
  server.stdout.on('data', (d) => { registro += d; });
  server.stderr.on('data', (d) => { registro += d; });
  const indirizzo = `http://127.0.0.1:${porta}/`;
  for (let i = 0; ; i++) {
    try { if ((await fetch(indirizzo + 'healthz')).ok) break; } catch { /* not up yet */ }
    assert.ok(i < 300, `code-server non risponde:\n${registro}`);
    await pausa(200);
  }
  browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--no-first-run',
      '--window-size=1500,950'],
    defaultViewport: { width: 1500, height: 950 },
  });
  page = await browser.newPage();
  page.setDefaultTimeout(ATTESA);
  await page.goto(`${indirizzo}?folder=${encodeURIComponent(SCENARIO)}`,
    { waitUntil: 'domcontentloaded' });
  await page.waitForSelector('.monaco-workbench', { visible: true, timeout: 60_000 });
  await page.waitForSelector('.explorer-folders-view', { timeout: 60_000 });
});

after(async () => {
  await browser?.close();
  try { process.kill(-server.pid, 'SIGTERM'); } catch { /* gone */ }
});


// Each test; a failing one leaves a screenshot of the page as it was.
function prova(nome, corpo) {
  test(nome, async (t) => {
    try {
      await corpo(t);
    } catch (e) {
      if (page) {
        await foto(`fallita-${nome.split(' ').slice(0, 4).join('-')}`);
        const problemi = await page.$$eval('.markers-panel .monaco-tl-row',
          (righe) => righe.map((r) => r.textContent));
        t.diagnostic(`pannello Problemi: ${JSON.stringify(problemi)}`);
      }
      throw e;
    }
  });
}

prova('a line description opens in its language, in Windows-1252 with CR LF', async () => {
  // The extension's contributions are in: its commands are in the palette, in Italian.
  // (the palette's list is made when it opens: asked again until the extension is in)
  for (let prova = 0; ; prova++) {
    await page.keyboard.press('F1');
    await page.waitForSelector('.quick-input-widget input', { visible: true });
    await page.keyboard.type('Brunavia: Compila');
    const trovato = await page.waitForFunction(() => [...document.querySelectorAll(
      '.quick-input-list .monaco-list-row')].some((r) => r.textContent.includes('Brunavia: Compila')),
    { timeout: 3000 }).then(() => true, () => false);
    await page.keyboard.press('Escape');
    if (trovato) break;
    assert.ok(prova < 40, 'i comandi di Brunavia non sono nella tavolozza');
  }
  await apri(LINEA);
  await page.waitForFunction(() => document.getElementById('status.editor.mode')
    ?.textContent.includes('Descrizione della linea'));
  assert.match(await statoBarra('status.editor.encoding'), /Windows 1252/);
  assert.match(await statoBarra('status.editor.eol'), /CRLF/);
  await foto('linea-aperta');
});

prova('keywords, numbers and sections are coloured apart', async () => {
  // Each token of a line gets a class mtkN; the keyword, a number and a header differ.
  const leggi = () => {
    const colore = (pezzo) => {
      const span = [...document.querySelectorAll('.view-line span span')]
        .find((s) => s.textContent.replace(/\u00a0/g, ' ').trim().replace(/^\[|\]$/g, '') ===
          pezzo);
      return span ? getComputedStyle(span).color : null;
    };
    // (bracket pair colouring may give the brackets spans of their own)
    return { generale: colore('generale'), chiave: colore('lunghezza percorso'),
      numero: colore('120000') };
  };
  // The grammar colours the lines a moment after they are shown.
  let colori = await page.evaluate(leggi);
  for (let i = 0; i < 50 && new Set(Object.values(colori)).size < 3; i++) {
    await pausa(200);
    colori = await page.evaluate(leggi);
  }
  assert.ok(colori.chiave && colori.numero && colori.generale, JSON.stringify(colori));
  assert.equal(new Set(Object.values(colori)).size, 3, JSON.stringify(colori));
});

prova('an error row shows in the Problems panel with its number', async () => {
  await apri(TRENO);
  const dopo = rigaDi(TRENO, (r) => /^\s*velocit/i.test(r));
  try {
    await inserisciDopo(dopo, 'velocita, 800, 2000');
    await tasti('Control', 'Shift', 'm');
    // The row's error, with its number as the diagnostic's code.
    await page.waitForFunction((n) => [...document.querySelectorAll('.markers-panel .monaco-tl-row')]
      .some((r) => /brunavia\W*25\b/.test(r.textContent) &&
        r.textContent.includes(`[Ln ${n},`)), { timeout: ATTESA }, dopo + 1);
    await foto('problemi');
  } finally {
    await ripristina();
  }
});

prova('a hover explains the field under the cursor', async () => {
  const riga = rigaDi(TRENO, (r) => /^\s*stazione/i.test(r));
  await vaiAllaRiga(riga);
  await page.keyboard.press('Home');
  await tasti('Control', 'k');
  await tasti('Control', 'i');
  const testo = await (await page.waitForFunction(() => [...document.querySelectorAll('.monaco-hover')]
    .map((h) => h.textContent).find((t) => /stazione/i.test(t)))).jsonValue();
  assert.match(testo, /\bpos\b/);  // the row's field list
  await foto('hover');
  await page.keyboard.press('Escape');
});

prova('a completion inserts a whole row', async () => {
  await apri(TRENO);
  const dopo = rigaDi(TRENO, (r) => /^\s*aderenza/i.test(r));
  try {
    const riga = await inserisciDopo(dopo, 'aderen');
    await tasti('Control', ' ');
    await page.waitForSelector('.suggest-widget .monaco-list-row', { visible: true });
    await foto('completamento');
    await page.keyboard.press('Enter');
    // The row's fields are shown at once, the first in bold.
    const firma = await page.waitForSelector('.parameter-hints-widget.visible', { visible: true });
    assert.match(await firma.evaluate((e) => e.textContent), /pos/);
    await foto('campi-della-riga');
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    assert.match((await testoRiga(riga)) ?? '', /^aderenza\s*,.*,/);
  } finally {
    await ripristina();
  }
});

// An author types a header in full and goes on: Enter starts a new line, even while the
// headers offered on "[" are still shown (otherwise the next row would join the header).
prova('Enter after a header typed in full starts a new line', async () => {
  await apri(LINEA);
  try {
    const riga = await inserisciDopo(1, '');
    await page.keyboard.type('[curve]', { delay: 50 });
    await page.waitForSelector('.suggest-widget .monaco-list-row', { visible: true });
    await foto('intestazione-completa');
    await page.keyboard.press('Enter');
    await page.keyboard.type('x');
    assert.equal(await testoAtteso(riga + 1, 'x'), 'x');
    assert.equal(await testoRiga(riga), '[curve]');
  } finally {
    await ripristina();
  }
});

prova('a quick fix corrects a misspelt keyword', async () => {
  await apri(TRENO);
  const dopo = rigaDi(TRENO, (r) => /^\s*aderenza/i.test(r));
  try {
    const riga = await inserisciDopo(dopo, 'aderneza, 0, 100');
    await page.keyboard.press('Home');
    // The server has checked the change: its warning is on the row.
    await page.waitForFunction((n) => [...document.querySelectorAll('.markers-panel .monaco-tl-row')]
      .some((r) => r.textContent.includes('parola-sconosciuta') &&
        r.textContent.includes(`[Ln ${n},`)), { timeout: ATTESA }, riga);
    await tasti('Control', '.');
    await page.waitForSelector('.action-widget .monaco-list-row', { visible: true });
    await foto('correzione');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.querySelector('.action-widget .monaco-list-row'));
    await pausa(300);
    assert.match((await testoRiga(riga)) ?? '', /^aderenza, 0, 100/);
  } finally {
    await ripristina();
  }
});

// The drawing panel's page, inside the webview's frames.
async function cornice() {
  for (let i = 0; i < 100; i++) {
    for (const f of page.frames()) {
      try {
        if (await f.$('#disegno')) return f;
      } catch { /* a frame going away */ }
    }
    await pausa(200);
  }
  return null;
}

prova('the drawing follows edits and leads back to the rows', async (t) => {
  await apri(LINEA);
  await comando('Brunavia: Disegna la linea');
  const f = await cornice();
  assert.ok(f, 'nessun pannello del disegno');
  await f.waitForFunction(() => document.body.dataset.versione !== '0' ||
    getComputedStyle(document.getElementById('avviso')).display !== 'none' &&
    !document.getElementById('avviso').textContent.includes('in corso'));
  const avviso = await f.$eval('#avviso', (e) => e.style.display === 'none' ? '' : e.textContent);
  if (avviso.includes('brunavia/disegno')) {
    await foto('disegno-non-disponibile');
    t.skip(`il server non offre ancora brunavia/disegno: ${avviso}`);
    return;
  }
  try {
    await f.waitForSelector('#disegno svg [data-elemento]');
    await foto('disegno');
    // An edit: the drawing is made again.
    const prima = Number(await f.$eval('body', (b) => b.dataset.versione));
    const riga = rigaDi(LINEA, (r) => /^\s*pendenza/i.test(r));
    await vaiAllaRiga(riga);
    await page.keyboard.press('End');
    await page.keyboard.type('0');
    await f.waitForFunction((v) => Number(document.body.dataset.versione) > v, {}, prima);
    await tasti('Control', 'z');
    // With an error the last good drawing stays, under a banner that names the error.
    await page.keyboard.press('End');
    await page.keyboard.type('x');
    await f.waitForSelector('#banner.visibile');
    const banner = await f.$eval('#banner', (e) => e.textContent);
    assert.match(banner, new RegExp(`${LINEA}, riga ${riga}: `), banner);
    assert.ok(await f.$('#disegno svg [data-elemento]'), 'il disegno precedente non c\'è più');
    await foto('disegno-errore');
    await tasti('Control', 'z');
    await f.waitForSelector('#banner:not(.visibile)');
    // Hovering a station names its row; a click puts the cursor there, in the train description.
    const id = await f.evaluate(() => Object.entries(window.elementi)
      .find(([, e]) => e.tipo === 'stazione')?.[0]);
    assert.ok(id, 'nessuna stazione tra gli elementi disegnati');
    const selettore = `#disegno [data-elemento="${id}"]`;
    await f.hover(selettore);
    await f.waitForSelector('#suggerimento', { visible: true });
    const suggerimento = await f.$eval('#suggerimento', (e) => e.textContent);
    const [, file, numero] = /^(.+?), riga (\d+):/.exec(suggerimento) ?? [];
    assert.equal(file, TRENO, suggerimento);
    await foto('disegno-suggerimento');
    await f.click(selettore);
    await page.waitForFunction((n) => document.querySelector('.tab.active')?.textContent.includes(n),
      {}, TRENO);
    await page.waitForFunction((n) => new RegExp(`Ln ${n},`).test(
      document.getElementById('status.editor.selection')?.textContent ?? ''), {}, numero);
    assert.match((await testoRiga(Number(numero))) ?? '', /^\s*stazione/i);
    await foto('disegno-clic');
  } finally {
    // An edit left by a failure is not to be saved by a later command.
    if (await page.$('.tab.dirty')) {
      await apri(LINEA);
      await ripristina();
    }
  }
});

prova('Compila writes the compiled files into the chosen folder', async () => {
  await apri(TRENO);
  await comando('Brunavia: Compila');
  const cartella = join(ARTEFATTI, 'compilati');
  await page.waitForFunction(() => [...document.querySelectorAll('.notification-toast')]
    .some((n) => n.textContent.includes('Compilato in')), { timeout: ATTESA });
  await foto('compilato');
  for (const f of ['Brunavia_linea.dat', 'Brunavia_706.sim', 'Brunavia_706.dat']) {
    assert.ok(existsSync(join(cartella, f)), `manca ${f}`);
  }
});

// Last: the edits above were undone or left unsaved, never written.
prova('the descriptions on disk are left as they were', async () => {
  [LINEA, TRENO].forEach((f, i) => assert.ok(readFileSync(join(SCENARIO, f)).equals(originali[i]),
    `${f} è stato scritto`));
});
