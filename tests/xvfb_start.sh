# shellcheck shell=bash disable=SC2154
# Sourced by the tests that need a real X server: starts Xvfb on a free display of the given
# size, its work in "$work" (which the caller made), stops it at exit, and points DISPLAY at it.
# What the viewer remembers between runs stays in that folder too. The helpers below wait for a
# condition, never for a time: a sanitized build on a loaded machine may take many seconds for
# what takes a moment alone.

# Seconds any one wait goes on at most: a bound on a hang, never a time anything should take.
patience=60

# Runs the command until it succeeds; false when it did not within the patience.
wait_until() {
    local end=$((SECONDS + patience))
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}

display_answers() { xdotool getdisplaygeometry > /dev/null 2>&1; }

start_xvfb() {  # screen size, as WxHxD
    export XDG_CONFIG_HOME="$work/config"
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "$1" 3> "$work/display" > /dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2> /dev/null; rm -rf "$work"' EXIT
    wait_until test -s "$work/display" || { echo "FAIL: Xvfb gave no display"; exit 1; }
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
    wait_until display_answers || { echo "FAIL: Xvfb on $DISPLAY does not answer"; exit 1; }
}

# Whether a window is mapped and shown; whether it has the keyboard.
viewable() { xwininfo -id "$1" 2> /dev/null | grep -q 'Map State: IsViewable'; }
shown_no_more() { ! viewable "$1"; }
has_keyboard() { [ "$(xdotool getwindowfocus 2> /dev/null)" = "$1" ]; }

# Gives a window the keyboard. There is no window manager to activate it: the focus is set on
# the window itself and waited for, so that keys pressed next go there and nowhere else.
give_keyboard() {  # window id
    viewable "$1" || return 1
    xdotool windowfocus "$1" 2> /dev/null
    wait_until has_keyboard "$1"
}

# Answers a box with Return by its window and waits until it is gone; false when it stays. The
# key is pressed once, only while the box has the keyboard: a key that went elsewhere would act
# on the window behind it.
dismiss_box() {  # window id
    wait_until viewable "$1" || return 1
    give_keyboard "$1" || return 1
    xdotool key Return
    wait_until shown_no_more "$1"
}
