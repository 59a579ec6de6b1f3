// The language server driven by a protocol client nobody here wrote: npm's vscode-jsonrpc and
// vscode-languageserver-protocol, over the server's standard input and output.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {
    createProtocolConnection, StreamMessageReader, StreamMessageWriter, ResponseError,
} = require('vscode-languageserver-protocol/node');

const server = process.env.OMBRIX_LSP;
const checker = process.env.OMBRIX_CHECK;
const viewer = process.env.OMBRIX_VIEWER;
const library = path.join(process.env.OMBRIX_EXAMPLES, 'standard.mcr');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'ombrix-lsp-'));
const uriOf = (file) => 'file://' + file.split('/').map(encodeURIComponent).join('/');

// A server with its own empty working folder, so that a file it wrote would show.
function start(env = {}, raw = false) {
    const cwd = fs.mkdtempSync(path.join(work, 'cwd-'));
    const child = spawn(server, ['--library', library], { cwd, env: { ...process.env, ...env } });
    let stderr = '';
    child.stderr.on('data', (d) => { stderr += d; });
    const exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
    if (raw) {
        return { child, exited, cwd, stderr: () => stderr };
    }
    const connection = createProtocolConnection(new StreamMessageReader(child.stdout),
                                                new StreamMessageWriter(child.stdin));
    const published = new Map();
    const waiting = [];
    connection.onNotification('textDocument/publishDiagnostics', (p) => {
        published.set(p.uri, p);
        for (const w of waiting.splice(0)) w();
    });
    connection.listen();
    return {
        child, connection, exited, cwd, stderr: () => stderr,
        // The next diagnostics of the URI for which ready(p) holds.
        async diagnostics(uri, ready = () => true) {
            for (;;) {
                const p = published.get(uri);
                if (p && ready(p)) return p;
                await new Promise((resolve) => waiting.push(resolve));
            }
        },
    };
}

async function initialized(capabilities = {}, env = {}) {
    const s = start(env);
    await s.connection.sendRequest('initialize', { processId: null, rootUri: null, capabilities });
    s.connection.sendNotification('initialized', {});
    return s;
}

function open(s, file, text, version = 1) {
    s.connection.sendNotification('textDocument/didOpen', {
        textDocument: { uri: uriOf(file), languageId: 'ombrix', version, text } });
    return uriOf(file);
}

async function stop(s) {
    await s.connection.sendRequest('shutdown');
    s.connection.sendNotification('exit');
    assert.equal(await s.exited, 0);
    assert.deepEqual(fs.readdirSync(s.cwd), [], 'the server writes no file');
}

async function failure(promise) {
    try {
        await promise;
    } catch (error) {
        assert.ok(error instanceof ResponseError);
        return error;
    }
    assert.fail('the request was answered without an error');
}

// What ombrix-check says of the file, as the server's diagnostics say it.
function checked(args) {
    const run = spawnSync(checker, ['--library', library, '--format', 'json', ...args]);
    return run.stdout.toString().split('\n').filter(Boolean).map((l) => JSON.parse(l));
}

const kFaults = 'LI 0 abc 10\nXX 1 2\nMC 10 10 5 0 42\nTE 4000000000 5 é 😀\n' +
                'LI é x 1 2\n[first]\n[second]\n';

