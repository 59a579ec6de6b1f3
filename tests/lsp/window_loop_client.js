// An editor's side of the loop with the real window, for tests/xvfb_editor_loop_test.sh: npm's
// protocol client talks to ombrix-lsp, takes its orders from standard input one line at a time
// (open, change, close, quit) and writes what the server asked of it to standard output.
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const readline = require('node:readline');
const {
    createProtocolConnection, StreamMessageReader, StreamMessageWriter,
} = require('vscode-languageserver-protocol/node');

const [server, library, file, added] = process.argv.slice(2);
const uri = 'file://' + file.split('/').map(encodeURIComponent).join('/');
const child = spawn(server, ['--library', library]);
child.stderr.on('data', (bytes) => process.stderr.write(bytes));
const connection = createProtocolConnection(new StreamMessageReader(child.stdout),
                                            new StreamMessageWriter(child.stdin));
connection.onRequest('window/showDocument', (params) => {
    console.log(`shown ${params.uri} ${params.selection.start.line} ` +
                `${params.selection.start.character} ${params.takeFocus}`);
    return { success: true };
});
connection.onNotification('textDocument/publishDiagnostics',
                          (params) => console.log(`diagnostics ${params.version}`));
connection.listen();

let version = 0;
const orders = {
    open: () => connection.sendNotification('textDocument/didOpen', {
        textDocument: { uri, languageId: 'ombrix', version: ++version,
                        text: fs.readFileSync(file, 'utf8') } }),
    change: () => connection.sendNotification('textDocument/didChange', {
        textDocument: { uri, version: ++version },
        contentChanges: [{ text: fs.readFileSync(file, 'utf8') + added }] }),
    close: () => connection.sendNotification('textDocument/didClose', { textDocument: { uri } }),
    quit: async () => {
        await connection.sendRequest('shutdown');
        connection.sendNotification('exit');
    },
};

(async () => {
    await connection.sendRequest('initialize', {
        processId: null, rootUri: null,
        capabilities: { window: { showDocument: { support: true } } } });
    connection.sendNotification('initialized', {});
    console.log('ready');
    for await (const line of readline.createInterface({ input: process.stdin })) {
        await orders[line.trim()]();
        console.log(`done ${line.trim()}`);
    }
})();
