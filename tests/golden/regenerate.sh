#!/usr/bin/env bash
# Rewrites every golden trace from the current build: run after a deliberate change of what the
# examples draw (make golden), then read the diff before committing it. Beside each trace,
# NAME.status keeps what the tool wrote to standard error and its exit status. A tool that fails
# (a crash, a non-zero exit) stops the rewrite: no truncated trace is ever kept.
set -euo pipefail
tool=$1
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
written=0
while read -r name args; do
    [ -z "$name" ] && continue
    status=0
    # shellcheck disable=SC2086
    "$tool" --trace $args > "$work/trace" 2> "$work/err" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "$name: the tool ended with status $status; nothing was rewritten" >&2
        cat "$work/err" >&2
        exit 1
    fi
    sed "s|$root/||g" "$work/trace" > "$here/$name.trace"
    { sed "s|$root/||g" "$work/err"; echo "exit $status"; } > "$here/$name.status"
    echo "wrote tests/golden/$name.trace and $name.status"
    written=$((written + 1))
done < <(sed "s|@ROOT@|$root|g" "$here/cases.txt")
[ "$written" -gt 0 ] || { echo "no case in $here/cases.txt" >&2; exit 1; }
