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
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }

for signal in TERM INT HUP PIPE XFSZ; do
    echo old > "$work/kept.png"
    # Signals default, as a shell's background job would otherwise ignore INT.
    env --default-signal strace -f -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=2s \
        "$tool" "$root/examples/sheet.obx" -o "$work/kept.png" 2> "$work/err" &
    tracer=$!
    written=no
    for _ in $(seq 300); do
        temporaries=("$work"/.kept.png.ombrix-*)
        [ -e "${temporaries[0]}" ] && { written=yes; break; }
        kill -0 $tracer 2> /dev/null || break
        sleep 0.05
    done
    [ $written = yes ] || fail "SIG$signal: the temporary file never appeared"
    exporter=$(cut -d' ' -f1 "/proc/$tracer/task/$tracer/children" 2> /dev/null)
    while [ -n "$exporter" ] && kill -0 "$exporter" 2> /dev/null; do
        kill "-$signal" "$exporter" 2> /dev/null
        sleep 0.05
    done
    wait $tracer
    status=$?
    number=$(kill -l "$signal")
    [ $status -eq $((128 + number)) ] || fail "SIG$signal: the tool ended with status $status"
    [ "$(cat "$work/kept.png")" = old ] || fail "SIG$signal: the old picture was replaced"
    leftover=("$work"/.kept.png.ombrix-*)
    [ ! -e "${leftover[0]}" ] || { fail "SIG$signal: left ${leftover[*]}"; rm -f "${leftover[@]}"; }
done

echo "$failures failed"
[ "$failures" -eq 0 ]
