#!/usr/bin/env bash
# Compares the trace of every example with the one checked in beside this script, and what the
# tool wrote to standard error and its exit status with NAME.status. Fails when no case ran.
set -u
tool=$1
root=$2
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passed=0
while read -r name args; do
    [ -z "$name" ] && continue
    status=0
    # shellcheck disable=SC2086
    "$tool" --trace $args > "$work/trace" 2> "$work/err" || status=$?
    sed "s|$root/||g" "$work/trace" > "$work/$name.trace"
    { sed "s|$root/||g" "$work/err"; echo "exit $status"; } > "$work/$name.status"
    same=yes
    for kind in trace status; do
        if ! diff -u "$here/$name.$kind" "$work/$name.$kind" > "$work/diff"; then
            echo "FAIL: $name differs from $here/$name.$kind:"
            head -n 40 "$work/diff"
            same=no
        fi
    done
    if [ $same = yes ]; then
        passed=$((passed + 1))
    else
        failures=$((failures + 1))
    fi
done < <(sed "s|@ROOT@|$root|g" "$here/cases.txt")
echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ] && [ "$passed" -gt 0 ]
