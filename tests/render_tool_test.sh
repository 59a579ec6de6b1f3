#!/usr/bin/env bash
# The export tool as a user meets it: exit codes, messages and the files it writes.
set -u
tool=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # description, expected status, actual status
    if [ "$2" != "$3" ]; then
        echo "FAIL: $1 (exit $3, expected $2)"
        failures=$((failures + 1))
    else
        echo "ok: $1"
    fi
}

"$tool" --help > "$work/help" 2>&1; check "--help" 0 $?
grep -q "Usage: ombrix-render \[OPTIONS\] DRAWING" "$work/help" || { echo "FAIL: help text"; failures=$((failures + 1)); }

"$tool" > /dev/null 2> "$work/err"; check "no arguments" 2 $?
[ "$(cat "$work/err")" = "ombrix-render: no drawing given; see --help" ] ||
    { echo "FAIL: one line on stderr naming the problem"; failures=$((failures + 1)); }
"$tool" --version > "$work/out" 2>&1; check "--version" 0 $?
grep -q "^ombrix-render [0-9]" "$work/out" || { echo "FAIL: version text"; failures=$((failures + 1)); }

"$tool" "$work/missing.obx" --trace > "$work/trace" 2> "$work/err"; check "missing drawing" 1 $?
grep -q "cannot read $work/missing.obx: No such file or directory" "$work/err" ||
    { echo "FAIL: reason on stderr"; failures=$((failures + 1)); }
tail -n 1 "$work/trace" | grep -qx 'host MessageBox "Error in loading..." " Error" 1' ||
    { echo "FAIL: error box in trace"; failures=$((failures + 1)); }

printf 'LI 0 0 10 10\n' > "$work/big.obx"
"$tool" "$work/big.obx" --trace --zoom "$(printf '+%.0s' $(seq 100))" > "$work/trace" 2> "$work/err"
check "zoom too large to draw" 1 $?
tail -n 1 "$work/trace" | grep -qx 'error "The drawing cannot be drawn at this zoom: a coordinate is out of range."' ||
    { echo "FAIL: error line in trace"; failures=$((failures + 1)); }

"$tool" "$root/examples/symbols.obx" -o "$work/out.png" --size 200x100 > "$work/out" 2>&1
check "png export" 0 $?
[ -s "$work/out.png" ] && [ ! -s "$work/out" ] || { echo "FAIL: png written quietly"; failures=$((failures + 1)); }
head -c 8 "$work/out.png" | od -An -c | grep -q 'P   N   G' || { echo "FAIL: not a PNG"; failures=$((failures + 1)); }

"$tool" "$root/examples/symbols.obx" -o "$work/no/such/dir/out.png" 2> "$work/err"
check "unwritable png" 1 $?

expect_error() {  # description, text expected on standard error
    grep -qF -- "$2" "$work/err" || { echo "FAIL: $1: no '$2' in: $(cat "$work/err")"; failures=$((failures + 1)); }
}

# No failure reported as success, and nothing half-written left behind.
"$tool" "$root/examples/symbols.obx" -o /dev/full --format png 2> "$work/err"; check "image to a full device" 1 $?
expect_error "full device" "cannot write /dev/full: No space left on device"
"$tool" "$root/examples/symbols.obx" --trace > /dev/full 2> "$work/err"; check "trace to a full device" 1 $?
expect_error "full trace" "cannot write to standard output: No space left on device"
cp "$root/examples/symbols.obx" "$work/self.obx"
"$tool" "$work/self.obx" -o "$work/./self.obx" 2> "$work/err"; check "-o naming the drawing" 2 $?
cmp -s "$root/examples/symbols.obx" "$work/self.obx" || { echo "FAIL: the drawing was touched"; failures=$((failures + 1)); }
"$tool" "$work/self.obx" -o "$work/lib.mcr" --library "$work/lib.mcr" 2> "$work/err"
check "-o naming the library" 2 $?
"$tool" /proc/self/mem --trace > /dev/null 2> "$work/err"; check "a read that fails midway" 1 $?
expect_error "failed read" "cannot read /proc/self/mem: Input/output error"
echo "old" > "$work/kept.png"
( ulimit -f 1; trap '' XFSZ; "$tool" "$root/examples/stress.obx" -o "$work/kept.png" --size 900x900 2> "$work/err" )
check "an image larger than the disk allows" 1 $?
[ "$(cat "$work/kept.png")" = old ] && [ -z "$(ls -A "$work" | grep ombrix-)" ] ||
    { echo "FAIL: a failed write left a partial file"; failures=$((failures + 1)); }

