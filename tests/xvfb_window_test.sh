#!/usr/bin/env bash
# The real viewer on a real X server: it opens a drawing named on its command line, zooms with
# Ctrl+wheel, follows an edit of its file, shows the export tool's pixels throughout, and quits
# cleanly when asked; in compare mode, F7 with Ctrl+E or Enter opens a change's line; a figure
# beyond the scroll bars' reach is shown, a factor typed into the zoom box zooms to it, and N
# and P browse the folder without a box.
set -u
viewer=$1
tool=${2:-}
examples=${3:-}
compare=${4:-}
# Without any of its tools the pixel checks could not run: skipped, never passed.
for program in Xvfb xwininfo xdotool import convert; do
    if ! command -v $program > /dev/null; then
        echo "$program is not installed: skipped"
        exit 77
    fi
done
work=$(mktemp -d)
# shellcheck source=tests/xvfb_start.sh
. "$(dirname "$0")/xvfb_start.sh"
start_xvfb 1800x1200x24
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }

full=no
if [ -n "$tool" ]; then
    full=yes
    cp "$examples/symbols.obx" "$work/drawing.obx"
    cp "$examples/standard.mcr" "$work/standard.mcr"
    QT_QPA_PLATFORM=xcb "$viewer" --library "$work/standard.mcr" "$work/drawing.obx" > "$work/out" 2>&1 &
else
    QT_QPA_PLATFORM=xcb "$viewer" > "$work/out" 2>&1 &
fi
pid=$!
viewer_runs() { kill -0 $pid 2> /dev/null; }
found_by_name() { found=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -n 1); [ -n "$found" ]; }
wait_for_name() {  # a window name (regular expression); prints the id of a window shown by it
    local found=""
    local end=$((SECONDS + patience))
    until found_by_name "$1"; do
        [ "$SECONDS" -lt "$end" ] && viewer_runs || return 1
        sleep 0.1
    done
    echo "$found"
}
if ! wait_for_name '^(frmMain|Ombrix: .*)$' > /dev/null; then
    echo "FAIL: the window did not appear"; cat "$work/out"; kill $pid 2> /dev/null; exit 1
fi

# Whether the window shows this picture now in this region of it (WxH+X+Y); what it shows is
# left in shown.png.
shows() {  # picture, region
    import -window "$window" -crop "$2" +repage "$work/shown.png" 2> /dev/null &&
        "$compare" "$1" "$work/shown.png" | grep -q ", differ 0,"
}

if [ $full = yes ]; then
    # The drawing's area of the window against the export tool's picture of the same view.
    same_as_tool() {  # description, extra export options...
        local what=$1; shift
        "$tool" "$work/drawing.obx" --library "$work/standard.mcr" -o "$work/whole.png" "$@"
        # The frame that shows the keyboard's focus runs along the area's edge: the drawing is
        # compared one pixel in from each edge.
        convert "$work/whole.png" -crop 519x303+1+1 +repage "$work/tool.png"
        # The window gets there in its own time: a redraw, a file watch that settles.
        wait_until shows "$work/tool.png" 519x303+9+41 ||
            fail "$what: the window differs from the export tool ($("$compare" "$work/tool.png" "$work/shown.png"))"
    }
    if ! box=$(wait_for_name '^ Load done$') || ! dismiss_box "$box"; then
        fail "the Done box of the file argument"
    fi
    window=$(wait_for_name "^Ombrix: $work/drawing.obx") || fail "the caption names the file"
    if [ -n "${window:-}" ]; then
        same_as_tool "the file argument"
        # Ctrl+wheel zooms about the pointer, at (192, 110) of the drawing area: the unit there,
        # (48, 27.5), stays there at zoom 6, as near as whole units of scroll go.
        xdotool mousemove --window "$window" 200 150 keydown ctrl click 4 keyup ctrl
        same_as_tool "Ctrl+wheel" --zoom + --scroll 16,9
        printf 'LI 0 0 100 60\nEP 10 10 40 30\n' >> "$work/drawing.obx"
        same_as_tool "an edit of the file" --zoom + --scroll 16,9
        xdotool mousemove --window "$window" 200 150 click 5
        same_as_tool "the wheel" --zoom + --scroll 16,12
        # Ctrl+- zooms about the middle of the area: (59.4, 37.4) stays there at zoom 4.
        give_keyboard "$window" || fail "the window takes the keyboard"
        xdotool key ctrl+minus
        same_as_tool "Ctrl+-" --zoom +- --scroll -6,-1
        # 40 pixels right and 20 up at zoom 4: the view moves 10 units left and 5 down.
        xdotool mousemove --window "$window" 200 150 mousedown 1 mousemove --window "$window" 220 140 \
            mousemove --window "$window" 240 130 mouseup 1
        same_as_tool "dragging the drawing" --zoom +- --scroll -16,4
    fi
fi

geometry=$(xwininfo -name "$(xdotool getwindowname "${window:-0}" 2> /dev/null || echo frmMain)" 2> /dev/null |
    grep -E 'Width|Height' | tr -s ' ' | tr '\n' ' ')
