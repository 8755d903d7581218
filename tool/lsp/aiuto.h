#pragma once

#include <string_view>

namespace brunavia::strumento {

// What `brunavia-tool lsp --help` prints.
inline constexpr std::string_view kAiutoLsp =
    "uso: brunavia-tool lsp [--stdio]\n"
    "\n"
    "Server del protocollo LSP (3.17, JSON-RPC 2.0 su ingresso e uscita standard) per gli\n"
    "editor: diagnostica di check mentre si scrive, il significato di ogni campo al passaggio\n"
    "del mouse, i nomi dei campi nella riga, il completamento delle parole chiave, lo schema\n"
    "del file e le correzioni rapide. Le descrizioni NOME_linea.txt e NOME_N-.txt della stessa\n"
    "cartella sono verificate insieme. Lo avvia l'editor (vedere \"Nell'editor\" nella guida,\n"
    "docs/guida.md); --stdio è accettato e non cambia nulla.\n";

}  // namespace brunavia::strumento