test('diagnostics are the checker\'s findings of the unsaved text, on open and on change', async () => {
    const file = path.join(work, 'faults.obx');
    fs.writeFileSync(file, 'LI 0 0 10 10\n');  // the file on disk is faultless: the buffer counts
    const s = await initialized();
    const uri = open(s, file, kFaults);
    const first = await s.diagnostics(uri);
    const scratch = path.join(work, 'faults-as-saved.obx');
    fs.writeFileSync(scratch, kFaults);
    const expected = checked([scratch]);
    assert.equal(first.diagnostics.length, expected.length);
    const lines = kFaults.split('\n');
    first.diagnostics.forEach((d, i) => {
        const f = expected[i];
        const before = Buffer.from(lines[f.line - 1]).subarray(0, f.column - 1).toString();
        assert.deepEqual([d.range.start.line, d.range.start.character, d.severity, d.code, d.message],
                         [f.line - 1, before.length, f.severity === 'note' ? 3 : 2, f.name, f.message]);
        assert.equal(d.source, 'ombrix-check');
    });
    s.connection.sendNotification('textDocument/didChange', {
        textDocument: { uri, version: 2 }, contentChanges: [{ text: 'LI 0 0 10 10\n' }] });
    const second = await s.diagnostics(uri, (p) => p.version === 2);
    assert.deepEqual(second.diagnostics, []);
    s.connection.sendNotification('textDocument/didClose', { textDocument: { uri } });
    await stop(s);
});

test('a library buffer gets the library\'s own findings', async () => {
    const text = '[1] Good\nLI 0 0 1 1\n[x] Bad number\nLI 0 0 1 1\n[1] Again\nQQ 1 2\n';
    const scratch = path.join(work, 'broken.mcr');
    fs.writeFileSync(scratch, text);
    const s = await initialized();
    const uri = open(s, path.join(work, 'edited.mcr'), text);
    const got = (await s.diagnostics(uri)).diagnostics;
    const expected = spawnSync(checker, ['--library', scratch, '--format', 'json']).stdout
        .toString().split('\n').filter(Boolean).map((l) => JSON.parse(l));
    assert.ok(expected.length > 0);
    assert.deepEqual(got.map((d) => [d.range.start.line + 1, d.code, d.message]),
                     expected.map((f) => [f.line, f.name, f.message]));
    await stop(s);
});

test('completion: commands with their fields, as snippets only where the client takes them', async () => {
    for (const snippets of [true, false]) {
        const s = await initialized(
            { textDocument: { completion: { completionItem: { snippetSupport: snippets } } } });
        const uri = open(s, path.join(work, 'complete.obx'), 'L\nMC 148 30 1 0 \nMC 1 2 3 4 1\n');
        const items = await s.connection.sendRequest('textDocument/completion',
            { textDocument: { uri }, position: { line: 0, character: 1 } });
        assert.deepEqual(items.map((i) => i.label),
                         ['LI', 'RV', 'RP', 'EV', 'EP', 'BE', 'PV', 'PP', 'TE', 'TY', 'SA', 'MC']);
        const line = items.find((i) => i.label === 'LI');
        assert.equal(line.detail, 'LI x1 y1 x2 y2');
        assert.deepEqual(line.textEdit, {
            range: { start: { line: 0, character: 0 }, end: { line: 0, character: 1 } },
            newText: snippets ? 'LI ${1:x1} ${2:y1} ${3:x2} ${4:y2}' : 'LI ' });
        assert.equal(line.insertTextFormat, snippets ? 2 : 1);
        // The macro field, empty after the mirror and half typed: every block of the library.
        const headers = fs.readFileSync(library, 'latin1').split('\n')
            .filter((l) => /^\[\d+\]/.test(l)).map((l) => l.trim());
        for (const [line_, character, from] of [[1, 14, 14], [2, 12, 11]]) {
            const macros = await s.connection.sendRequest('textDocument/completion',
                { textDocument: { uri }, position: { line: line_, character } });
            assert.deepEqual(macros.map((i) => i.detail), headers);
            assert.deepEqual(macros.map((i) => i.label), headers.map((h) => h.match(/\d+/)[0]));
            assert.equal(macros[0].textEdit.range.start.character, from);
        }
        // Not in a coordinate.
        const none = await s.connection.sendRequest('textDocument/completion',
            { textDocument: { uri }, position: { line: 2, character: 5 } });
        assert.deepEqual(none, []);
        await stop(s);
    }
});