# Inputs that never end or mean nothing are refused, pipes are read as pipes.
mkfifo "$work/pipe"
( sleep 0.3; cat "$root/examples/sheet.obx" > "$work/pipe" ) &
timeout 10 "$tool" "$work/pipe" --trace > "$work/trace" 2> "$work/err"; check "a drawing through a FIFO" 0 $?
grep -q "screen TextOut" "$work/trace" || { echo "FAIL: the FIFO drawing drew nothing"; failures=$((failures + 1)); }
timeout 10 "$tool" - --trace < "$root/examples/sheet.obx" > "$work/trace2" 2> "$work/err"
check "a drawing on standard input" 0 $?
timeout 10 "$tool" "$root/examples/symbols.obx" --library "$work/pipe" --trace > /dev/null 2> "$work/err"
check "a FIFO as the library" 0 $?
expect_error "FIFO library" "the macro library $work/pipe cannot be read (it is a pipe, not a file)"
timeout 10 "$tool" "$root/examples/symbols.obx" --library /dev/zero --trace > /dev/null 2> "$work/err"
check "/dev/zero as the library" 0 $?
expect_error "device library" "(it is a device, not a file)"
QT_QPA_PLATFORM=xcb DISPLAY= WAYLAND_DISPLAY= "$tool" "$root/examples/symbols.obx" -o "$work/x.png" 2> "$work/err"
check "an inherited platform without a display" 0 $?

# Outputs never replace an input, never lose a picture, never leave a temporary file, and
# behave as a plain write of the name would.
cp "$root/examples/sheet.obx" "$work/x.png"
"$tool" "$work/x.png" -O "$work" 2> "$work/err"; check "-O naming an input" 2 $?
cmp -s "$root/examples/sheet.obx" "$work/x.png" || { echo "FAIL: -O replaced its input"; failures=$((failures + 1)); }
mkdir -p "$work/a" "$work/b" "$work/pictures"
cp "$root/examples/sheet.obx" "$work/a/x.obx"; cp "$root/examples/symbols.obx" "$work/b/x.obx"
"$tool" "$work/a/x.obx" "$work/b/x.obx" -O "$work/pictures" 2> "$work/err"
check "-O with two drawings of one name" 2 $?
expect_error "name clash" "$work/a/x.obx and $work/b/x.obx would both be written to $work/pictures/x.png; nothing was written"
[ -z "$(ls -A "$work/pictures")" ] || { echo "FAIL: a clash wrote something"; failures=$((failures + 1)); }
# The library among the pictures -O would write: refused before anything is written, the
# library untouched; the first drawing's picture, which is no input, is not written either.
mkdir -p "$work/library-folder"
cp "$root/examples/standard.mcr" "$work/library-folder/x.png"
"$tool" "$root/examples/sheet.obx" "$work/a/x.obx" -O "$work/library-folder" \
    --library "$work/library-folder/x.png" 2> "$work/err"
check "-O naming the library" 2 $?
expect_error "library among the outputs" "$work/library-folder/x.png would replace the macro library; nothing was written"
cmp -s "$root/examples/standard.mcr" "$work/library-folder/x.png" && [ ! -e "$work/library-folder/sheet.png" ] ||
    { echo "FAIL: -O wrote over its library or wrote a picture"; failures=$((failures + 1)); }
echo "old" > "$work/kept2.png"
# With SIGXFSZ as a shell leaves it (its default ends a program): the tool ignores it, and the
# write fails with the system's reason.
( ulimit -f 1; exec "$tool" "$root/examples/stress.obx" -o "$work/kept2.png" --size 900x900 2> "$work/err" )
check "a file-size limit while writing" 1 $?
expect_error "file-size limit" "cannot write $work/kept2.png: File too large"
[ "$(cat "$work/kept2.png")" = old ] && [ -z "$(ls -A "$work" | grep ombrix-)" ] ||
    { echo "FAIL: a file-size limit left a temporary file or a partial picture"; failures=$((failures + 1)); }
