-- brunavia-tool's language server in Neovim (0.7 or later), for the two descriptions of a
-- scenario: `*_linea.txt` and `*_NNN-.txt`. Load it from init.lua:
--   dofile('/percorso/di/brunavia.lua')
-- The server is `brunavia-tool` on the PATH, or vim.g.brunavia_tool when set before loading.
--
-- Each description is opened with a BOM, as UTF-8 or else as Windows-1252, and saved as the
-- readers take it: Windows-1252 with CR LF. One server serves each folder.
-- Keys in a description: K hover, ga quick fixes, CTRL-X CTRL-O completion.

vim.opt.fileencodings = 'ucs-bom,utf-8,cp1252'

local M = {}
local clienti = {}
local in_attesa = {}  -- the completion items asked for when CTRL-X CTRL-O started, by buffer

-- Completion that keeps what the server offers for the word typed, filtered by each item's
-- filterText: a misspelt keyword (`stazoine`) keeps its correction (`stazione`), which
-- vim.lsp.omnifunc of Neovim 0.7 drops because it does not begin with the typed word.
function M.omnifunc(findstart, base)
  local buf = vim.api.nvim_get_current_buf()
  if findstart == 1 then
    local prima = vim.api.nvim_get_current_line():sub(1, vim.fn.col('.') - 1)
    local params = vim.lsp.util.make_position_params()
    local risposte = vim.lsp.buf_request_sync(buf, 'textDocument/completion', params, 2000)
    in_attesa[buf] = {}
    for _, r in pairs(risposte or {}) do
      for _, voce in ipairs((r.result or {}).items or {}) do
        table.insert(in_attesa[buf], voce)
      end
    end
    return vim.fn.match(prima, [[\S*$]])
  end
  local voci = {}
  for _, voce in ipairs(in_attesa[buf] or {}) do
    local filtro = voce.filterText or voce.label
    if vim.startswith(filtro, base) then
      local parola = voce.textEdit and voce.textEdit.newText or voce.insertText or voce.label
      table.insert(voci, { word = parola, abbr = voce.label, menu = voce.detail,
                           info = voce.documentation and voce.documentation.value or nil,
                           sort = voce.sortText or voce.label })
    end
  end
  table.sort(voci, function(a, b) return a.sort < b.sort end)
  in_attesa[buf] = nil
  return voci
end

vim.api.nvim_create_autocmd({ 'BufReadPost', 'BufNewFile' }, {
  pattern = { '*_linea.txt', '*-.txt', '*_LINEA.TXT', '*-.TXT' },
  callback = function(ev)
    local cartella = vim.fn.fnamemodify(vim.api.nvim_buf_get_name(ev.buf), ':p:h')
    clienti[cartella] = clienti[cartella] or vim.lsp.start_client({
      name = 'brunavia', cmd = { vim.g.brunavia_tool or 'brunavia-tool', 'lsp' },
      root_dir = cartella,
    })
    vim.lsp.buf_attach_client(ev.buf, clienti[cartella])
    vim.bo[ev.buf].fileencoding = 'cp1252'  -- saved as the readers take it
    vim.bo[ev.buf].fileformat = 'dos'
    vim.bo[ev.buf].omnifunc = 'v:lua.brunavia_omnifunc'
    vim.keymap.set('n', 'K', vim.lsp.buf.hover, { buffer = ev.buf })
    vim.keymap.set('n', 'ga', vim.lsp.buf.code_action, { buffer = ev.buf })
  end,
})

_G.brunavia_omnifunc = M.omnifunc
return M
