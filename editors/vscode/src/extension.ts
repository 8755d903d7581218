// The extension: starts `brunavia-tool lsp` for the two description languages, folds by
// section, and adds the commands Compila, Decompila… and Disegna la linea.
import * as fs from 'node:fs';
import * as path from 'node:path';
import { execFile } from 'node:child_process';
import * as vscode from 'vscode';
import { LanguageClient, LanguageClientOptions, ServerOptions } from 'vscode-languageclient/node';
import { compagno, messaggi, ruolo } from './coppia';
import { PannelloDisegno } from './disegno';

export const LINGUE = ['brunavia-linea', 'brunavia-treno'];
let client: LanguageClient | undefined;

// The tool inside the extension (bin/), unless the setting names another.
function strumento(context: vscode.ExtensionContext): string {
  const scelto = vscode.workspace.getConfiguration('brunavia').get<string>('percorsoStrumento');
  if (scelto) return scelto;
  const nome = process.platform === 'win32' ? 'brunavia-tool.exe' : 'brunavia-tool';
  return path.join(context.extensionPath, 'bin', nome);
}

export async function activate(context: vscode.ExtensionContext): Promise<void> {
  const eseguibile = strumento(context);
  const server: ServerOptions = { command: eseguibile, args: ['lsp'] };
  const opzioni: LanguageClientOptions = {
    documentSelector: LINGUE.map((language) => ({ language })),
    outputChannelName: 'Brunavia',
    middleware: {
      // A keyword chosen from the list shows its fields at once, as a typed comma does: the
      // author fills the placeholders knowing each field's unit and range.
      provideCompletionItem: async (documento, posizione, contesto, token, avanti) => {
        const risultato = await avanti(documento, posizione, contesto, token);
        const voci = Array.isArray(risultato) ? risultato : risultato?.items ?? [];
        for (const voce of voci) {
          if (voce.kind === vscode.CompletionItemKind.Keyword) {
            voce.command = { title: '', command: 'editor.action.triggerParameterHints' };
          }
        }
        return risultato;
      },
    },
  };
  client = new LanguageClient('brunavia', 'Brunavia', server, opzioni);
  const diagnosticheCompila = vscode.languages.createDiagnosticCollection('brunavia-compila');
  const uscita = vscode.window.createOutputChannel('Brunavia: compila');
  const pannello = new PannelloDisegno(context, () => client);
  context.subscriptions.push(
    diagnosticheCompila,
    uscita,
    pannello,
    vscode.languages.registerFoldingRangeProvider(LINGUE.map((language) => ({ language })),
      { provideFoldingRanges: sezioni }),
    vscode.commands.registerCommand('brunavia.compila',
      () => compila(context, diagnosticheCompila, uscita)),
    vscode.commands.registerCommand('brunavia.decompila', () => decompila(context)),
    vscode.commands.registerCommand('brunavia.disegna', () => pannello.mostra()),
  );
  if (!fs.existsSync(eseguibile)) {
    void vscode.window.showErrorMessage(
      `Brunavia: non trovo ${eseguibile}; controllare l'impostazione brunavia.percorsoStrumento.`);
    return;
  }
  await client.start();
}

export async function deactivate(): Promise<void> {
  await client?.stop();
}

// One fold per section: from its header to the line before the next header.
function sezioni(doc: vscode.TextDocument): vscode.FoldingRange[] {
  const intestazioni: number[] = [];
  for (let i = 0; i < doc.lineCount; i++) {
    if (/^\s*\[[^\]]*\]/.test(doc.lineAt(i).text)) intestazioni.push(i);
  }
  return intestazioni.map((inizio, k) => {
    let fine = (k + 1 < intestazioni.length ? intestazioni[k + 1] : doc.lineCount) - 1;
    while (fine > inizio && doc.lineAt(fine).isEmptyOrWhitespace) fine--;
    return new vscode.FoldingRange(inizio, fine);
  }).filter((r) => r.end > r.start);
}

