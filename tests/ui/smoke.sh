#!/bin/sh
# Starts the real game on the X server in DISPLAY (run it under tests/support/on_xvfb.sh), waits for its window,
# checks the window's title, client size and place, and closes the game again.
# Usage: smoke.sh path/to/norvane
set -eu

game=$1
title='Tovelinギャラリー　Norvane'

# The tests run on the offscreen platform; this one needs the real X connection.
QT_QPA_PLATFORM=xcb
export QT_QPA_PLATFORM

"$game" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

id=
for _ in $(seq 150); do
    id=$(xwininfo -root -tree | awk -v t="\"$title\"" 'index($0, t) { print $1; exit }')
    [ -n "$id" ] && break
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "the game ended before its window appeared" >&2
        exit 1
    fi
    sleep 0.2
done
if [ -z "$id" ]; then
    echo "no window titled $title appeared" >&2
    exit 1
fi

info=$(xwininfo -id "$id")
size=$(printf '%s\n' "$info" | awk '/ Width:/ { w = $2 } / Height:/ { h = $2 } END { print w "x" h }')
place=$(printf '%s\n' "$info" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } END { print x "," y }')
echo "window $id: $size at $place"
[ "$size" = 681x669 ] || { echo "expected a 681x669 client area" >&2; exit 1; }
# Without a window manager nothing moves the window from where the game asked for it.
[ "$place" = 83,93 ] || { echo "expected the window at 83,93" >&2; exit 1; }

kill "$pid"
wait "$pid" 2>/dev/null || true
trap - EXIT
