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
# shellcheck source=tests/lsp/install_client.sh
. "$here/lsp/install_client.sh"
install_protocol_client "$build" || exit $?
OMBRIX_LSP=$server OMBRIX_CHECK=$checker OMBRIX_VIEWER=$viewer OMBRIX_EXAMPLES=$examples \
    NODE_PATH=$client_modules node --test "$here/lsp/protocol_test.js" "$here/lsp/editor_loop_test.js"