// The active description and the other of its pair, both saved, line description first.
async function coppiaAttiva(): Promise<[string, string] | undefined> {
  const doc = vscode.window.activeTextEditor?.document;
  const questo = doc?.uri.fsPath;
  const r = questo ? ruolo(questo) : undefined;
  if (!doc || !questo || !r) {
    void vscode.window.showErrorMessage(
      'Aprire una descrizione della linea (NOME_linea.txt) o del treno (NOME_N-.txt).');
    return undefined;
  }
  const cartella = path.dirname(questo);
  const altro = compagno(questo, fs.readdirSync(cartella));
  if (!altro) {
    void vscode.window.showErrorMessage(
      `Manca l'altra descrizione della coppia di ${path.basename(questo)} nella sua cartella.`);
    return undefined;
  }
  const percorsoAltro = path.join(cartella, altro);
  for (const d of vscode.workspace.textDocuments) {
    if (d.isDirty && (d.uri.fsPath === questo || d.uri.fsPath === percorsoAltro)) await d.save();
  }
  return r === 'linea' ? [questo, percorsoAltro] : [percorsoAltro, questo];
}

function esegui(programma: string, argomenti: string[]):
    Promise<{ codice: number; out: string; err: string }> {
  return new Promise((fatto) => {
    execFile(programma, argomenti, { encoding: 'utf8', maxBuffer: 64 << 20 }, (e, out, err) => {
      const codice = e ? (typeof e.code === 'number' ? e.code : -1) : 0;
      fatto({ codice, out, err: e && codice === -1 ? `${err}${e.message}` : err });
    });
  });
}

async function scegliCartella(titolo: string, vicino: string): Promise<string | undefined> {
  const scelta = await vscode.window.showOpenDialog({
    canSelectFolders: true, canSelectFiles: false, canSelectMany: false,
    title: titolo, openLabel: 'Scegli', defaultUri: vscode.Uri.file(vicino),
  });
  return scelta?.[0]?.fsPath;
}

async function compila(context: vscode.ExtensionContext,
                       diagnostiche: vscode.DiagnosticCollection,
                       uscita: vscode.OutputChannel): Promise<void> {
  const coppia = await coppiaAttiva();
  if (!coppia) return;
  const impostata = vscode.workspace.getConfiguration('brunavia').get<string>('cartellaCompilati');
  const cartella = impostata ||
    await scegliCartella('Cartella dei file compilati', path.dirname(coppia[0]));
  if (!cartella) return;
  const esito = await esegui(strumento(context), ['compile', coppia[0], coppia[1], '-o', cartella]);
  uscita.clear();
  uscita.append(esito.out + esito.err);
  diagnostiche.clear();
  const perFile = new Map<string, vscode.Diagnostic[]>();
  for (const m of messaggi(esito.err)) {
    const file = path.resolve(path.dirname(coppia[0]), m.file);
    const punto = new vscode.Position(m.riga - 1, Math.max(0, m.colonna - 1));
    const d = new vscode.Diagnostic(new vscode.Range(punto, punto), m.testo,
      m.avviso ? vscode.DiagnosticSeverity.Warning : vscode.DiagnosticSeverity.Error);
    d.source = 'brunavia compila';
    perFile.set(file, [...(perFile.get(file) ?? []), d]);
  }
  for (const [file, lista] of perFile) diagnostiche.set(vscode.Uri.file(file), lista);
  if (esito.codice === 0) {
    void vscode.window.showInformationMessage(`Compilato in ${cartella}.`);
  } else {
    uscita.show(true);
    void vscode.window.showErrorMessage(esito.codice === 2
      ? 'Compilato con errori: vedere il pannello Problemi.'
      : `Compilazione non riuscita: ${esito.err.split('\n')[0]}`);
    if (perFile.size > 0) void vscode.commands.executeCommand('workbench.actions.view.problems');
  }
}

async function decompila(context: vscode.ExtensionContext): Promise<void> {
  const vicino = vscode.workspace.workspaceFolders?.[0]?.uri.fsPath ?? process.cwd();
  const sorgente = await scegliCartella('Cartella dei file compilati da decompilare', vicino);
  if (!sorgente) return;
  const destinazione = await scegliCartella('Cartella in cui scrivere le descrizioni', sorgente);
  if (!destinazione) return;
  const esito = await esegui(strumento(context), ['decompile', sorgente, '-o', destinazione]);
  if (esito.codice !== 0) {
    void vscode.window.showErrorMessage(`Decompilazione non riuscita: ${esito.err.trim()}`);
    return;
  }
  const scritti = esito.out.split(/\r?\n/).filter((r) => r.endsWith('.txt') && fs.existsSync(r));
  for (const f of scritti) {
    await vscode.window.showTextDocument(vscode.Uri.file(f), { preview: false });
  }
  void vscode.window.showInformationMessage(`Descrizioni scritte in ${destinazione}.`);
}
