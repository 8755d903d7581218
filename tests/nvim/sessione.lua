-- Neovim as a client of `brunavia-tool lsp`, headless, with the set-up the authors load
-- (editors/nvim/brunavia.lua): opens the file given on the command line, waits for its
-- diagnostics, asks for a hover and a completion at the places named by the environment,
-- completes a misspelt keyword with CTRL-X CTRL-O's function, writes an accented name and
-- saves the file, and writes what it got, as JSON, to $BRUNAVIA_NVIM_USCITA.
--   BRUNAVIA_TOOL: the tool's executable; BRUNAVIA_NVIM_PLUGIN: the set-up
--   BRUNAVIA_HOVER, BRUNAVIA_COMPLETAMENTO: "line,character" (from 0)
vim.g.brunavia_tool = os.getenv('BRUNAVIA_TOOL')
dofile(os.getenv('BRUNAVIA_NVIM_PLUGIN'))
local uscita = os.getenv('BRUNAVIA_NVIM_USCITA')
local risultati = { diagnostiche = {}, hover = vim.NIL, completamento = {}, omni = {} }

local function scrivi_e_esci()
  local f = io.open(uscita, 'w')
  f:write(vim.fn.json_encode(risultati))
  f:close()
  vim.cmd('qall!')
end

local function punto(nome)
  local r, c = string.match(os.getenv(nome), '(%d+),(%d+)')
  return { line = tonumber(r), character = tonumber(c) }
end

-- CTRL-X CTRL-O on a new last line that reads `parola`, as Neovim calls the function.
local function completa_ultima_riga(buf, parola)
  local n = vim.api.nvim_buf_line_count(buf)
  vim.api.nvim_buf_set_lines(buf, n, n, false, { parola })
  vim.wait(1000, function() return false end, 50)  -- the change reaches the server
  vim.opt.virtualedit = 'onemore'  -- the cursor after the word, as in Insert mode
  vim.api.nvim_win_set_cursor(0, { n + 1, #parola })
  local omni = vim.bo[buf].omnifunc:gsub('^v:lua%.', '')
  local inizio = _G[omni](1, '')
  local base = parola:sub(inizio + 1)
  return _G[omni](0, base)
end

local function prova()
  local buf = vim.api.nvim_get_current_buf()
  vim.wait(10000, function() return #vim.diagnostic.get(buf) > 0 end, 50)
  for _, d in ipairs(vim.diagnostic.get(buf)) do
    table.insert(risultati.diagnostiche,
      { riga = d.lnum, colonna = d.col, codice = d.code, messaggio = d.message })
  end
  local uri = vim.uri_from_bufnr(buf)
  local h = vim.lsp.buf_request_sync(buf, 'textDocument/hover',
    { textDocument = { uri = uri }, position = punto('BRUNAVIA_HOVER') }, 10000)
  for _, r in pairs(h or {}) do
    if r.result then risultati.hover = r.result.contents.value end
  end
  local c = vim.lsp.buf_request_sync(buf, 'textDocument/completion',
    { textDocument = { uri = uri }, position = punto('BRUNAVIA_COMPLETAMENTO') }, 10000)
  for _, r in pairs(c or {}) do
    for _, voce in ipairs((r.result or {}).items or {}) do
      table.insert(risultati.completamento, voce.label)
    end
  end
  for _, voce in ipairs(completa_ultima_riga(buf, 'stazoine')) do
    table.insert(risultati.omni, voce.word)
  end
  local n = vim.api.nvim_buf_line_count(buf)
  vim.api.nvim_buf_set_lines(buf, n - 1, n, false, { 'stazione, 100, CITTÀ' })
  vim.cmd('write')
  for _, cliente in pairs(vim.lsp.get_active_clients()) do cliente.stop() end
  scrivi_e_esci()
end

vim.api.nvim_create_autocmd('VimEnter', { callback = function() vim.schedule(prova) end })
