# Sourced by the tests that need a real X server: starts Xvfb on a free display of the given
# size, its work in "$work" (which the caller made), stops it at exit, and points DISPLAY at it.
# What the viewer remembers between runs stays in that folder too.
start_xvfb() {  # screen size, as WxHxD
    export XDG_CONFIG_HOME="$work/config"
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "$1" 3> "$work/display" > /dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2> /dev/null; rm -rf "$work"' EXIT
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=:$(cat "$work/display")
}
