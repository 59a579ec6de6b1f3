#!/usr/bin/env bash
# The export tool's DXF files: read back by ezdxf (tests/dxf_read_back.py compares every entity
# with its figure), written to a folder and to standard output, with their warnings.
set -u
tool=$1
root=$2
python=""
for candidate in /usr/bin/python3 python3; do
    if "$candidate" -c 'import ezdxf' 2> /dev/null; then python=$candidate; break; fi
done
[ -n "$python" ] || { echo "no python3 with ezdxf (python3-ezdxf): skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }
library=$root/examples/standard.mcr

# Every kind of figure, ellipses without height or flatter than DXF takes, an empty text, texts with carets and a backslash, and
# placements turned and mirrored every way, one of a macro the library lacks; then the test
# point and the supply, whose texts stay upright, in every orientation and mirror.
{
    cat << 'DRAWING'
[Every kind]
LI 0 0 10 20
RV 0 0 4 6
RP 10 10 14 16
EV 10 10 20 14
EP 5 0 7 10
EV 3 3 3 9
BE 0 0 1 2 3 4 5 6
PV 1 1 2 2 3 1 0 0
PP 0 0 10 0 5 8 99 99
SA 7 7
TE 3 4 Hi
TY 3 14 1 2 3 4 5 6 there
MC 40 40 0 0 6
MC 60 40 1 1 6
MC 80 40 2 2 3
MC 100 40 3 1 5
MC 120 40 9 2 11
MC 140 40 0 0 999
EP 0 50 3000000 52
EV 0 55 4 5000000
TE 3 24 A^JB x^
TE 3 34 a\b ^^ ^
DRAWING
    for orientation in 0 1 2 3 7; do
        for mirror in 0 1 2; do
            echo "MC $((40 + 30 * orientation)) $((80 + 30 * mirror)) $orientation $mirror 19"
            echo "MC $((40 + 30 * orientation)) $((92 + 30 * mirror)) $orientation $mirror 9"
        done
    done
} > "$work/kinds.obx"
"$python" "$(dirname "$0")/dxf_read_back.py" "$tool" "$library" "$work/kinds.obx" \
    "$root/examples/symbols.obx" "$root/examples/sheet.obx" || fail "read back by ezdxf"

# To standard output and into a folder, named .dxf.
"$tool" "$work/kinds.obx" --library "$library" -o - --format dxf > "$work/piped.dxf" ||
    fail "-o - --format dxf"
"$tool" "$work/kinds.obx" --library "$library" -o "$work/kinds.dxf"
cmp -s "$work/piped.dxf" "$work/kinds.dxf" || fail "the piped DXF differs from the file"
"$tool" "$work/kinds.obx" "$root/examples/symbols.obx" --library "$library" -O "$work/out" \
    --format dxf || fail "-O --format dxf"
[ -s "$work/out/kinds.dxf" ] && [ -s "$work/out/symbols.dxf" ] || fail "-O wrote $(ls "$work/out")"

# What DXF cannot hold is said on standard error, and the file is written all the same.
printf 'TE 0 0 50%%%% off\n' > "$work/percent.obx"
"$tool" "$work/percent.obx" -o "$work/percent.dxf" 2> "$work/err" || fail "a warning is no failure"
grep -q "warning: .*percent.obx: line 1: the text holds %%" "$work/err" ||
    fail "the %% warning: $(cat "$work/err")"
"$tool" "$work/percent.obx" -o "$work/quiet.dxf" --quiet 2> "$work/err"
[ ! -s "$work/err" ] || fail "--quiet: $(cat "$work/err")"

echo "$failures failed"
[ "$failures" -eq 0 ]