"$tool" "$root/examples/sheet.obx" -o /dev/stdout --format png > "$work/stdout.png"
check "-o /dev/stdout into a file" 0 $?
"$tool" "$root/examples/sheet.obx" -o /dev/fd/1 --format png > "$work/fd1.png"
check "-o /dev/fd/1 into a file" 0 $?
cmp -s "$work/stdout.png" "$work/fd1.png" && [ -s "$work/fd1.png" ] ||
    { echo "FAIL: /dev/stdout and /dev/fd/1 differ"; failures=$((failures + 1)); }
echo "old" > "$work/real.png"; ln -s real.png "$work/link.png"; chmod 640 "$work/real.png"
"$tool" "$root/examples/sheet.obx" -o "$work/link.png"; check "-o naming a link" 0 $?
[ -L "$work/link.png" ] && cmp -s "$work/real.png" "$work/stdout.png" ||
    { echo "FAIL: the link was replaced, or its file not written"; failures=$((failures + 1)); }
[ "$(stat -c %a "$work/real.png")" = 640 ] ||
    { echo "FAIL: the picture lost its permissions: $(stat -c %a "$work/real.png")"; failures=$((failures + 1)); }

# Reading is bounded in bytes, whatever the bytes: a run of carriage returns ends no line.
head -c 40000000 /dev/zero | tr '\0' '\r' > "$work/cr.obx"
timeout 120 "$tool" "$work/cr.obx" --trace > /dev/null 2> "$work/err"; check "40 MB of carriage returns" 0 $?
expect_error "a drawing past 16 MiB" "the file is longer than 16 MiB; reading stopped there and the rest was ignored"
timeout 120 "$tool" "$root/examples/symbols.obx" --library "$work/cr.obx" --trace > /dev/null 2> "$work/err"
check "a library of 40 MB of carriage returns" 0 $?
expect_error "a library past 16 MiB" "the macro library is longer than 16 MiB; only its first 0 lines are used"

# File names are bytes: one that is not valid UTF-8 is read and written as it is.
cp "$root/examples/sheet.obx" "$work/$(printf 'n\xff.obx')"
"$tool" "$work/$(printf 'n\xff.obx')" -o "$work/$(printf 'o\xff.png')"; check "a file name that is not UTF-8" 0 $?
[ -s "$work/$(printf 'o\xff.png')" ] || { echo "FAIL: the picture of a non-UTF-8 name"; failures=$((failures + 1)); }
"$tool" --frob 2> "$work/err"; check "an unknown option" 2 $?
[ "$(cat "$work/err")" = "ombrix-render: Unknown option 'frob'; see --help" ] ||
    { echo "FAIL: unknown option: $(cat "$work/err")"; failures=$((failures + 1)); }

# What the output is decides, not how its name reads: a pipe another program reads and a device
# are written as a plain write would; a socket and a link that loops are refused, left as they
# are; a file in /dev/shm is a file, replaced whole by a new one.
mkfifo "$work/pipe.png"
cat "$work/pipe.png" > "$work/through-pipe.png" &
reader=$!
timeout 60 "$tool" "$root/examples/sheet.obx" -o "$work/pipe.png" --format png; check "-o a pipe that is read" 0 $?
wait $reader
cmp -s "$work/through-pipe.png" "$work/stdout.png" || { echo "FAIL: the picture through a pipe differs"; failures=$((failures + 1)); }
"$tool" "$root/examples/sheet.obx" -o /dev/null --format png; check "-o /dev/null" 0 $?
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$work/socket.png"
"$tool" "$root/examples/sheet.obx" -o "$work/socket.png" 2> "$work/err"; check "-o a socket" 1 $?
expect_error "socket" "cannot write $work/socket.png: it is a socket, not a file"
[ -S "$work/socket.png" ] || { echo "FAIL: the socket was replaced"; failures=$((failures + 1)); }
ln -s loop.png "$work/loop.png"
"$tool" "$root/examples/sheet.obx" -o "$work/loop.png" 2> "$work/err"; check "-o a link that loops" 1 $?
expect_error "looping link" "cannot write $work/loop.png: its symbolic links lead round in a loop"
[ "$(readlink "$work/loop.png")" = loop.png ] || { echo "FAIL: the looping link was replaced"; failures=$((failures + 1)); }
if shared=$(mktemp -d /dev/shm/ombrix-render-XXXXXX 2> /dev/null); then
    echo old > "$shared/kept.png"
    inode=$(stat -c %i "$shared/kept.png")
    "$tool" "$root/examples/sheet.obx" -o "$shared/kept.png"; check "-o a file in /dev/shm" 0 $?
    cmp -s "$shared/kept.png" "$work/stdout.png" && [ "$(stat -c %i "$shared/kept.png")" != "$inode" ] ||
        { echo "FAIL: a file in /dev/shm was not replaced whole"; failures=$((failures + 1)); }
    "$tool" "$root/examples/sheet.obx" -o "$shared/new.png"; check "-o a new file in /dev/shm" 0 $?
    cmp -s "$shared/new.png" "$work/stdout.png" || { echo "FAIL: a new file in /dev/shm"; failures=$((failures + 1)); }
    rm -rf "$shared"