test('symbols, references and definition between drawings and the library', async () => {
    const s = await initialized();
    const a = open(s, path.join(work, 'a.obx'), '[old]\nMC 10 10 0 0 6\nLI 0 0 1 1\n[Amplifier]\nMC 1 1 1 2 8\n');
    const b = open(s, path.join(work, 'b.obx'), 'LI 0 0 1 1\n\nMC 5 5 0 0 6\n');
    const lib = open(s, library, fs.readFileSync(library, 'utf8'));
    await s.diagnostics(lib);
    const symbols = await s.connection.sendRequest('textDocument/documentSymbol', { textDocument: { uri: a } });
    assert.deepEqual(symbols.map((x) => [x.name, x.range.start.line]),
                     [['[old]', 0], ['MC 6 [6] NPN transistor', 1], ['[Amplifier]', 3],
                      ['MC 8 [8] Ground', 4]]);
    const blocks = await s.connection.sendRequest('textDocument/documentSymbol', { textDocument: { uri: lib } });
    assert.equal(blocks.length, 19);
    assert.deepEqual([blocks[5].name, blocks[5].selectionRange.start.line], ['[6] NPN transistor', 40]);
    const refs = await s.connection.sendRequest('textDocument/references', {
        textDocument: { uri: lib }, position: { line: 43, character: 0 },
        context: { includeDeclaration: true } });
    assert.deepEqual(refs.map((r) => [r.uri, r.range.start.line]).sort(),
                     [[a, 1], [b, 2], [uriOf(library), 40]].sort());
    const definition = await s.connection.sendRequest('textDocument/definition',
        { textDocument: { uri: b }, position: { line: 2, character: 3 } });
    assert.deepEqual([definition.uri, definition.range.start.line], [uriOf(library), 40]);
    const hover = await s.connection.sendRequest('textDocument/hover',
        { textDocument: { uri: a }, position: { line: 4, character: 0 } });
    assert.match(hover.contents.value, /^macro 8 "\[8\] Ground", .*standard\.mcr:61\nplaced at \(1, 1\), turned a quarter \(orientation 1\), mirrored top to bottom \(mirror 2\)$/);
    // What a line draws, in words, as the window shows it, and what a limit cut.
    const words = open(s, path.join(work, 'words.obx'),
        `TE 10 10 h\u00e9llo \u{1F600}\nPP 0 0 1 1 2 2 9 9\n; note\nTE 0 0 ${'x'.repeat(300)}\nMC 1 1 7 5 6\n`);
    const said = [];
    for (let line = 0; line < 5; ++line) {
        const h = await s.connection.sendRequest('textDocument/hover',
            { textDocument: { uri: words }, position: { line, character: 0 } });
        said.push(h.contents.value);
    }
    assert.deepEqual(said.map((w) => w.replace(/\/\S*standard\.mcr/, 'LIB')), [
        'the text "h\u00e9llo \u{1F600}" at (10, 10)',
        'a filled triangle through (0, 0), (1, 1) and (2, 2)',
        'a comment: it draws nothing but takes one of the 1000 places for primitives',
        `the text "${'x'.repeat(255)}" at (0, 0)\nthe text is 300 bytes long: the viewer keeps its first 255 bytes`,
        'macro 6 "[6] NPN transistor", LIB:41\nplaced at (1, 1), orientation 7 (no quarter turn: ' +
            'drawn unturned), mirror 5 (none of 0, 1 and 2: not mirrored)']);
    await stop(s);
});

