#!/usr/bin/env bash
# The export tool against the program people would use instead on the same content: the whole
# stress example at --width 1600 as PNG, and rsvg-convert making a PNG 1600 wide of our own SVG
# of it, each timed as a whole process, in pairs taken in turn; the medians' ratio.
set -eu
tool=$1
examples=$2
pairs=${3:-15}
command -v rsvg-convert > /dev/null || { echo "export/rsvg-convert: not measured (no rsvg-convert)"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" "$examples/stress.obx" --quiet --width 1600 -o "$work/stress.svg"
now() { date +%s%N; }
ours=()
theirs=()
for _ in $(seq "$pairs"); do
    start=$(now)
    "$tool" "$examples/stress.obx" --quiet --width 1600 -o "$work/ours.png"
    ours+=($(($(now) - start)))
    start=$(now)
    rsvg-convert -w 1600 -o "$work/theirs.png" "$work/stress.svg"
    theirs+=($(($(now) - start)))
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
awk -v a="$(median "${ours[@]}")" -v b="$(median "${theirs[@]}")" -v n="$pairs" 'BEGIN {
    printf "export/rsvg-convert (stress at --width 1600 as PNG, whole processes, medians of %d pairs): %.2f\n", n, a / b
}'