fi

# A folder that takes no new file: a file there that may be written is written over in place,
# and the tool says so; a new one is refused. Root writes anything, so it writes as any user.
as_any_user=()
[ "$(id -u)" = 0 ] && as_any_user=(setpriv "--bounding-set=-dac_override,-dac_read_search")
if [ "$(id -u)" != 0 ] || command -v setpriv > /dev/null; then
    mkdir "$work/closed"; echo old > "$work/closed/open.png"; chmod 555 "$work/closed"
    "${as_any_user[@]}" "$tool" "$root/examples/sheet.obx" -o "$work/closed/open.png" 2> "$work/err"
    check "-o a file in a folder that takes no new file" 0 $?
    expect_error "in place" "ombrix-render: warning: $work/closed/open.png: written over in place: its folder takes no new file"
    cmp -s "$work/closed/open.png" "$work/stdout.png" || { echo "FAIL: the file in a closed folder"; failures=$((failures + 1)); }
    "${as_any_user[@]}" "$tool" "$root/examples/sheet.obx" -o "$work/closed/new.png" 2> "$work/err"
    check "-o a new file in a folder that takes none" 1 $?
    expect_error "closed folder" "cannot write $work/closed/new.png: Permission denied"
    chmod 755 "$work/closed"
else
    echo "skipped: a closed folder as root needs setpriv to write as any user"
fi

# Another user's file in a folder open to all: refused where that user alone may write it, and
# written keeping its owner where anyone may, as a plain write does either.
if [ "$(id -u)" = 0 ] && command -v setpriv > /dev/null; then
    as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chmod 711 "$work"; mkdir -m 777 "$work/open"
    echo old > "$work/open/theirs.png"; chmod 644 "$work/open/theirs.png"
    echo old > "$work/open/shared.png"; chmod 666 "$work/open/shared.png"
    "${as_nobody[@]}" "$tool" "$root/examples/sheet.obx" -o "$work/open/theirs.png" 2> "$work/err"
    check "-o another user's file in a folder open to all" 1 $?
    expect_error "another user's file" "cannot write $work/open/theirs.png: Permission denied"
    [ "$(cat "$work/open/theirs.png")" = old ] && [ "$(stat -c %U "$work/open/theirs.png")" = root ] ||
        { echo "FAIL: another user's file was replaced"; failures=$((failures + 1)); }
    "${as_nobody[@]}" "$tool" "$root/examples/sheet.obx" -o "$work/open/shared.png" 2> "$work/err"
    check "-o another user's file that anyone may write" 0 $?
    cmp -s "$work/open/shared.png" "$work/stdout.png" && [ "$(stat -c %U "$work/open/shared.png")" = root ] ||
        { echo "FAIL: a file anyone may write lost its owner or its picture"; failures=$((failures + 1)); }
    chmod 700 "$work"
else
    echo "skipped: another user's file needs root and setpriv to write as another user"
fi

echo "old" > "$work/named.png"; ln "$work/named.png" "$work/other-name.png"
"$tool" "$root/examples/sheet.obx" -o "$work/named.png"; check "-o naming a file with two names" 0 $?
cmp -s "$work/other-name.png" "$work/stdout.png" && [ "$work/named.png" -ef "$work/other-name.png" ] ||
    { echo "FAIL: a hard link lost the new picture"; failures=$((failures + 1)); }