test('"Show in the viewer" reaches the open window, and says when none is open', async () => {
    const runtime = fs.mkdtempSync(path.join(work, 'runtime-'));
    fs.chmodSync(runtime, 0o700);
    const file = path.join(work, 'shown.obx');
    fs.writeFileSync(file, 'LI 0 0 10 10\nLI 0 0 20 20\n');
    const s = await initialized({ textDocument: { codeAction: { codeActionLiteralSupport: {} } } },
                                { XDG_RUNTIME_DIR: runtime });
    const uri = open(s, file, fs.readFileSync(file, 'utf8'));
    const actions = await s.connection.sendRequest('textDocument/codeAction', {
        textDocument: { uri }, range: { start: { line: 1, character: 0 }, end: { line: 1, character: 0 } },
        context: { diagnostics: [] } });
    assert.deepEqual(actions.map((x) => x.title), ['Show in the viewer']);
    const command = actions[0].command;
    assert.deepEqual(command.arguments, [uri, 1]);
    const none = await failure(s.connection.sendRequest('workspace/executeCommand', command));
    assert.equal(none.code, -32803);
    assert.match(none.message, /^no window shows .*shown\.obx: open it with 'ombrix .*shown\.obx:2'$/);
    if (viewer) {
        const window = spawn(viewer, [file], {
            env: { ...process.env, XDG_RUNTIME_DIR: runtime, QT_QPA_PLATFORM: 'offscreen' } });
        try {
            let answer;
            for (let tries = 0; tries < 600 && answer === undefined; ++tries) {
                answer = await s.connection.sendRequest('workspace/executeCommand', command)
                    .catch(() => new Promise((resolve) => setTimeout(resolve, 100)));
            }
            assert.match(answer, /shown\.obx:2 is shown in the open window$/);
        } finally {
            window.kill();
        }
    }
    await stop(s);
});

const framed = (body) => Buffer.concat([Buffer.from(`Content-Length: ${body.length}\r\n\r\n`), body]);

// Raw bytes on the server's input, answers read by the library's reader.
function rawServer(env) {
    const s = start(env, true);
    const answers = [];
    const waiting = [];
    const reader = new StreamMessageReader(s.child.stdout);
    reader.listen((m) => { answers.push(m); for (const w of waiting.splice(0)) w(); });
    return {
        ...s,
        send(bytes) { s.child.stdin.write(bytes); },
        json(message) {
            const body = Buffer.from(JSON.stringify({ jsonrpc: '2.0', ...message }));
            s.child.stdin.write(`Content-Length: ${body.length}\r\n\r\n`);
            s.child.stdin.write(body);
        },
        async next(match = () => true) {
            for (;;) {
                const at = answers.findIndex(match);
                if (at >= 0) return answers.splice(at, 1)[0];
                await new Promise((resolve) => waiting.push(resolve));
            }
        },
    };
}

