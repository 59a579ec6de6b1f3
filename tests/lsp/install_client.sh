# shellcheck shell=bash
# Sourced by the tests that drive the language server with npm's protocol client: installs the
# client into the build folder from tests/lsp/package-lock.json the first time, and sets
# client_modules; returns 77 (skipped) when node or npm is missing, 1 when the install fails.
install_protocol_client() {  # build folder
    local here client
    here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
    command -v node > /dev/null || { echo "node is not installed: skipped"; return 77; }
    command -v npm > /dev/null || { echo "npm is not installed: skipped"; return 77; }
    client=$1/lsp-client
    mkdir -p "$client"
    if ! cmp -s "$here/package-lock.json" "$client/package-lock.json" ||
       [ ! -d "$client/node_modules/vscode-languageserver-protocol" ]; then
        cp "$here/package.json" "$here/package-lock.json" "$client/"
        (cd "$client" && timeout 300 npm ci --no-audit --no-fund --loglevel=error) ||
            { echo "FAIL: npm ci of the protocol client"; return 1; }
    fi
    client_modules=$client/node_modules
}
