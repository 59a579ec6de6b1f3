#!/usr/bin/env bash
# The export tool's PDF pages, read by poppler's tools: how many pages of which size, the title
# and creator, and the pixels of a tile against the same region of a PNG at the same scale.
set -u
tool=$1
root=$2
compare=$3
for program in pdfinfo pdftoppm convert; do
    command -v $program > /dev/null || { echo "$program is not installed: skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }
ok() { echo "ok: $1"; }
lib="--library $root/examples/standard.mcr"
symbols=$root/examples/symbols.obx
info() { pdfinfo "$1" 2> /dev/null | sed -n "s/^$2: *//p"; }

# Paper, orientation and placement: pages and their size as a reader sees them.
while IFS='|' read -r expected_pages expected_size options; do
    # shellcheck disable=SC2086
    "$tool" "$symbols" $lib $options -o "$work/p.pdf" || { fail "$options"; continue; }
    pages=$(info "$work/p.pdf" Pages)
    size=$(info "$work/p.pdf" "Page size")
    if [ "$pages" = "$expected_pages" ] && [ "${size%% pts*}" = "$expected_size" ]; then
        ok "$options: $pages x $size"
    else
        fail "$options: $pages pages of $size, not $expected_pages of $expected_size"
    fi
done << 'EOF'
1|595 x 842|--page A4
1|842 x 595|--page a4 --landscape --fit-page
1|1191 x 842|--page A3 --landscape --units-per-mm 0.1
1|612 x 792|--page Letter --units-per-mm 0.2
1|283 x 425|--page 100x150mm
4|842 x 595|--page A4 --landscape --units-per-mm 0.5 --tiles
2|595 x 842|--page A4 --units-per-mm 0.5 --tiles --overlap 0
10|283 x 425|--page 100x150mm --units-per-mm 0.5 --tiles --page-margin 5
EOF

# The title is the caption line, else the file's name; the creator the tool and its version.
version=$("$tool" --version)
# shellcheck disable=SC2086
"$tool" "$symbols" $lib --page A4 -o "$work/t.pdf"
[ "$(info "$work/t.pdf" Title)" = "Symbol gallery and a small amplifier" ] ||
    fail "title from the caption: $(info "$work/t.pdf" Title)"
[ "$(info "$work/t.pdf" Creator)" = "$version" ] || fail "creator: $(info "$work/t.pdf" Creator)"
printf 'LI 0 0 10 10\n' > "$work/untitled.obx"
"$tool" "$work/untitled.obx" --page A4 -o "$work/u.pdf"
[ "$(info "$work/u.pdf" Title)" = "untitled.obx" ] || fail "title from the name: $(info "$work/u.pdf" Title)"
cat "$work/untitled.obx" | "$tool" - --page A4 -o - > "$work/piped.pdf" || fail "pages to standard output"
[ "$(info "$work/piped.pdf" Title)" = "stdin" ] || fail "title of standard input"

# A picture's SVG and PDF are titled alike, the SVG's title escaped as its text.
for options in "" "--fit"; do
    # shellcheck disable=SC2086
    "$tool" "$symbols" $lib $options -o "$work/plain.pdf"
    [ "$(info "$work/plain.pdf" Title)" = "Symbol gallery and a small amplifier" ] &&
        [ "$(info "$work/plain.pdf" Creator)" = "$version" ] ||
        fail "PDF picture $options: $(info "$work/plain.pdf" Title) by $(info "$work/plain.pdf" Creator)"
    # shellcheck disable=SC2086
    "$tool" "$symbols" $lib $options -o "$work/plain.svg"
    grep -q "<title>Symbol gallery and a small amplifier</title>" "$work/plain.svg" ||
        fail "SVG picture $options: $(grep -o '<title>.*</title>' "$work/plain.svg")"
done
printf 'LI 0 0 5 5\n' > "$work/a<&>.obx"
"$tool" "$work/a<&>.obx" -o "$work/marked.svg"
grep -q "<title>a&lt;&amp;&gt;.obx</title>" "$work/marked.svg" ||
    fail "SVG title escaped: $(grep -o '<title>.*</title>' "$work/marked.svg")"

# A caption line or a name with control, reordering or invisible characters titles every PDF and
# SVG by the terminal's rule: a reader that prints the title (pdfinfo) prints no raw ESC or BEL.
mkdir "$work/titles"
while IFS='|' read -r name caption expected; do
    name=$(printf '%b' "$name")
    file="$work/titles/$name"
    { [ -z "$caption" ] || printf '%b\n' "$caption"; printf 'LI 0 0 10 10\n'; } > "$file"
    for options in "--page A4" "" "--fit"; do
        # shellcheck disable=SC2086
        "$tool" "$file" $options -o "$work/titled.pdf" 2> /dev/null || { fail "$options $expected"; continue; }
        title=$(info "$work/titled.pdf" Title)
        if [ "$title" != "$expected" ] || pdfinfo "$work/titled.pdf" 2>&1 | grep -q $'[\033\007]'; then
            fail "PDF title $options: $(printf '%q' "$title"), not $expected"
        fi
    done
    "$tool" "$file" -o "$work/titled.svg" 2> /dev/null && grep -qF "<title>$expected</title>" "$work/titled.svg" &&
        ! grep -q $'[\033\007]' "$work/titled.svg" ||
        fail "SVG title: $(grep -o '<title>.*</title>' "$work/titled.svg" | od -c | head -3)"
done << 'EOF'
plain.obx|[Title \x1b]0;PWNED\x07 \x1b[2J]|Title \x1b]0;PWNED\x07 \x1b[2J
esc\x1b]0;t\x07.obx||esc\x1b]0;t\x07.obx
rlo\xe2\x80\xaegnp.obx|[\xe2\x80\xaecba]|\u{202e}cba
zw.obx|[R1\xe2\x80\x8b]|R1\u{200b}
bad\xff.obx||bad\xff.obx
c1.obx|[c1\xc2\x9b]|c1\xc2\x9b
EOF