test('bad input is answered with an error and the server goes on', async () => {
    const s = rawServer();
    s.json({ id: 1, method: 'textDocument/hover', params: {} });
    assert.equal((await s.next((m) => m.id === 1)).error.code, -32002);
    s.json({ id: 2, method: 'initialize', params: { capabilities: {} } });
    assert.ok((await s.next((m) => m.id === 2)).result.capabilities.hoverProvider);
    s.json({ method: 'initialized', params: {} });
    const cases = [
        ['a body that is no JSON', 'Content-Length: 9\r\n\r\n{"id": 3,', -32700],
        ['no Content-Length', 'Content-Type: x\r\n\r\n', -32600],
        // Its body runs on into the next message's header, where the server finds its feet.
        ['no Content-Length, with a body', 'X-Foo: 3\r\n\r\n{}', -32600],
        ['an array', 'Content-Length: 2\r\n\r\n[]', -32600],
        ['invalid UTF-8 in a buffer', framed(Buffer.concat([
            Buffer.from('{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":' +
                        '{"uri":"file:///tmp/u.obx","version":1,"text":"TE 1 1 '),
            Buffer.from([0xff, 0xfe, 0x22, 0x7d, 0x7d, 0x7d])])), -32700],
    ];
    for (const [what, bytes, code] of cases) {
        s.send(bytes);
        const answer = await s.next((m) => m.id === null);
        assert.equal(answer.error.code, code, what);
    }
    s.json({ id: 4, method: 'no/such', params: {} });
    assert.equal((await s.next((m) => m.id === 4)).error.code, -32601);
    // Positions and names a request cannot be answered for.
    const file = path.join(work, 'p.obx');
    s.json({ method: 'textDocument/didOpen', params: { textDocument: {
        uri: uriOf(file), languageId: 'ombrix', version: 1, text: 'TE 0 0 a😀b\nLI 0 0 1 1' } } });
    const positions = [
        ['untitled:x', 0, 0, -32602],
        ['https://example.invalid/p.obx', 0, 0, -32602],
        [uriOf(file), 5, 0, -32602],       // past the last line
        [uriOf(file), 0, 9, -32602],       // between the two halves of the emoji
        [uriOf(file), 0, 8, null],         // before it
        [uriOf(file), 1, 999, null],       // past the line's end: its end
    ];
    let id = 10;
    for (const [uri, line, character, code] of positions) {
        s.json({ id: ++id, method: 'textDocument/hover',
                 params: { textDocument: { uri }, position: { line, character } } });
        const answer = await s.next((m) => m.id === id);
        assert.equal(answer.error ? answer.error.code : null, code, `${uri} ${line}:${character}`);
    }
    // Over 64 MiB: passed over without being held, and the next message is read.
    const peak = () => Number(fs.readFileSync(`/proc/${s.child.pid}/status`, 'utf8')
        .match(/VmHWM:\s+(\d+) kB/)[1]);
    const before = peak();
    const huge = 64 * 1024 * 1024 + 1;
    s.send(`Content-Length: ${huge}\r\n\r\n`);
    const chunk = Buffer.alloc(1 << 20, 0x20);
    for (let left = huge; left > 0; left -= chunk.length) {
        s.send(left >= chunk.length ? chunk : chunk.subarray(0, left));
    }
    const refused = await s.next((m) => m.id === null);
    assert.equal(refused.error.code, -32600);
    assert.match(refused.error.message, /longer than the 64 MiB/);
    const grown = peak() - before;
    assert.ok(grown < 16 * 1024, `the server's peak grew by ${grown} kB`);
    // A buffer of a million lines is read as a file of them is: up to where reading stops.
    const million = 'LI 0 0 1 1\n'.repeat(1000000);
    s.json({ method: 'textDocument/didOpen', params: { textDocument: {
        uri: uriOf(path.join(work, 'million.obx')), languageId: 'ombrix', version: 1, text: million } } });
    const published = await s.next((m) => m.method === 'textDocument/publishDiagnostics' &&
                                          m.params.uri.endsWith('million.obx'));
    assert.deepEqual(published.params.diagnostics.map((d) => [d.code, d.range.start.line]),
                     [['primitive-limit', 1000]]);
    s.json({ id: 30, method: 'textDocument/hover', params: {
        textDocument: { uri: uriOf(path.join(work, 'million.obx')) }, position: { line: 999998, character: 0 } } });
    assert.match((await s.next((m) => m.id === 30)).result.contents.value, /^loading stops after 1000/);
    s.json({ id: 31, method: 'shutdown' });
    assert.equal((await s.next((m) => m.id === 31)).result, null);
    s.json({ id: 32, method: 'textDocument/hover', params: {} });
    assert.equal((await s.next((m) => m.id === 32)).error.code, -32600);
    s.json({ method: 'exit' });
    assert.equal(await s.exited, 0);
});

test('the server ends when its input ends: inside a message that lied about its length, or without shutdown', async () => {
    const lied = rawServer();
    lied.send('Content-Length: 100\r\n\r\n{"jsonrpc": "2.0", "id": 1, "method": "shutdown"}');
    lied.child.stdin.end();
    assert.equal(await lied.exited, 1);
    assert.match(lied.stderr(), /^ombrix-lsp: the input ended inside a message: 100 bytes announced, 49 came\n$/);
    const closed = rawServer();
    closed.child.stdin.end();
    assert.equal(await closed.exited, 1);
    assert.equal(closed.stderr(), 'ombrix-lsp: the input ended without shutdown\n');
    const early = rawServer();
    early.json({ method: 'exit' });
    assert.equal(await early.exited, 1);
});
