// "Disegna la linea": a panel beside the text that shows the page the server draws from the
// editor's unsaved texts (request brunavia/disegno), redrawn shortly after each change. A
// click on a drawn element puts the cursor on the row that placed it; hovering shows the row.
import * as path from 'node:path';
import * as vscode from 'vscode';
import type { LanguageClient } from 'vscode-languageclient/node';
import { ruolo } from './coppia';

export const RICHIESTA = 'brunavia/disegno';
const ATTESA_MS = 120;  // the pause after a keystroke before asking for a new drawing
const METODO_SCONOSCIUTO = -32601;

export interface Elemento {
  id: string; tipo: string; uri: string; riga: number; cella: number; descrizione: string;
}
export interface Disegno {
  svg: string | null;
  elementi: Elemento[];
  errore: { uri: string; riga: number; messaggio: string } | null;
}

export class PannelloDisegno implements vscode.Disposable {
  private pannello: vscode.WebviewPanel | undefined;
  private documento: vscode.Uri | undefined;  // either description of the pair drawn
  private elementi = new Map<string, Elemento>();
  private timer: NodeJS.Timeout | undefined;
  private versione = 0;
  private readonly abbonamenti: vscode.Disposable[] = [];

  constructor(private readonly context: vscode.ExtensionContext,
              private readonly client: () => LanguageClient | undefined) {
    this.abbonamenti.push(
      vscode.workspace.onDidChangeTextDocument((e) => {
        if (this.pannello && this.stessaCoppia(e.document.uri)) this.programma();
      }),
      vscode.window.onDidChangeActiveTextEditor((e) => {
        if (this.pannello && e && ruolo(e.document.uri.fsPath) &&
            !this.stessaCoppia(e.document.uri)) {
          this.documento = e.document.uri;
          this.programma();
        }
      }),
    );
  }

  dispose(): void {
    clearTimeout(this.timer);
    this.pannello?.dispose();
    for (const a of this.abbonamenti) a.dispose();
  }

  mostra(): void {
    const editor = vscode.window.activeTextEditor;
    if (editor && ruolo(editor.document.uri.fsPath)) this.documento = editor.document.uri;
    if (!this.documento) {
      void vscode.window.showErrorMessage(
        'Aprire una descrizione della linea o del treno per disegnarne la linea.');
      return;
    }
    if (!this.pannello) {
      this.pannello = vscode.window.createWebviewPanel('brunavia.disegno', 'Disegno della linea',
        { viewColumn: vscode.ViewColumn.Beside, preserveFocus: true },
        { enableScripts: true, retainContextWhenHidden: true, localResourceRoots: [] });
      this.pannello.iconPath = vscode.Uri.joinPath(this.context.extensionUri, 'images', 'icona.png');
      this.pannello.webview.html = pagina(this.pannello.webview);
      this.pannello.webview.onDidReceiveMessage((m) => this.messaggio(m));
      this.pannello.onDidDispose(() => { this.pannello = undefined; });
    } else {
      this.pannello.reveal(undefined, true);
    }
    this.programma();
  }

  // The same scenario's files in the same folder count as one pair.
  private stessaCoppia(uri: vscode.Uri): boolean {
    if (!this.documento || !ruolo(uri.fsPath)) return false;
    const scenario = (p: string) => path.basename(p).replace(/_(linea|[0-9]+-)\.txt$/i, '')
      .toLowerCase();
    return path.dirname(uri.fsPath) === path.dirname(this.documento.fsPath) &&
      scenario(uri.fsPath) === scenario(this.documento.fsPath);
  }

  private programma(): void {
    clearTimeout(this.timer);
    this.timer = setTimeout(() => void this.disegna(), ATTESA_MS);
  }

  private async disegna(): Promise<void> {
    const client = this.client();
    if (!this.pannello || !this.documento) return;
    if (!client?.isRunning()) {
      this.invia({ tipo: 'avviso', testo: 'Il server di Brunavia non è in esecuzione.' });
      return;
    }
    try {
      const d = await client.sendRequest<Disegno>(RICHIESTA,
        { textDocument: { uri: this.documento.toString() } });
      this.elementi = new Map(d.elementi.map((e) => [e.id, e]));
      this.versione++;
      // What hovering shows: the file and row that placed the element, then the server's text.
      const elementi = Object.fromEntries(d.elementi.map((e) => [e.id, {
        tipo: e.tipo,
        testo: `${path.basename(vscode.Uri.parse(e.uri).fsPath)}, riga ${e.riga + 1}: ` +
          e.descrizione,
      }]));
      this.invia({ tipo: 'disegno', svg: d.svg, elementi, versione: this.versione,
        errore: d.errore ? testoErrore(d.errore) : null });
    } catch (e) {
      const codice = (e as { code?: number }).code;
      this.invia({ tipo: 'avviso', testo: codice === METODO_SCONOSCIUTO
        ? `Questo brunavia-tool non sa disegnare (manca la richiesta ${RICHIESTA}): ` +
          'aggiornarlo, o scegliere un altro eseguibile in brunavia.percorsoStrumento.'
        : `Disegno non riuscito: ${(e as Error).message}` });
    }
  }

