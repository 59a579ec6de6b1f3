#!/usr/bin/env bash
# The language server against npm's protocol client (tests/lsp/protocol_test.js, and its loop
# with a window and back in tests/lsp/editor_loop_test.js), installed into
# the build folder from tests/lsp/package-lock.json the first time.
set -u
server=$1
checker=$2
viewer=$3
examples=$4
build=$5
here=$(cd "$(dirname "$0")" && pwd)
command -v node > /dev/null || { echo "node is not installed: skipped"; exit 77; }
command -v npm > /dev/null || { echo "npm is not installed: skipped"; exit 77; }
client=$build/lsp-client
mkdir -p "$client"
if ! cmp -s "$here/lsp/package-lock.json" "$client/package-lock.json" ||
   [ ! -d "$client/node_modules/vscode-languageserver-protocol" ]; then
    cp "$here/lsp/package.json" "$here/lsp/package-lock.json" "$client/"
    (cd "$client" && timeout 300 npm ci --no-audit --no-fund --loglevel=error) ||
        { echo "FAIL: npm ci of the protocol client"; exit 1; }
fi
OMBRIX_LSP=$server OMBRIX_CHECK=$checker OMBRIX_VIEWER=$viewer OMBRIX_EXAMPLES=$examples \
    NODE_PATH=$client/node_modules node --test "$here/lsp/protocol_test.js" "$here/lsp/editor_loop_test.js"