# A folder of PDFs, one per drawing.
mkdir "$work/in"
cp "$symbols" "$work/untitled.obx" "$work/in/"
# shellcheck disable=SC2086
"$tool" "$work/in/symbols.obx" "$work/in/untitled.obx" $lib --page Letter -O "$work/out" ||
    fail "-O with --page"
[ "$(info "$work/out/symbols.pdf" Pages)" = 1 ] && [ "$(info "$work/out/untitled.pdf" Pages)" = 1 ] ||
    fail "-O wrote $(ls "$work/out")"

# Every tile against a PNG at the same scale: 0.9448818897637795 units per millimetre is 4 pixels
# a unit at 96 dots per inch, the scale of --scale 4. The drawing is wider than A4 within its
# margins, so it takes two tiles side by side there, and two rows of two on 130x100mm paper; the
# part of each tile within its margins must show what the PNG shows there, but for antialiasing.
# shellcheck disable=SC2086
"$tool" "$symbols" $lib --fit --margin 0 --scale 4 --paper -o "$work/s4.png"
size=$("$compare" "$work/s4.png" | cut -d' ' -f1)
while read -r paper width height tiles; do
    # shellcheck disable=SC2086
    "$tool" "$symbols" $lib --page "$paper" --units-per-mm 0.9448818897637795 --tiles -o "$work/s4.pdf"
    [ "$(info "$work/s4.pdf" Pages)" = "$tiles" ] || { fail "$paper: $(info "$work/s4.pdf" Pages) tiles, not $tiles"; continue; }
    for tile in $(seq 0 $((tiles - 1))); do
        rm -f "$work/tile.png"
        pdftoppm -r 96 -png -f $((tile + 1)) -l $((tile + 1)) -singlefile "$work/s4.pdf" "$work/tile" ||
            fail "pdftoppm read tile $((tile + 1)) of $paper"
        # Where the layout puts the drawing on this tile, in pixels, and the printed part's region
        # of it, kept 2 pixels off the cut edges: 10 mm margins, tiles overlapping by 10 mm, the
        # drawing in the middle of what all tiles show together, tiles row after row.
        region=$(awk -v w="${size%x*}" -v h="${size#*x}" -v pw_mm="$width" -v ph_mm="$height" -v tile="$tile" '
            function ceil(v) { return v == int(v) ? v : int(v) + 1 }
            function round(v) { return v < 0 ? -int(-v + 0.5) : int(v + 0.5) }
            function along(extent, room, step) { return extent <= room ? 1 : ceil((extent - room) / step) + 1 }
            function max(a, b) { return a > b ? a : b }
            function min(a, b) { return a < b ? a : b }
            BEGIN {
                k = 72 / 25.4; px = 4 / 3; m = 10 * k; o = 10 * k
                pw = (pw_mm - 20) * k; ph = (ph_mm - 20) * k; dw = w * 0.75; dh = h * 0.75
                cols = along(dw, pw, pw - o); rows = along(dh, ph, ph - o)
                column = tile % cols; row = int(tile / cols)
                ox = round((m + (cols * (pw - o) + o - dw) / 2 - column * (pw - o)) * px)
                oy = round((m + (rows * (ph - o) + o - dh) / 2 - row * (ph - o)) * px)
                left = max(ox, int(m * px) + 1); right = min(ox + w, int((m + pw) * px))
                top = max(oy, int(m * px) + 1); bottom = min(oy + h, int((m + ph) * px))
                printf "%d %d %d %d %d %d", right - left - 4, bottom - top - 4, left + 2, top + 2,
                    left - ox + 2, top - oy + 2
            }')
        read -r cw ch px py sx sy <<< "$region"
        convert "$work/tile.png" -crop "${cw}x${ch}+${px}+${py}" +repage "$work/tile-part.png"
        convert "$work/s4.png" -crop "${cw}x${ch}+${sx}+${sy}" +repage "$work/png-part.png"
        for pair in "png-part tile-part" "tile-part png-part"; do
            read -r first second <<< "$pair"
            result=$("$compare" "$work/$first.png" "$work/$second.png") || { fail "tile region size"; continue; }
            # Off by more than half in under 2% of the pixels, a mean difference of at most 8 of
            # 255, and every pixel one lights lit within one pixel in the other: no figure missing
            # or moved.
            if echo "$result" | awk -F'[ ,]+' '{ exit !($6 * 50 < $2 && $10 <= 8 && $12 == 0 && $14 > 500) }'; then
                ok "$paper tile $((tile + 1)) of $tiles shows the PNG's pixels ($first first): $result"
            else
                fail "$paper tile $((tile + 1)) of $tiles differs from the PNG ($first first): $result"
            fi
        done
    done
done << 'EOF'
A4 210 297 2
130x100mm 130 100 4
EOF

# Black on white unless asked for the screen's colours.
pdftoppm -r 20 -png -singlefile "$work/t.pdf" "$work/white"
[ "$("$compare" "$work/white.png" | cut -d' ' -f2)" = white ] || fail "pages are white"
# shellcheck disable=SC2086
"$tool" "$symbols" $lib --page A4 --page-margin 0 --screen-colours -o "$work/black.pdf"
pdftoppm -r 20 -png -singlefile "$work/black.pdf" "$work/black"
[ "$("$compare" "$work/black.png" | cut -d' ' -f2)" = black ] || fail "--screen-colours"

# A line of no length shows as the pen's square on a page, as it does on the screen and in a PNG,
# though a PDF strokes such a line as nothing.
printf 'LI 10 10 10 10\nLI 40 30 40 30\n' > "$work/dots.obx"
"$tool" "$work/dots.obx" --page A4 --units-per-mm 1 -o "$work/dots.pdf"
pdftoppm -r 96 -png -singlefile "$work/dots.pdf" "$work/dots"
[ "$(convert "$work/dots.png" -format '%[fx:minima]' info:)" = 0 ] || fail "a line of no length is lost on a page"

# What cannot be laid out is said, and nothing is written.
# shellcheck disable=SC2086
"$tool" "$symbols" $lib --page A4 --units-per-mm 0.000001 --tiles -o "$work/many.pdf" 2> "$work/err"
[ $? -eq 1 ] && grep -q "more than 1000 pages" "$work/err" && [ ! -e "$work/many.pdf" ] ||
    fail "too many tiles: $(cat "$work/err")"
"$tool" "$symbols" --page A4 --page-margin 200 -o "$work/none.pdf" 2> "$work/err"
[ $? -eq 2 ] && grep -q "margins leave no room" "$work/err" && [ ! -e "$work/none.pdf" ] ||
    fail "margins: $(cat "$work/err")"

# The library's catalogue: 19 macros, three columns of five rows to an A4 page, two pages; four
# columns of three rows to a landscape one, two pages again; one picture as PNG and SVG.
# shellcheck disable=SC2086
"$tool" --library-sheet $lib -o "$work/sheet.pdf" || fail "--library-sheet -o sheet.pdf"
[ "$(info "$work/sheet.pdf" Pages)" = 2 ] || fail "catalogue pages: $(info "$work/sheet.pdf" Pages)"
[ "$(info "$work/sheet.pdf" Title)" = standard.mcr ] || fail "catalogue title"
pdftotext "$work/sheet.pdf" - | grep -q "19 Test point" || fail "the last macro's name"
# shellcheck disable=SC2086
"$tool" --library-sheet $lib --page A4 --landscape -o "$work/wide.pdf" || fail "landscape catalogue"
[ "$(info "$work/wide.pdf" Pages)" = 2 ] && [ "$(info "$work/wide.pdf" "Page size" | cut -c1-9)" = "842 x 595" ] ||
    fail "landscape catalogue: $(info "$work/wide.pdf" Pages) of $(info "$work/wide.pdf" "Page size")"
# shellcheck disable=SC2086
"$tool" --library-sheet $lib --paper -o "$work/sheet.png" || fail "--library-sheet -o sheet.png"
[ "$("$compare" "$work/sheet.png")" = "1553x785 white" ] || fail "catalogue PNG: $("$compare" "$work/sheet.png")"
# shellcheck disable=SC2086
"$tool" --library-sheet $lib -o "$work/sheet.svg" && grep -q "Electrolytic capacitor" "$work/sheet.svg" ||
    fail "--library-sheet -o sheet.svg"
# A macro reaching a million units out of its cell is drawn smaller within it: the catalogue
# keeps its size, where the PNG failed past the largest picture and the PDF page shrank to a line.
{ cat "$root/examples/standard.mcr"; printf '{ 50\n[50] Far\nLI 100 100 1000000 100\n'; } > "$work/far.mcr"
"$tool" --library-sheet --library "$work/far.mcr" --paper -o "$work/far.png" || fail "far macro PNG"
[ "$("$compare" "$work/far.png")" = "1553x785 white" ] || fail "far macro PNG: $("$compare" "$work/far.png")"
"$tool" --library-sheet --library "$work/far.mcr" -o "$work/far.pdf" || fail "far macro PDF"
pdftotext "$work/far.pdf" - | grep -q "drawn at 1:16391.9" || fail "the far macro's scale"
"$tool" --library-sheet --library "$work/missing.mcr" -o "$work/none.png" 2> "$work/err"
[ $? -eq 1 ] && grep -q "cannot read the macro library" "$work/err" || fail "no library: $(cat "$work/err")"

echo "$failures failed"
[ "$failures" -eq 0 ]