# Only the caption line that shows is kept: a flood of them takes no more memory than one.
yes '[' | head -c 20000000 | timeout 120 "$tool" - --trace > "$work/trace" 2> "$work/err"
check "20 MB of caption lines" 0 $?
[ "$(grep -c '^host Caption' "$work/trace")" = 2 ] ||
    { echo "FAIL: caption lines: $(grep -c '^host Caption' "$work/trace") captions set"; failures=$((failures + 1)); }

# Pictures of a given size: the zoom is chosen so that everything fits, the bounding side exact.
size_of() { identify -format "%wx%h" "$1" 2> /dev/null; }
expect_size() {  # description, file, WxH
    [ "$(size_of "$2")" = "$3" ] || { echo "FAIL: $1: $(size_of "$2"), expected $3"; failures=$((failures + 1)); }
}
"$tool" "$root/examples/symbols.obx" --width 256 -o "$work/w.png"; check "--width" 0 $?
case $(size_of "$work/w.png") in 256x*) ;; *) echo "FAIL: --width 256 gives $(size_of "$work/w.png")"; failures=$((failures + 1)) ;; esac
"$tool" "$root/examples/symbols.obx" --height 100 -o "$work/h.png"; check "--height" 0 $?
case $(size_of "$work/h.png") in *x100) ;; *) echo "FAIL: --height 100 gives $(size_of "$work/h.png")"; failures=$((failures + 1)) ;; esac
"$tool" "$root/examples/stress.obx" --quiet --fit -o "$work/far.png" 2> "$work/err"
check "a drawing too far spread to fit at its zoom" 1 $?
expect_error "far drawing" "zoom out with --zoom or --scale, or fit it into --width and --height"
"$tool" "$root/examples/stress.obx" --quiet --width 300 --height 300 -o "$work/far.png"
check "the far drawing fitted into 300x300, as the refusal says" 0 $?
case $(size_of "$work/far.png") in 300x*) ;; *) echo "FAIL: far drawing: $(size_of "$work/far.png")"; failures=$((failures + 1)) ;; esac
"$tool" "$root/examples/symbols.obx" --width 100 --zoom + -o "$work/x.png" 2> "$work/err"
check "--width with --zoom" 2 $?
printf '' > "$work/empty.obx"
"$tool" "$work/empty.obx" --thumbnail 128 -o "$work/t.png"; check "the thumbnail of an empty drawing" 0 $?
expect_size "empty thumbnail: a blank page" "$work/t.png" 128x128
"$tool" "$work/empty.obx" --width 64 -o "$work/t.png"; check "an empty drawing fitted into a width" 0 $?
expect_size "empty drawing, --width" "$work/t.png" 64x64

# A device pixel ratio multiplies the pixels, for PNG only.
"$tool" "$root/examples/sheet.obx" --device-pixel-ratio 1.5 -o "$work/r.png"; check "--device-pixel-ratio" 0 $?
expect_size "ratio 1.5" "$work/r.png" 782x458
"$tool" "$root/examples/sheet.obx" --device-pixel-ratio 2 -o "$work/r.svg" 2> "$work/err"
check "--device-pixel-ratio with SVG" 2 $?
expect_error "ratio with SVG" "--device-pixel-ratio makes PNG pictures, not svg"

# The pixel limit holds for device pixels; a picture there is no memory for is one line, exit 1.
"$tool" "$root/examples/sheet.obx" --size 16384x16384 --device-pixel-ratio 8 -o "$work/r.png" 2> "$work/err"
check "--size past the limit in device pixels" 2 $?
[ "$(cat "$work/err")" = "ombrix-render: --size 16384x16384 at --device-pixel-ratio 8 is 131072 device pixels on a side, more than 16384; see --help" ] ||
    { echo "FAIL: device pixels: $(cat "$work/err")"; failures=$((failures + 1)); }
# The edge exactly: 16384 pixels, or device pixels, on a side are drawn; one more is refused.
# The size from the PNG's header: image readers refuse sides this long by their own policy.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }
while read -r status size args; do
    # shellcheck disable=SC2086
    "$tool" "$root/examples/sheet.obx" $args -o "$work/edge.png" 2> "$work/err"
    check "$args" "$status" $?
    if [ "$status" = 0 ]; then
        [ "$(png_size "$work/edge.png")" = "$size" ] ||
            { echo "FAIL: $args: $(png_size "$work/edge.png"), expected $size"; failures=$((failures + 1)); }
    else
        expect_error "$args" "${size//_/ }"
    fi
    rm -f "$work/edge.png"