  private invia(m: object): void {
    void this.pannello?.webview.postMessage(m);
  }

  private async messaggio(m: { tipo: string; id?: string }): Promise<void> {
    const e = m.tipo === 'vai' && m.id ? this.elementi.get(m.id) : undefined;
    if (!e) return;
    const uri = vscode.Uri.parse(e.uri);
    const visibile = vscode.window.visibleTextEditors
      .find((t) => t.document.uri.toString() === uri.toString());
    const altroEditor = vscode.window.visibleTextEditors.find((t) => ruolo(t.document.uri.fsPath));
    const punto = new vscode.Position(e.riga, 0);
    await vscode.window.showTextDocument(uri, {
      viewColumn: visibile?.viewColumn ?? altroEditor?.viewColumn ?? vscode.ViewColumn.One,
      selection: new vscode.Range(punto, punto),
      preserveFocus: false,
    });
    vscode.window.activeTextEditor?.revealRange(new vscode.Range(punto, punto),
      vscode.TextEditorRevealType.InCenterIfOutsideViewport);
  }
}

function testoErrore(e: { uri: string; riga: number; messaggio: string }): string {
  const file = path.basename(vscode.Uri.parse(e.uri).fsPath);
  return `${file}, riga ${e.riga + 1}: ${e.messaggio}`;
}

function pagina(webview: vscode.Webview): string {
  const nonce = Array.from({ length: 24 }, () => Math.floor(Math.random() * 36).toString(36))
    .join('');
  return `<!DOCTYPE html>
<html lang="it"><head><meta charset="UTF-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; img-src data:; style-src ${webview.cspSource} 'unsafe-inline'; script-src 'nonce-${nonce}';">
<style>
  body { margin: 0; padding: 0; background: #fff; color: #222; font-family: sans-serif; }
  #banner { display: none; position: sticky; top: 0; z-index: 2; padding: 6px 10px;
    background: #b3261e; color: #fff; font-size: 13px; }
  #banner.visibile { display: block; }
  #avviso { padding: 16px; color: var(--vscode-foreground); }
  #disegno svg { display: block; width: 100%; height: auto; }
  [data-elemento] { cursor: pointer; }
  [data-elemento]:hover { filter: drop-shadow(0 0 2px #1565c0); }
  #suggerimento { position: fixed; display: none; z-index: 3; max-width: 60%; padding: 4px 8px;
    background: #fffde7; border: 1px solid #999; font-size: 12px; pointer-events: none; }
</style></head>
<body data-versione="0">
<div id="banner" role="alert"></div>
<div id="avviso">Disegno in corso…</div>
<div id="disegno"></div>
<div id="suggerimento"></div>
<script nonce="${nonce}">
  const vscode = acquireVsCodeApi();
  const banner = document.getElementById('banner');
  const avviso = document.getElementById('avviso');
  const disegno = document.getElementById('disegno');
  const suggerimento = document.getElementById('suggerimento');
  window.elementi = {};
  const elemento = (t) => t instanceof Element ? t.closest('[data-elemento]') : null;
  window.addEventListener('message', (ev) => {
    const m = ev.data;
    if (m.tipo === 'avviso') {
      avviso.textContent = m.testo;
      avviso.style.display = 'block';
      return;
    }
    window.elementi = m.elementi;
    banner.textContent = m.errore
      ? 'Errore: ' + m.errore + ' (si vede l\\'ultimo disegno senza errori)' : '';
    banner.classList.toggle('visibile', !!m.errore);
    if (m.svg) {
      disegno.innerHTML = m.svg;
      avviso.style.display = 'none';
    } else {
      disegno.innerHTML = '';
      avviso.textContent = 'La coppia di descrizioni non è ancora mai stata compilata senza errori.';
      avviso.style.display = 'block';
    }
    document.body.dataset.versione = String(m.versione);
  });
  disegno.addEventListener('click', (ev) => {
    const e = elemento(ev.target);
    if (e) vscode.postMessage({ tipo: 'vai', id: e.getAttribute('data-elemento') });
  });
  disegno.addEventListener('mousemove', (ev) => {
    const e = elemento(ev.target);
    const testo = e ? window.elementi[e.getAttribute('data-elemento')]?.testo : undefined;
    suggerimento.style.display = testo ? 'block' : 'none';
    if (!testo) return;
    suggerimento.textContent = testo;
    suggerimento.style.left = Math.min(ev.clientX + 12, window.innerWidth - 320) + 'px';
    suggerimento.style.top = (ev.clientY + 14) + 'px';
  });
  disegno.addEventListener('mouseleave', () => { suggerimento.style.display = 'none'; });
</script></body></html>`;
}
