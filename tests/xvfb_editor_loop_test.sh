#!/usr/bin/env bash
# The real window and the real language server as one loop, on a real X server, with npm's
# protocol client as the editor: the buffer's unsaved text is drawn in the window (the export
# tool's pixels of that text, the caption saying so), a line opened from the window goes to the
# editor that has the file open (window/showDocument) and starts no editor of its own, and the
# buffer closed brings the file's picture back.
set -u
viewer=$1
server=$2
tool=$3
examples=$4
compare=$5
build=$6
here=$(cd "$(dirname "$0")" && pwd)
for program in Xvfb xwininfo xdotool import convert; do
    if ! command -v $program > /dev/null; then
        echo "$program is not installed: skipped"
        exit 77
    fi
done
# shellcheck source=tests/lsp/install_client.sh
. "$here/lsp/install_client.sh"
install_protocol_client "$build" || exit $?
work=$(mktemp -d)
# shellcheck source=tests/xvfb_start.sh
. "$here/xvfb_start.sh"
start_xvfb 1280x1024x24
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }

cp "$examples/standard.mcr" "$work/standard.mcr"
printf 'LI 0 0 100 60\n' > "$work/drawing.obx"
added='EP 10 10 40 30\nMC 60 20 0 0 6\n'
printf "LI 0 0 100 60\\n$added" > "$work/buffer.obx"
printf '#!/bin/sh\necho "$1 $2" > "%s/started"\n' "$work" > "$work/editor.sh"
chmod +x "$work/editor.sh"

OMBRIX_EDITOR="$work/editor.sh %f %l" QT_QPA_PLATFORM=xcb "$viewer" --library "$work/standard.mcr" \
    "$work/drawing.obx" > "$work/viewer.out" 2>&1 &
viewer_pid=$!
found_by_name() { found=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -n 1); [ -n "$found" ]; }
wait_for_name() {
    local found=""
    wait_until found_by_name "$1" || return 1
    echo "$found"
}
caption_is() { [ "$(xdotool getwindowname "$window" 2> /dev/null)" = "$1" ]; }
shows() {  # picture of the export tool, cut as the drawing area shows it
    import -window "$window" -crop 519x303+9+41 +repage "$work/shown.png" 2> /dev/null &&
        "$compare" "$1" "$work/shown.png" | grep -q ", differ 0,"
}
picture_of() {  # drawing, picture
    "$tool" "$1" --library "$work/standard.mcr" -o "$work/whole.png" &&
        convert "$work/whole.png" -crop 519x303+1+1 +repage "$2"
}
picture_of "$work/drawing.obx" "$work/file.png"
picture_of "$work/buffer.obx" "$work/buffer.png"

# The editor: orders through a pipe, what the server asked of it in a file.
mkfifo "$work/orders"
NODE_PATH=$client_modules node "$here/lsp/window_loop_client.js" "$server" "$work/standard.mcr" \
    "$work/drawing.obx" "$(printf "$added")" < "$work/orders" > "$work/editor.out" 2>&1 &
editor_pid=$!
exec 4> "$work/orders"
editor_said() { grep -qx "$1" "$work/editor.out"; }
order() { echo "$1" >&4; wait_until editor_said "done $1" || fail "the editor's $1 was not taken"; }

caption="Ombrix: $work/drawing.obx"
if ! box=$(wait_for_name '^ Load done$') || ! dismiss_box "$box" ||
    ! window=$(wait_for_name "^$caption\$"); then
    fail "the window did not open the drawing"; cat "$work/viewer.out"
elif ! wait_until editor_said ready; then
    fail "the language server did not start"; cat "$work/editor.out"
else
    order open
    order change
    wait_until caption_is "$caption [unsaved text from the editor]" ||
        fail "the caption does not say the text is unsaved: $(xdotool getwindowname "$window")"
    wait_until shows "$work/buffer.png" ||
        fail "the window does not draw the buffer's text ($("$compare" "$work/buffer.png" "$work/shown.png"))"
    # The first figure selected, its line opened: the editor that has the file is asked.
    give_keyboard "$window" || fail "the window takes the keyboard"
    xdotool key Tab ctrl+e
    wait_until editor_said "shown file://$work/drawing.obx 0 0 true" ||
        fail "the running editor was not asked to show line 1: $(grep shown "$work/editor.out")"
    [ ! -e "$work/started" ] || fail "an editor was started: $(cat "$work/started")"
    xdotool key Escape
    order close
    wait_until caption_is "$caption" || fail "the caption still says unsaved after the buffer closed"
    # With no editor holding the file, a line opened starts the editor of OMBRIX_EDITOR.
    xdotool key Tab ctrl+e
    wait_until test -s "$work/started" || fail "no editor was started once the buffer closed"
    [ "$(cat "$work/started" 2> /dev/null)" = "$work/drawing.obx 1" ] ||
        fail "the editor started was given $(cat "$work/started" 2> /dev/null)"
    order quit
fi
exec 4>&-
wait $editor_pid 2> /dev/null
kill -TERM $viewer_pid
wait $viewer_pid 2> /dev/null
echo "$(( failures == 0 ? 1 : 0 )) passed, $failures failed"
[ "$failures" -eq 0 ]
