// The language server's side of the loop between the editor and the window: the buffer drawn
// live in a window (a fake one here, a node socket where the window listens), the cursor
// followed, and the window's way back into the editor (window/showDocument), driven by npm's
// protocol client.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const { once } = require('node:events');
const {
    createProtocolConnection, StreamMessageReader, StreamMessageWriter, ResponseError,
} = require('vscode-languageserver-protocol/node');

const server = process.env.OMBRIX_LSP;
const library = path.join(process.env.OMBRIX_EXAMPLES, 'standard.mcr');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'ombrix-loop-'));
const runtime = fs.mkdtempSync(path.join(work, 'run-'));
fs.chmodSync(runtime, 0o700);
const uriOf = (file) => 'file://' + file.split('/').map(encodeURIComponent).join('/');

// Where a window (kind 'window') or a session (kind 'editor') listens for a file, as the
// programs name it: the first 32 hexadecimal digits of the SHA-256 of the file's real path.
function socketOf(kind, file) {
    const digest = crypto.createHash('sha256').update(fs.realpathSync(file)).digest('hex');
    return path.join(runtime, 'ombrix', `${kind}-${digest.slice(0, 32)}`);
}

async function until(condition, what, ms = 15000) {
    for (const end = Date.now() + ms; !condition();) {
        assert.ok(Date.now() < end, `waited ${ms} ms for ${what}`);
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
}

function start(args = [], capabilities = {}, initializationOptions = undefined) {
    const child = spawn(server, ['--library', library, ...args],
                        { cwd: work, env: { ...process.env, XDG_RUNTIME_DIR: runtime } });
    const exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
    child.stderr.on('data', () => {});
    const connection = createProtocolConnection(new StreamMessageReader(child.stdout),
                                                new StreamMessageWriter(child.stdin));
    const versions = new Map();  // the last version whose diagnostics came, by URI
    connection.onNotification('textDocument/publishDiagnostics',
                              (p) => versions.set(p.uri, p.version));
    connection.listen();
    const s = {
        child, connection, exited, versions,
        initialized: connection.sendRequest('initialize',
            { processId: null, rootUri: null, capabilities, initializationOptions }),
        open(file, text, version = 1) {
            connection.sendNotification('textDocument/didOpen', {
                textDocument: { uri: uriOf(file), languageId: 'ombrix', version, text } });
            return uriOf(file);
        },
        change(uri, version, text) {
            connection.sendNotification('textDocument/didChange',
                { textDocument: { uri, version }, contentChanges: [{ text }] });
        },
        // Taken, once its diagnostics have come.
        async taken(uri, version) {
            await until(() => versions.get(uri) === version, `version ${version} of ${uri}`);
        },
        async stop() {
            await connection.sendRequest('shutdown');
            connection.sendNotification('exit');
            assert.equal(await exited, 0);
        },
    };
    return s;
}

async function initialized(...args) {
    const s = start(...args);
    const answer = await s.initialized;
    s.connection.sendNotification('initialized', {});
    s.capabilities = answer.capabilities;
    return s;
}

// The messages of a buffer channel as a window reads them.
function channelMessages(bytes) {
    const messages = [];
    let at = 0;
    const line = () => {
        const end = bytes.indexOf(10, at);
        if (end < 0) return null;
        const text = bytes.subarray(at, end).toString('latin1');
        at = end + 1;
        return text;
    };
    const hello = line();
    if (hello === null) return messages;
    messages.push(['hello', Buffer.from(hello.match(/^ombrix-buffer 1 ([0-9a-f]+)$/)[1], 'hex').toString()]);
    for (let word = line(); word !== null; word = line()) {
        const text = word.match(/^text (\d+) (\d+)$/);
        if (text) {
            if (bytes.length - at < Number(text[2])) break;  // still coming
            messages.push(['text', Number(text[1]), bytes.subarray(at, at + Number(text[2])).toString()]);
            at += Number(text[2]);
        } else if (word === 'saved') {
            messages.push(['saved']);
        } else {
            messages.push(['select', Number(word.match(/^select (\d+)$/)[1])]);
        }
    }
    return messages;
}

// A window listening where the one that shows the file would, answering the channel's first
// line with answer.
async function fakeWindow(file, answer = 'taken\n', paused = false) {
    const connections = [];
    const listener = net.createServer((socket) => {
        const c = { socket, chunks: [], closed: false, answered: false };
        connections.push(c);
        if (paused) socket.pause();
        socket.on('data', (d) => {
            c.chunks.push(d);
            if (!c.answered && d.includes(10)) {
                c.answered = true;
                socket.write(answer);
            }
        });
        socket.on('close', () => { c.closed = true; });
        socket.on('error', () => {});
    });
    listener.listen(socketOf('window', file));
    await once(listener, 'listening');
    return {
        connections,
        messages: (i = connections.length - 1) => channelMessages(Buffer.concat(connections[i].chunks)),
        close: () => new Promise((resolve) => listener.close(resolve)),
    };
}

// The server's sockets beyond its standard input and output that a process it started would
// keep open, holding a window's channel open after the server's end.
function inheritableSockets(pid) {
    return fs.readdirSync(`/proc/${pid}/fd`).filter((fd) => {
        try {
            const flags = fs.readFileSync(`/proc/${pid}/fdinfo/${fd}`, 'utf8').match(/flags:\s+(\d+)/)[1];
            return Number(fd) > 2 && fs.readlinkSync(`/proc/${pid}/fd/${fd}`).startsWith('socket:') &&
                   (parseInt(flags, 8) & 0o2000000) === 0;
        } catch {
            return false;  // closed meanwhile
        }
    });
}

function drawing(name, text) {
    const file = path.join(work, name);
    fs.writeFileSync(file, text);
    return file;
}

fs.mkdirSync(path.join(runtime, 'ombrix'), { mode: 0o700 });

test('the window gets the buffer on every change, "saved" on save, the cursor\'s line, and the file back on close', async () => {
    const file = drawing('follow.obx', 'LI 0 0 10 10\n');
    const window = await fakeWindow(file);
    const s = await initialized();
    assert.equal(s.capabilities.documentHighlightProvider, true);
    assert.deepEqual(s.capabilities.textDocumentSync.save, true);
    const uri = s.open(file, 'LI 0 0 10 10\n');
    // A library has no window of its own.
    const lib = s.open(library, fs.readFileSync(library, 'utf8'));
    await s.taken(lib, 1);
    await until(() => window.connections.length === 1, 'the channel');
    // The buffer holds what the file holds: the window shows the file already.
    await until(() => window.messages().length === 1, 'the first line');
    s.change(uri, 2, 'LI 0 0 20 20\nLI 1 1 2 2\n');
    const highlight = await s.connection.sendRequest('textDocument/documentHighlight',
        { textDocument: { uri }, position: { line: 1, character: 3 } });
    assert.deepEqual(highlight, []);
    s.connection.sendNotification('textDocument/didSave', { textDocument: { uri } });
    await until(() => window.messages().length === 4, 'four messages');
    assert.deepEqual(window.messages(), [['hello', fs.realpathSync(file)],
                                         ['text', 2, 'LI 0 0 20 20\nLI 1 1 2 2\n'],
                                         ['select', 2], ['saved']]);
    assert.deepEqual(inheritableSockets(s.child.pid), []);
    s.connection.sendNotification('textDocument/didClose', { textDocument: { uri } });
    await until(() => window.connections[0].closed, 'the channel closed on close');
    await s.stop();
    assert.equal(window.connections.length, 1, 'one channel for the one drawing');
    await window.close();
});

test('a window opened later catches up with the unsaved buffer; one that lags gets the newest text', async () => {
    const file = drawing('later.obx', 'LI 0 0 10 10\n');
    const s = await initialized();
    const uri = s.open(file, 'LI 0 0 30 30\n');
    await s.taken(uri, 1);
    const window = await fakeWindow(file, 'taken\n', true);
    await until(() => window.connections.length === 1, 'the channel to the window opened later');
    // The window reads nothing while the editor sends ten texts of 720 kB each.
    const texts = [];
    for (let version = 2; version <= 11; ++version) {
        texts[version] = `LI 0 0 ${version} ${version}\n${'LI 0 0 1 1\n'.repeat(1 << 16)}`;
        s.change(uri, version, texts[version]);
    }
    await s.taken(uri, 11);
    window.connections[0].socket.resume();
    await until(() => window.messages().at(-1)?.[1] === 11, 'the newest text');
    const sent = window.messages().slice(1).map((m) => m[1]);
    assert.equal(sent[0], 1, 'the text the window was sent first');
    assert.ok(sent.length < 8, `texts the window never read were replaced, yet it got ${sent}`);
    assert.deepEqual(sent, [...sent].sort((a, b) => a - b));
    for (const m of window.messages().slice(2)) assert.equal(m[2], texts[m[1]]);
    // A server that is killed leaves no channel open.
    s.child.kill('SIGKILL');
    await until(() => window.connections[0].closed, 'the channel closed by the server\'s end');
    await window.close();
});

test('a window that refuses is asked again after the next change, not before', async () => {
    const file = drawing('refusing.obx', 'LI 0 0 10 10\n');
    const window = await fakeWindow(file, 'refused not now\n');
    const s = await initialized();
    const uri = s.open(file, 'LI 0 0 40 40\n');
    await until(() => window.connections.length === 1 && window.connections[0].closed, 'refused');
    await new Promise((resolve) => setTimeout(resolve, 2500));  // one retry's interval
    assert.equal(window.connections.length, 1);
    s.change(uri, 2, 'LI 0 0 50 50\n');
    await until(() => window.connections.length === 2, 'asked again');
    await s.stop();
    await window.close();
});

test('the cursor is not followed when the command line or the editor\'s options say so', async () => {
    const cases = [[['--no-follow-cursor'], undefined], [[], { followCursor: false }]];
    for (const [args, options] of cases) {
        const file = drawing('unfollowed.obx', 'LI 0 0 10 10\n');
        const window = await fakeWindow(file);
        const s = await initialized(args, {}, options);
        assert.equal(s.capabilities.documentHighlightProvider, undefined);
        const uri = s.open(file, 'LI 0 0 10 10\nLI 0 0 1 1\n');
        assert.deepEqual(await s.connection.sendRequest('textDocument/documentHighlight',
            { textDocument: { uri }, position: { line: 1, character: 0 } }), []);
        s.change(uri, 2, 'LI 0 0 1 1\n');
        await until(() => window.messages().length === 3, 'the text');
        assert.deepEqual(window.messages().map((m) => m[0]), ['hello', 'text', 'text']);
        await s.stop();
        await window.close();
    }
});

// A window's request to show a line: the session's one-line answer, or null when no one listens.
function askToShow(file, bytes) {
    return new Promise((resolve) => {
        const socket = net.connect(socketOf('editor', file));
        let answer = '';
        socket.on('connect', () => socket.write(bytes));
        socket.on('data', (d) => { answer += d; });
        socket.on('close', () => resolve(answer));
        socket.on('error', () => resolve(null));
    });
}
const hex = (text) => Buffer.from(text).toString('hex');
const showLine = (file, line, column) =>
    `ombrix-show 1\nfile ${hex(file)}\nline ${line}\ncolumn ${column}\nend\n`;

test('a window brings the editor to the line: taken when the editor showed it, refused otherwise', async () => {
    const file = drawing('back.obx', 'LI 0 0 1 1\n');
    const other = drawing('other.obx', 'LI 0 0 1 1\n');
    const asked = [];
    let reply;
    const s = start([], { window: { showDocument: { support: true } } });
    s.connection.onRequest('window/showDocument', (params) => { asked.push(params); return reply(); });
    await s.initialized;
    s.connection.sendNotification('initialized', {});
    const uri = s.open(file, 'LI 0 0 1 1\nTE 0 0 \u00e9\u{1F600}x\n');
    const lib = s.open(library, fs.readFileSync(library, 'utf8'));
    await s.taken(lib, 1);
    // Line 2, the byte column of x: after "TE 0 0 ", two bytes of é and four of the emoji.
    const at = { line: 1, character: 10 };
    const cases = [
        ['shown', () => ({ success: true }), showLine(file, 2, 14), /^taken\n$/],
        ['not shown', () => ({ success: false }), showLine(file, 2, 14), /^refused the editor did not show it\n$/],
        ['an error', () => new ResponseError(-32603, 'no\nway'), showLine(file, 2, 14),
         /^refused the editor answered with an error: no\?way\n$/],
        ['no answer', () => new Promise(() => {}), showLine(file, 2, 14),
         /^refused the editor did not answer within 2 s\n$/],
    ];
    for (const [what, answer, bytes, expected] of cases) {
        reply = answer;
        asked.length = 0;
        assert.match(await askToShow(file, bytes), expected, what);
        assert.deepEqual(asked, [{ uri, takeFocus: true, selection: { start: at, end: at } }], what);
    }
    // Refused without asking the editor.
    const refusals = [
        [file, showLine(other, 1, 0), /^refused a message names a file this editor's session does not have open\n$/],
        [file, 'ombrix-show 1\nfile 2f61\nline 1\nend\n', /^refused a message in a form this editor's server does not read\n$/],
        [file, 'ombrix-show 1\nline', /^refused a message cut short\n$/],
        [other, showLine(other, 1, 0), null],  // not open: no one listens
    ];
    reply = () => ({ success: true });
    asked.length = 0;
    for (const [where, bytes, expected] of refusals) {
        const said = await askToShow(where, bytes);
        if (expected === null) assert.equal(said, null); else assert.match(said, expected);
    }
    assert.deepEqual(asked, []);
    assert.deepEqual(inheritableSockets(s.child.pid), []);
    // A library's block, column none: the line's start.
    assert.equal(await askToShow(library, showLine(library, 41, 0)), 'taken\n');
    assert.deepEqual(asked[0].selection.start, { line: 40, character: 0 });
    // A new file is listened for once it is saved.
    const fresh = path.join(work, 'fresh.obx');
    const freshUri = s.open(fresh, 'LI 0 0 1 1\n');
    await s.taken(freshUri, 1);
    fs.writeFileSync(fresh, 'LI 0 0 1 1\n');
    assert.ok(!fs.existsSync(socketOf('editor', fresh)));
    s.connection.sendNotification('textDocument/didSave', { textDocument: { uri: freshUri } });
    await until(() => fs.existsSync(socketOf('editor', fresh)), 'the new file listened for');
    s.connection.sendNotification('textDocument/didClose', { textDocument: { uri } });
    await until(() => !fs.existsSync(socketOf('editor', file)), 'the socket gone on close');
    assert.equal(await askToShow(file, showLine(file, 1, 0)), null);
    await s.stop();
    assert.ok(!fs.existsSync(socketOf('editor', library)), 'the socket gone at the end');
});

test('nothing listens for an editor that cannot be asked to show a document', async () => {
    const file = drawing('mute.obx', 'LI 0 0 1 1\n');
    const s = await initialized([], { window: { showDocument: { support: false } } });
    const uri = s.open(file, 'LI 0 0 1 1\n');
    await s.taken(uri, 1);
    assert.ok(!fs.existsSync(socketOf('editor', file)));
    assert.equal(await askToShow(file, showLine(file, 1, 0)), null);
    await s.stop();
});

test('the first session to open a file answers for it; another takes over once it has ended', async () => {
    const file = drawing('shared.obx', 'LI 0 0 1 1\n');
    const shown = [];
    const sessions = [];
    for (const name of ['first', 'second']) {
        const s = start([], { window: { showDocument: { support: true } } });
        s.connection.onRequest('window/showDocument', () => { shown.push(name); return { success: true }; });
        await s.initialized;
        s.connection.sendNotification('initialized', {});
        await s.taken(s.open(file, 'LI 0 0 1 1\n'), 1);
        sessions.push(s);
    }
    assert.equal(await askToShow(file, showLine(file, 1, 0)), 'taken\n');
    await sessions[0].stop();
    await until(() => fs.existsSync(socketOf('editor', file)), 'the second session listening');
    assert.equal(await askToShow(file, showLine(file, 1, 0)), 'taken\n');
    assert.deepEqual(shown, ['first', 'second']);
    await sessions[1].stop();
});

test('SIGTERM ends the server as exit does: its channels closed, its socket\'s name removed', async () => {
    const file = drawing('ended.obx', 'LI 0 0 1 1\n');
    const window = await fakeWindow(file);
    const s = await initialized([], { window: { showDocument: { support: true } } });
    s.open(file, 'LI 0 0 2 2\n');
    await until(() => window.connections.length === 1 && window.messages().length === 2 &&
                      fs.existsSync(socketOf('editor', file)),
                'the channel and the socket');
    s.child.kill('SIGTERM');
    assert.equal(await s.exited, 128 + 15);
    assert.ok(!fs.existsSync(socketOf('editor', file)));
    await until(() => window.connections[0].closed, 'the channel closed');
    await window.close();
});
