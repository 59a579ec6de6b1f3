-- Neovim's own language client against ombrix-lsp, headless. Run as
--   nvim --headless -u NONE -c "luafile neovim_test.lua" -- SERVER LIBRARY DRAWING OUT
-- and writes what the editor got, as JSON, to OUT: the diagnostics it shows for DRAWING, where a
-- definition request on its first placement lands, and the hover text there.
local server, library, drawing, out = unpack(vim.fn.argv())

local function finish(result)
  local file = io.open(out, 'w')
  file:write(vim.fn.json_encode(result))
  file:close()
  vim.cmd('qall!')
end

local ok, problem = pcall(function()
  vim.cmd('edit ' .. vim.fn.fnameescape(drawing))
  local buffer = vim.api.nvim_get_current_buf()
  local client = vim.lsp.start_client({
    name = 'ombrix',
    cmd = { server, '--library', library },
    root_dir = vim.fn.fnamemodify(drawing, ':h'),
  })
  assert(client, 'the client did not start')
  vim.lsp.buf_attach_client(buffer, client)
  assert(vim.wait(20000, function() return #vim.diagnostic.get(buffer) > 0 end, 20),
         'no diagnostics came')
  local shown = {}
  for _, d in ipairs(vim.diagnostic.get(buffer)) do
    table.insert(shown, { line = d.lnum + 1, column = d.col + 1, severity = d.severity,
                          name = d.code, message = d.message, source = d.source })
  end
  table.sort(shown, function(a, b)
    if a.line ~= b.line then return a.line < b.line end
    return a.column < b.column
  end)
  -- The first placement's line, the cursor on its last field.
  local placement
  for number, line in ipairs(vim.api.nvim_buf_get_lines(buffer, 0, -1, false)) do
    if line:sub(1, 3) == 'MC ' then placement = number - 1; break end
  end
  local line_text = vim.api.nvim_buf_get_lines(buffer, placement, placement + 1, false)[1]
  local params = { textDocument = vim.lsp.util.make_text_document_params(buffer),
                   position = { line = placement, character = #line_text - 1 } }
  local definition = vim.lsp.buf_request_sync(buffer, 'textDocument/definition', params, 20000)
  local hover = vim.lsp.buf_request_sync(buffer, 'textDocument/hover', params, 20000)
  local target = definition[client].result
  if vim.tbl_islist(target) then target = target[1] end
  vim.lsp.util.jump_to_location(target, 'utf-16')
  finish({
    diagnostics = shown,
    definition = { file = vim.api.nvim_buf_get_name(0), line = vim.fn.line('.'),
                   text = vim.fn.getline('.') },
    hover = hover[client].result.contents.value,
  })
end)
if not ok then
  finish({ error = tostring(problem) })
end
