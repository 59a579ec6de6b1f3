#!/usr/bin/env bash
# What a user waits for: the tools on the stress example as whole processes, start-up included,
# each against one PNG export of it (the export tool's default picture), in runs taken in turn;
# the medians' ratios. ombrix-diff writes its list and its default overlay of the stress example
# against a copy with every tenth line changed; the PDF is 4 x 4 pages of 300 x 170 mm; the DXF
# is the whole drawing.
set -u
bin=$1
examples=$2
runs=${3:-15}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stress=$examples/stress.obx
awk 'NR % 10 == 1 && length($0) > 3 && substr($0, 3, 1) == " " {
         $0 = substr($0, 1, 3) "1" substr($0, 4) } { print }' "$stress" > "$work/changed.obx"
now() { date +%s%N; }
timed() {
    local start
    start=$(now)
    "$@" > /dev/null 2>&1
    echo $(($(now) - start))
}
export_png=() diff_png=() tiled_pdf=() dxf=()
for _ in $(seq "$runs"); do
    export_png+=("$(timed "$bin/ombrix-render" "$stress" -o "$work/export.png")")
    diff_png+=("$(timed "$bin/ombrix-diff" -o "$work/diff.png" "$stress" "$work/changed.obx")")
    tiled_pdf+=("$(timed "$bin/ombrix-render" "$stress" --page 300x170mm --units-per-mm 4.3e6 \
        --tiles -o "$work/tiled.pdf")")
    dxf+=("$(timed "$bin/ombrix-render" "$stress" -o "$work/drawing.dxf")")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
base=$(median "${export_png[@]}")
ratio() {
    awk -v a="$(median "${@:3}")" -v b="$base" -v n="$runs" -v what="$1" -v goal="$2" 'BEGIN {
        printf "%s/export as processes (stress, medians of %d runs; %s): %.2f\n", what, n, goal, a / b
    }'
}
ratio "diff list + overlay" "within 2" "${diff_png[@]}"
ratio "tiled PDF 4 x 4" "under 3" "${tiled_pdf[@]}"
ratio "DXF" "under 1" "${dxf[@]}"
for file in diff.png tiled.pdf drawing.dxf; do
    [ -s "$work/$file" ] || echo "tools as processes: $file was not written" >&2
done
