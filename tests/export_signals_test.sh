#!/usr/bin/env bash
# A signal that ends the program, reaching it while it writes a picture over an existing file,
# leaves the old file whole and no temporary file beside it: for every signal whose default ends
# a program and that a handler may take, in the export tool and in the window's writer (with the
# window's own handling of TERM and INT, which closes the window instead). strace holds the
# writer inside its fsync of the temporary file, so that every signal arrives while the temporary
# file exists; the program is signalled until it ends.
set -u
tool=$1
root=$2
window_writer=$3
if ! command -v strace > /dev/null || ! strace -f -o /dev/null true 2> /dev/null; then
    echo "strace is not installed or may not trace here: skipped"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ulimit -c 0  # QUIT, XCPU and others dump core by default: no core files

# One case, in a folder of its own; what went wrong is written to its "failed" file. The window's
# writer may also end as the window does when a signal closes it (status 3).
signal_case() {
    local program=$1 signal=$2 dir=$3 closes=$4
    fail() { echo "FAIL: $program SIG$signal: $1" >> "$dir/failed"; }
    echo old > "$dir/kept.png"
    local command=("$tool" "$root/examples/sheet.obx" -o "$dir/kept.png")
    [ "$program" = window ] && command=("$window_writer" "$dir/kept.png")
    # Signals default, as a shell's background job would otherwise ignore INT. The leak check of a
    # sanitized build cannot run under strace (it stops the threads through ptrace itself): a
    # writer that closes and ends normally would fail on it, so it is off here.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" env --default-signal strace -f -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=2s \
        "${command[@]}" 2> "$dir/err" &
    local tracer=$!
    local written=no
    for _ in $(seq 1200); do
        local temporaries=("$dir"/.kept.png.ombrix-*)
        [ -e "${temporaries[0]}" ] && { written=yes; break; }
        kill -0 $tracer 2> /dev/null || break
        sleep 0.05
    done
    [ $written = yes ] || fail "the temporary file never appeared"
    local writer
    writer=$(cut -d' ' -f1 "/proc/$tracer/task/$tracer/children" 2> /dev/null)
    while [ -n "$writer" ] && kill -0 "$writer" 2> /dev/null; do
        kill "-$signal" "$writer" 2> /dev/null
        sleep 0.05
    done
    wait $tracer
    local status=$?
    local number
    number=$(kill -l "$signal")
    [ $status -eq $((128 + number)) ] || { [ "$closes" = yes ] && [ $status -eq 3 ]; } ||
        fail "ended with status $status"
    [ "$(cat "$dir/kept.png")" = old ] || fail "the old picture was replaced"
    local leftover=("$dir"/.kept.png.ombrix-*)
    [ ! -e "${leftover[0]}" ] || fail "left ${leftover[*]}"
}

# The cases of one program wait on the held fsync side by side, not one after another. The
# export tool ignores XFSZ, so that a file-size limit fails the write with its reason.
signals=(HUP INT QUIT TERM PIPE ALRM USR1 USR2 VTALRM PROF XCPU IO PWR STKFLT RTMIN RTMAX)
for program in tool window; do
    extra=()
    [ $program = window ] && extra=(XFSZ)
    for signal in "${signals[@]}" "${extra[@]}"; do
        closes=no
        [ $program = window ] && { [ "$signal" = TERM ] || [ "$signal" = INT ]; } && closes=yes
        mkdir "$work/$program-$signal"
        signal_case "$program" "$signal" "$work/$program-$signal" "$closes" &
    done
    wait
done
failures=0
for failed in "$work"/*/failed; do
    [ -f "$failed" ] || continue
    cat "$failed"
    failures=$((failures + $(wc -l < "$failed")))
done

echo "$failures failed"
[ "$failures" -eq 0 ]