echo "window shown: $geometry"
kill -TERM $pid
status=0
wait $pid || status=$?
if [ $status -ne 0 ]; then
    fail "the viewer ended with status $status"; cat "$work/out"
fi
# On screens of 2 and 1.5 device pixels per pixel the drawing area shows the export tool's PNG at
# that ratio, pixel for pixel (the last, partly covered device column and row left out).
if [ $full = yes ]; then
    for ratio in 2 1.5; do
        QT_SCALE_FACTOR=$ratio QT_QPA_PLATFORM=xcb "$viewer" --library "$work/standard.mcr" \
            "$work/drawing.obx" > "$work/out" 2>&1 &
        pid=$!
        if ! box=$(wait_for_name '^ Load done$') || ! dismiss_box "$box"; then
            fail "ratio $ratio: the Done box"; cat "$work/out"; kill $pid; wait $pid; continue
        fi
        window=$(wait_for_name "^Ombrix: $work/drawing.obx") || fail "ratio $ratio: the window"
        read -r w h x y <<< "$(awk -v r=$ratio 'BEGIN { printf "%d %d %d %d", 521 * r, 305 * r, 8 * r, 40 * r }')"
        "$tool" "$work/drawing.obx" --library "$work/standard.mcr" --device-pixel-ratio $ratio -o "$work/tool.png"
        convert "$work/tool.png" -crop "${w}x${h}+0+0" +repage "$work/tool-cut.png"
        wait_until shows "$work/tool-cut.png" "${w}x${h}+$x+$y" ||
            fail "ratio $ratio: the window differs from --device-pixel-ratio $ratio ($("$compare" "$work/tool-cut.png" "$work/shown.png"))"
        kill -TERM $pid; wait $pid 2> /dev/null
    done
fi

# The command line's FILE:LINE and --find, end to end: each start shows another part of the
# drawing than a plain start does (the figure of the line, or the match, centred and
# highlighted), and two lines show two pictures.
if [ $full = yes ]; then
    printf 'LI 0 0 20 10\nRV 40 20 60 30\nTE 400 300 far lamp\n' > "$work/far.obx"
    "$tool" "$work/far.obx" --library "$work/standard.mcr" -o "$work/whole.png"
    convert "$work/whole.png" -crop 519x303+1+1 +repage "$work/plain.png"
    differs() { ! "$compare" "$1" "$2" | grep -q ", differ 0,"; }
    # The window has moved off the plain start's picture and drawn where it went: what it shows
    # differs from that picture, and is the same a moment later.
    moved_and_drawn() {
        import -window "$window" -crop 519x303+9+41 +repage "$work/moved.png" 2> /dev/null &&
            differs "$work/plain.png" "$work/moved.png" && sleep 0.25 &&
            shows "$work/moved.png" 519x303+9+41
    }
    started_picture() {  # picture file, viewer arguments...
        local picture=$1; shift
        QT_QPA_PLATFORM=xcb "$viewer" --library "$work/standard.mcr" "$@" > "$work/out" 2>&1 &
        pid=$!
        # A plain start confirms the load in its box; an editor's line or text is gone to without
        # one, the load's words in the top row.
        if [ "$*" = "$work/far.obx" ] && { ! box=$(wait_for_name '^ Load done$') || ! dismiss_box "$box"; }; then
            fail "$*: the Done box"; kill $pid; wait $pid; return
        fi
        window=$(wait_for_name "^Ombrix: $work/far.obx") || { fail "$*: the window"; kill $pid; wait $pid; return; }
        # A plain start shows the export tool's picture; the others wait until the window moved.
        if [ "$*" = "$work/far.obx" ]; then
            wait_until shows "$work/plain.png" 519x303+9+41 || fail "a plain start differs from the export tool"
        else
            wait_until moved_and_drawn || fail "$* shows what a plain start shows"
        fi
        cp "$work/shown.png" "$picture"
        kill -TERM $pid; wait $pid 2> /dev/null
    }
    started_picture "$work/plain-shown.png" "$work/far.obx"
    started_picture "$work/line2.png" "$work/far.obx:2"
    started_picture "$work/line3.png" "$work/far.obx:3:1"
    started_picture "$work/find.png" --find LAMP "$work/far.obx"
    differs "$work/line2.png" "$work/line3.png" || fail "FILE:2 and FILE:3 show the same"
fi

