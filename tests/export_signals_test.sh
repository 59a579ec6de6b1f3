#!/usr/bin/env bash
# A terminating signal that reaches the export tool while it writes a picture over an existing
# file leaves the old file whole and no temporary file beside it, for each signal the tool ends
# on. strace holds the tool inside its fsync of the temporary file, so that every signal arrives
# while the temporary file exists; the tool is signalled until it ends.
set -u
tool=$1
root=$2
if ! command -v strace > /dev/null || ! strace -f -o /dev/null true 2> /dev/null; then
    echo "strace is not installed or may not trace here: skipped"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One signal's case, in a folder of its own; what went wrong is written to its "failed" file.
signal_case() {
    local signal=$1 dir=$2
    fail() { echo "FAIL: $1" >> "$dir/failed"; }
    echo old > "$dir/kept.png"
    # Signals default, as a shell's background job would otherwise ignore INT.
    env --default-signal strace -f -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=2s \
        "$tool" "$root/examples/sheet.obx" -o "$dir/kept.png" 2> "$dir/err" &
    local tracer=$!
    local written=no
    for _ in $(seq 300); do
        local temporaries=("$dir"/.kept.png.ombrix-*)
        [ -e "${temporaries[0]}" ] && { written=yes; break; }
        kill -0 $tracer 2> /dev/null || break
        sleep 0.05
    done
    [ $written = yes ] || fail "SIG$signal: the temporary file never appeared"
    local exporter
    exporter=$(cut -d' ' -f1 "/proc/$tracer/task/$tracer/children" 2> /dev/null)
    while [ -n "$exporter" ] && kill -0 "$exporter" 2> /dev/null; do
        kill "-$signal" "$exporter" 2> /dev/null
        sleep 0.05
    done
    wait $tracer
    local status=$?
    local number
    number=$(kill -l "$signal")
    [ $status -eq $((128 + number)) ] || fail "SIG$signal: the tool ended with status $status"
    [ "$(cat "$dir/kept.png")" = old ] || fail "SIG$signal: the old picture was replaced"
    local leftover=("$dir"/.kept.png.ombrix-*)
    [ ! -e "${leftover[0]}" ] || fail "SIG$signal: left ${leftover[*]}"
}

# The cases wait on the held fsync side by side, not one after another. SIGXFSZ is not among
# them: the tool ignores it, so that a file-size limit fails the write with its reason.
for signal in TERM INT HUP PIPE; do
    mkdir "$work/$signal"
    signal_case "$signal" "$work/$signal" &
done
wait
failures=0
for signal in TERM INT HUP PIPE; do
    if [ -f "$work/$signal/failed" ]; then
        cat "$work/$signal/failed"
        failures=$((failures + $(wc -l < "$work/$signal/failed")))
    fi
done

echo "$failures failed"
[ "$failures" -eq 0 ]
