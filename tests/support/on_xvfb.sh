#!/bin/sh
# Runs a command on an X server of its own (Xvfb), as xvfb-run does, but with a display number the
# server takes itself (-displayfd): the server claims the first number free at that moment, so
# tests that each start one can run side by side, with each other and with X servers of anyone
# else on the machine. (xvfb-run -a looks for a free number first and starts the server on it
# afterwards: two at once can pick the same number, and one of them fails.)
#   on_xvfb.sh WIDTHxHEIGHTxDEPTH COMMAND...
# The command's status is the script's; the server is ended, by its PID, when the command ends.
set -eu
screen=$1
shift

work=$(mktemp -d)
xvfb=
cleanup() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# -noreset: a server that resets when its last client leaves would close the windows of a test
# whose first helper (a probe, a screenshot) disconnects.
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "$screen" 3>"$work/display" 2>"$work/log" &
xvfb=$!
# The server writes its number once it listens, a busy machine may take a while,
n=0
until [ -s "$work/display" ]; do
    if ! kill -0 "$xvfb" 2>/dev/null || [ "$n" -ge 600 ]; then
        echo "on_xvfb.sh: Xvfb did not start:" >&2
        cat "$work/log" >&2
        exit 1
    fi
    sleep 0.1
    n=$((n + 1))
done
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY
# and answers once it has set up its screen.
n=0
until xdpyinfo >/dev/null 2>&1; do
    if [ "$n" -ge 600 ]; then
        echo "on_xvfb.sh: Xvfb does not answer on $DISPLAY" >&2
        exit 1
    fi
    sleep 0.1
    n=$((n + 1))
done

status=0
"$@" || status=$?
exit "$status"