done <<'CASES'
0 16384x1 --size 16384x1
0 1x16384 --size 1x16384
2 16385x1' --size 16385x1
2 1x16385' --size 1x16385
0 16384x2 --size 8192x1 --device-pixel-ratio 2
0 4x16384 --size 1x4096 --device-pixel-ratio 4
2 is_16386_device_pixels --size 8193x1 --device-pixel-ratio 2
0 16383x2 --size 10922x1 --device-pixel-ratio 1.5
2 is_16385_device_pixels --size 10923x1 --device-pixel-ratio 1.5
2 is_16385_device_pixels --size 16384x1 --device-pixel-ratio 1.00001
CASES
"$tool" "$root/examples/sheet.obx" --thumbnail 4096 --device-pixel-ratio 5 -o "$work/r.png" 2> "$work/err"
check "--thumbnail past the limit in device pixels" 2 $?
expect_error "thumbnail in device pixels" "--thumbnail 4096 at --device-pixel-ratio 5 is 20480 device pixels"
if ldd "$tool" | grep -q libasan; then
    echo "skipped: no memory for a picture (the sanitizers reserve more address space than the limit)"
else
    (ulimit -v 1000000; "$tool" "$root/examples/sheet.obx" --size 16384x16384 -o "$work/big.png" 2> "$work/err")
    check "a picture there is no memory for" 1 $?
    [ "$(cat "$work/err")" = "ombrix-render: $root/examples/sheet.obx: not enough memory for a 16384x16384 picture" ] ||
        { echo "FAIL: no memory: $(cat "$work/err")"; failures=$((failures + 1)); }
    [ ! -e "$work/big.png" ] || { echo "FAIL: a picture without memory was written"; failures=$((failures + 1)); }
fi

# Every legal name works: the temporary name beside it is never longer than a name may be.
longest=$(printf 'n%.0s' $(seq 251)).png
"$tool" "$root/examples/sheet.obx" -o "$work/$longest" 2> "$work/err"; check "an output name of 255 bytes" 0 $?
[ -s "$work/$longest" ] || { echo "FAIL: the longest name was not written"; failures=$((failures + 1)); }

# A name is shown, never obeyed: escapes, control bytes and bidirectional controls reach the
# terminal written out, from every program.
hostile=$(printf 'x\033]0;title\007\033[2J\342\200\256y.obx')
shown='x\x1b]0;title\x07\x1b[2J\u{202e}y.obx'
bin=$(dirname "$tool")
for run in "$tool $work/$hostile --trace" "$tool $root/examples/sheet.obx -o $work/none/$hostile" \
           "$bin/ombrix-check $work/$hostile" "$bin/ombrix-diff $work/$hostile $root/examples/sheet.obx" \
           "$bin/ombrix-diff $root/examples/sheet.obx $root/examples/sheet.obx -o $work/none/$hostile.png"; do
    $run > /dev/null 2> "$work/err"
    if LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]\|\xe2\x80\xae' "$work/err" || ! grep -qF "$shown" "$work/err"; then
        echo "FAIL: a hostile name from ${run%% *}: $(od -c "$work/err" | head -3)"; failures=$((failures + 1))
    else
        echo "ok: a hostile name is shown escaped by $(basename "${run%% *}")"
    fi
done
mkdir -p "$work/in"; cp "$root/examples/sheet.obx" "$work/in/$hostile"
"$tool" "$work/in/$hostile" -O "$work/pictures" > /dev/null 2> "$work/err"
check "-O with a hostile name" 0 $?

# A warning is said once, however the picture is drawn.
for args in "-o $work/stress.png" "--fit --width 300 -o $work/stress.png" "-o $work/stress.svg"; do
    # shellcheck disable=SC2086
    "$tool" $args --library "$root/examples/standard.mcr" "$root/examples/stress.obx" 2> "$work/err"
    [ "$(grep -c "reading stopped at the 1000th primitive" "$work/err")" = 1 ] ||
        { echo "FAIL: the stress example's warning once ($args)"; failures=$((failures + 1)); }
done

echo "$failures failed"
[ "$failures" -eq 0 ]
