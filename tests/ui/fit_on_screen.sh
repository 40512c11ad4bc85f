#!/bin/sh
# The real game under a real window manager: on each screen size and display scale of the list, an
# X server of that size (Xvfb), openbox, and a 32-pixel panel along the bottom that the work area
# leaves out. The whole window, title bar and borders included, must open inside the work area
# (_NET_WORKAREA), with its frame as the window manager reports it (_NET_FRAME_EXTENTS); where the
# designed window fits, at the designed size and place; elsewhere smaller, with the design's
# proportions.
# Usage: fit_on_screen.sh path/to/norvane path/to/test_panel
set -eu

game=$1
panel=$2
title='Tovelinギャラリー　Norvane'
panel_height=32
design_width=681
design_height=669
design_x=83
design_y=93

work=$(mktemp -d)
pids=
cleanup() {
    for p in $pids; do
        kill "$p" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Private home, configuration and runtime folders for openbox and the game.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_SCREEN_SCALE_FACTORS QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Waits up to 10 s for a command to succeed.
wait_for() { wait_long 100 "$@"; }
# Waits up to $1 tenths of a second for a command to succeed.
wait_long() {
    limit=$1
    shift
    for _ in $(seq "$limit"); do
        if "$@" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

workarea() { xprop -root _NET_WORKAREA | sed -n 's/.*= \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\).*/\1 \2 \3 \4/p'; }
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
panel_reserved() { [ "$(workarea | cut -d' ' -f4)" = "$1" ]; }
window_id() { xwininfo -root -tree | awk -v t="\"$title\"" 'index($0, t) { print $1; exit }'; }
extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\).*/\1 \2 \3 \4/p'; }
has_extents() { [ -n "$(extents "$1")" ]; }
# x y width height of the client area, in root coordinates.
client() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        / Width:/ { w = $2 } / Height:/ { h = $2 } END { print x, y, w, h }'
}

# check_scale SCALE WIDTH HEIGHT: starts the game at SCALE and checks where its window opens.
check_scale() {
    scale=$1
    QT_SCALE_FACTOR=$scale "$game" 2>"$work/game.log" &
    game_pid=$!
    pids="$pids $game_pid"
    id=
    for _ in $(seq 150); do
        id=$(window_id)
        [ -n "$id" ] && break
        sleep 0.1
    done
    if [ -z "$id" ] || ! wait_for has_extents "$id"; then
        fail "$2x$3 at $scale: no framed window appeared"
        cat "$work/game.log" >&2
        kill "$game_pid" 2>/dev/null || true
        return
    fi
    # Settled: the same place and size twice, half a second apart.
    last=
    for _ in $(seq 20); do
        now="$(client "$id") $(extents "$id")"
        [ "$now" = "$last" ] && break
        last=$now
        sleep 0.5
    done
    set -- $2 $3 $(workarea) $now
    screen="$1x$2 at $scale"
    ax=$3 ay=$4 aw=$5 ah=$6 x=$7 y=$8 w=$9 h=${10} left=${11} right=${12} top=${13} bottom=${14}
    fx=$((x - left)) fy=$((y - top)) fw=$((w + left + right)) fh=$((h + top + bottom))
    echo "$screen: work area ${aw}x${ah}+${ax}+${ay}, frame ${fw}x${fh}+${fx}+${fy}, client ${w}x${h}"
    if [ "$fx" -lt "$ax" ] || [ "$fy" -lt "$ay" ] || [ $((fx + fw)) -gt $((ax + aw)) ] ||
        [ $((fy + fh)) -gt $((ay + ah)) ]; then
        fail "$screen: the window is not wholly inside the work area"
    fi
    # The designed size, in device pixels, where it fits with this frame.
    dw=$(awk -v s="$scale" -v d=$design_width 'BEGIN { printf "%d", s * d + 0.5 }')
    dh=$(awk -v s="$scale" -v d=$design_height 'BEGIN { printf "%d", s * d + 0.5 }')
    if [ $((dw + left + right)) -le "$aw" ] && [ $((dh + top + bottom)) -le "$ah" ]; then
        # Within a device pixel: at a fractional scale the logical size is rounded.
        if [ $((w - dw)) -lt -1 ] || [ $((w - dw)) -gt 1 ] || [ $((h - dh)) -lt -1 ] ||
            [ $((h - dh)) -gt 1 ]; then
            fail "$screen: the design fits, but the client is ${w}x${h}, not ${dw}x${dh}"
        fi
        px=$(awk -v s="$scale" -v d=$design_x 'BEGIN { printf "%d", s * d + 0.5 }')
        py=$(awk -v s="$scale" -v d=$design_y 'BEGIN { printf "%d", s * d + 0.5 }')
        if [ $((px + fw)) -le $((ax + aw)) ] && [ $((py + fh)) -le $((ay + ah)) ] &&
            { [ $((fx - px)) -lt -1 ] || [ $((fx - px)) -gt 1 ] || [ $((fy - py)) -lt -1 ] ||
                [ $((fy - py)) -gt 1 ]; }; then
            fail "$screen: the designed place fits, but the frame is at $fx,$fy, not $px,$py"
        fi
    else
        if [ "$w" -ge "$dw" ] || [ "$h" -ge "$dh" ]; then
            fail "$screen: the design does not fit, yet the client is ${w}x${h}"
        fi
        # The design's proportions, within a pixel each way.
        expected_h=$(awk -v w="$w" 'BEGIN { printf "%d", 1 + (w - 1) * 668 / 680 + 0.5 }')
        if [ $((h - expected_h)) -lt -1 ] || [ $((h - expected_h)) -gt 1 ]; then
            fail "$screen: a ${w}x${h} client has not the design's proportions"
        fi
    fi
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
}

# check_screen WIDTH HEIGHT SCALE...: one X server with openbox and the panel, the game at each scale.
check_screen() {
    width=$1 height=$2
    shift 2
    rm -f "$work/display"
    # -noreset: a server that resets when its last client leaves (the probe that waits for it)
    # refuses the window manager that connects next.
    Xvfb -displayfd 3 -noreset -screen 0 "${width}x${height}x24" -nolisten tcp 3>"$work/display" \
        2>"$work/xvfb.log" &
    xvfb_pid=$!
    pids="$pids $xvfb_pid"
    if ! wait_for test -s "$work/display"; then
        fail "${width}x${height}: Xvfb did not start"
        cat "$work/xvfb.log" >&2
        return
    fi
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
    # The server may still be setting up a large screen when it names its display: the window
    # manager and the panel connect once it answers.
    if ! wait_for xdpyinfo; then
        fail "${width}x${height}: Xvfb does not answer on $DISPLAY"
        return
    fi
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    pids="$pids $wm_pid"
    # The panel comes once openbox runs; it maps itself again until openbox manages it. On a busy
    # machine either can take many seconds.
    wait_long 600 wm_running || true
    "$panel" $panel_height &
    panel_pid=$!
    pids="$pids $panel_pid"
    if ! wait_long 600 panel_reserved $((height - panel_height)); then
        fail "${width}x${height}: openbox did not reserve the panel ($(workarea))"
        cat "$work/openbox.log" >&2
    else
        for scale in "$@"; do
            check_scale "$scale" "$width" "$height"
        done
    fi
    for p in $panel_pid $wm_pid $xvfb_pid; do
        kill "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
}

check_screen 1920 1080 1 2 3
check_screen 1280 720 1
check_screen 1366 768 1.25 1.5 2
check_screen 3840 2160 3
check_screen 1024 600 1 2 3

[ "$failures" -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
