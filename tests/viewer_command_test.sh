#!/usr/bin/env bash
# The viewer's command line where there is no display to open a window on.
set -u
viewer=$1
failures=0
check() { [ "$2" = "$3" ] || { echo "FAIL: $1 (got '$3')"; failures=$((failures + 1)); }; }
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$viewer" 2>&1); status=$?
check "no display: the reason" "ombrix: no display to open the window on; use ombrix-render for images" "$out"
check "no display: exit 1" 1 $status
out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=wayland "$viewer" 2>&1); status=$?
check "no Wayland display: exit 1" 1 $status
"$viewer" --help | grep -q "^Usage: ombrix \[--library FILE\] \[--find TEXT\] \[--new-window\] \[DRAWING | DRAWING:LINE\[:COL\]\]"; check "--help" 0 $?
check "--version" "ombrix 1.1" "$("$viewer" --version)"
"$viewer" a.obx b.obx 2> /dev/null; check "two drawings are bad usage" 2 $?

# A signal ends the viewer at any moment, its "Done." box open as here, and a second one at once.
# The box is waited for on a real X server; without one the rest is skipped, never passed.
for program in Xvfb xdotool; do
    if ! command -v $program > /dev/null; then
        echo "$(( failures == 0 ? 1 : 0 )) passed, $failures failed; $program is not installed: the rest skipped"
        [ "$failures" -eq 0 ] && exit 77
        exit 1
    fi
done
work=$(mktemp -d)
# shellcheck source=tests/xvfb_start.sh
. "$(dirname "$0")/xvfb_start.sh"
start_xvfb 1024x768x24
printf 'LI 0 0 10 10\n' > "$work/a.obx"
ended_after_signal() {  # signals to send, one after another
    QT_QPA_PLATFORM=xcb "$viewer" "$work/a.obx" > /dev/null 2>&1 &
    local pid=$! signal
    # shellcheck disable=SC2317  # both are called through wait_until
    box_shown() { xdotool search --onlyvisible --name '^ Load done$' > /dev/null 2>&1 || ended; }
    # shellcheck disable=SC2317
    ended() { ! kill -0 "$pid" 2> /dev/null; }
    if ! wait_until box_shown || ended; then
        kill -KILL $pid 2> /dev/null; wait $pid 2> /dev/null; echo "no box"; return
    fi
    for signal in "$@"; do
        kill "-$signal" $pid 2> /dev/null
        wait_until ended
    done
    if ! ended; then kill -KILL $pid; wait $pid 2> /dev/null; echo running; return; fi
    wait $pid; echo "ended $?"
}
check "SIGTERM with the Done box open" "ended 0" "$(ended_after_signal TERM)"
check "SIGINT with the Done box open" "ended 0" "$(ended_after_signal INT)"
check "SIGTERM twice with the Done box open" "ended 0" "$(ended_after_signal TERM TERM)"

echo "$(( failures == 0 ? 1 : 0 )) passed, $failures failed"
[ "$failures" -eq 0 ]