# Compare mode from the keyboard: F7 goes to a change, and Ctrl+E and Enter open its line in the
# editor OMBRIX_EDITOR names (here one that writes what it was given): OLD's line for what OLD
# alone drew, NEW's for what NEW adds.
if [ $full = yes ]; then
    printf 'LI 0 0 100 0\nLI 0 40 100 40\nSA 50 20\n' > "$work/old.obx"
    printf 'LI 0 0 100 0\nLI 0 40 100 40\nLI 10 30 90 30\n' > "$work/new.obx"
    printf '#!/bin/sh\necho "$1 $2" > "%s/opened"\n' "$work" > "$work/editor.sh"
    chmod +x "$work/editor.sh"
    OMBRIX_EDITOR="$work/editor.sh %f %l" QT_QPA_PLATFORM=xcb "$viewer" --library \
        "$work/standard.mcr" --compare "$work/old.obx" "$work/new.obx" > "$work/out" 2>&1 &
    pid=$!
    opened_is() { [ "$(cat "$work/opened" 2> /dev/null)" = "$1" ]; }
    if ! box=$(wait_for_name '^ Load done$') || ! dismiss_box "$box"; then
        fail "compare: the Done box"; cat "$work/out"
    elif ! window=$(wait_for_name '^Ombrix: compare ') || ! give_keyboard "$window"; then
        fail "compare: the window"
    else
        xdotool key F7 ctrl+e
        wait_until opened_is "$work/old.obx 3" || fail "compare: F7, Ctrl+E opened $(cat "$work/opened" 2> /dev/null)"
        xdotool key F7 Return
        wait_until opened_is "$work/new.obx 3" || fail "compare: F7, Enter opened $(cat "$work/opened" 2> /dev/null)"
    fi
    kill -TERM $pid; wait $pid 2> /dev/null
fi

# A figure beyond the scroll bars' reach, gone to from the command line, is shown (zoomed out to)
# rather than a black area; browsing the folder with N and P opens each drawing without a box
# (a box would hold the next key from the window) and fitted when it has no remembered view.
if [ $full = yes ]; then
    mkdir "$work/folder"
    printf 'LI 0 0 100 60\n' > "$work/folder/a.obx"
    printf 'RV 5000 4000 5100 4060\n' > "$work/folder/b.obx"
    printf 'EP 0 0 80 40\n' > "$work/folder/c.obx"
    lit() { import -window "$window" -crop 519x303+9+41 +repage "$work/area.png" 2> /dev/null &&
        [ "$(convert "$work/area.png" -format '%[fx:maxima]' info:)" != 0 ]; }
    caption_names() { [ "$(xdotool getwindowname "$window" 2> /dev/null)" = "Ombrix: $work/folder/$1" ]; }
    # The start view of b.obx is all black: what shows of it there is what going to it showed.
    "$tool" "$work/folder/b.obx" -o "$work/start.png"
    [ "$(convert "$work/start.png" -format '%[fx:maxima]' info:)" = 0 ] || fail "b.obx's start view is not black"
    QT_QPA_PLATFORM=xcb "$viewer" --library "$work/standard.mcr" "$work/folder/b.obx:1" > "$work/out" 2>&1 &
    pid=$!
    if ! window=$(wait_for_name "^Ombrix: $work/folder/b.obx"); then
        fail "b.obx:1: the window"; cat "$work/out"
    else
        wait_until lit || fail "b.obx:1, beyond the scroll bars' reach, shows a black area"
    fi
    kill -TERM $pid; wait $pid 2> /dev/null
    QT_QPA_PLATFORM=xcb "$viewer" --library "$work/standard.mcr" "$work/folder/a.obx" > "$work/out" 2>&1 &
    pid=$!
    if ! box=$(wait_for_name '^ Load done$') || ! dismiss_box "$box"; then
        fail "browsing: the Done box of the file argument"; cat "$work/out"
    elif ! window=$(wait_for_name "^Ombrix: $work/folder/a.obx") || ! give_keyboard "$window"; then
        fail "browsing: the window"
    else
        # A factor typed into the zoom box and Enter: that zoom about the area's middle, exactly
        # (the start view's zoom 4 at 0,0 keeps the unit (65.1, 38.1) in the middle at zoom 8).
        "$tool" "$work/folder/a.obx" --scale 8 --scroll 33,19 -o "$work/whole.png"
        convert "$work/whole.png" -crop 519x303+1+1 +repage "$work/zoomed.png"
        xdotool mousemove --window "$window" 355 18 click 1 key ctrl+a type 8
        xdotool key Return
        wait_until shows "$work/zoomed.png" 519x303+9+41 ||
            fail "the zoom box's 8 and Enter differ from the export tool's --scale 8 ($("$compare" "$work/zoomed.png" "$work/shown.png"))"
        # The keyboard back to the drawing: a click where nothing is drawn.
        xdotool mousemove --window "$window" 500 330 click 1
        xdotool key n
        wait_until caption_names b.obx || fail "N did not open b.obx"
        xdotool key n
        wait_until caption_names c.obx || fail "a second N did not open c.obx: a box after N?"
        xdotool key p
        wait_until caption_names b.obx || fail "P did not open b.obx again"
        wait_until lit || fail "b.obx opened by P is not fitted: its figure lies beyond the start view"
        ! found_by_name '^ Load done$' || fail "browsing showed a Done box"
    fi
    kill -TERM $pid; wait $pid 2> /dev/null
fi

echo "$(( failures == 0 ? 1 : 0 )) passed, $failures failed"
[ "$failures" -eq 0 ]
