# The game's window on private X servers with a window manager and a panel: what the tests that
# start them share. Sourced by a POSIX shell script under `set -eu`; on sourcing, it makes the
# run's work folder and private home, and ends, at exit, every process the run started that is
# still running, by its PID.

title='Tovelinギャラリー　Norvane'
design_width=681
design_height=669

work=$(mktemp -d)
# The processes this run started and has not ended yet, newest first.
pids=
started() { pids="$1 $pids"; }
# stop PID...: ends each and waits for it. One that does not end when asked is killed after 10 s:
# fluxbox can deadlock in its own handler of the request.
stop() {
    for p in "$@"; do
        kill "$p" 2>/dev/null || true
        wait_for 100 ended "$p" || kill -KILL "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
        pids=$(for q in $pids; do [ "$q" = "$p" ] || printf '%s ' "$q"; done)
    done
}
cleanup() {
    stop $pids
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Private home, configuration and runtime folders for the desktop and the game.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_SCREEN_SCALE_FACTORS QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE WAYLAND_DISPLAY

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# The run's status, at its end.
finish() {
    [ "$failures" -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
}

# wait_for TENTHS COMMAND...: waits up to TENTHS tenths of a second for the command to succeed.
# Desktops start slowly on a busy machine, so the bounds are generous, and a run that meets them
# goes on at once.
wait_for() {
    limit=$1
    shift
    n=0
    while [ "$n" -lt "$limit" ]; do
        if "$@" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
        n=$((n + 1))
    done
    return 1
}
# ended PID: the process is gone, or has ended and waits to be reaped.
ended() {
    case $(ps -o stat= -p "$1") in
        '' | Z*) ;;
        *) return 1 ;;
    esac
}

# No X tool may hang the test: a window manager that holds the X server ends the call after a
# while instead.
xprop() { timeout 20 xprop "$@"; }
xwininfo() { timeout 20 xwininfo "$@"; }
xdpyinfo() { timeout 20 xdpyinfo "$@"; }

# round SCALE VALUE: SCALE * VALUE to the nearest integer.
round() { awk -v s="$1" -v d="$2" 'BEGIN { printf "%d", s * d + 0.5 }'; }

workarea() { xprop -root _NET_WORKAREA | sed -n 's/.*= \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\).*/\1 \2 \3 \4/p'; }
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
# The panel's strip is left out of the work area.
panel_reserved() {
    set -- $(workarea) 0 0 0 0
    [ $(($3 * $4)) -gt 0 ] && [ $(($3 * $4)) -lt $((screen_w * screen_h)) ]
}
window_id() { xwininfo -root -tree | awk -v t="\"$title\"" 'index($0, t) { print $1; exit }'; }
# The game's window in id, once it is there.
found_window() { id=$(window_id); [ -n "$id" ]; }
framed() { xwininfo -id "$1" | grep -q IsViewable && [ -n "$(extents "$1")" ]; }
extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\).*/\1 \2 \3 \4/p'; }
# x y width height of the client area, in root coordinates.
client() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        / Width:/ { w = $2 } / Height:/ { h = $2 } END { print x, y, w, h }'
}

# start_x WIDTH HEIGHT: an X server of that size (Xvfb) in DISPLAY, once it answers; its size in
# screen_w and screen_h.
start_x() {
    screen_w=$1 screen_h=$2
    rm -f "$work/display"
    # -noreset: a server that resets when its last client leaves (the probe that waits for it)
    # refuses the window manager that connects next.
    Xvfb -displayfd 3 -noreset -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp 3>"$work/display" \
        2>"$work/xvfb.log" &
    started $!
    if ! wait_for 300 test -s "$work/display"; then
        fail "${screen_w}x${screen_h}: Xvfb did not start"
        cat "$work/xvfb.log" >&2
        return 1
    fi
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
    # The server may still be setting up a large screen when it names its display: the window
    # manager and the panel connect once it answers.
    if ! wait_for 300 xdpyinfo; then
        fail "${screen_w}x${screen_h}: Xvfb does not answer on $DISPLAY"
        return 1
    fi
}

# start_desktop PANEL WM...: the window manager WM... on the X server of start_x and then, unless
# PANEL is empty (a window manager with a panel of its own), the panel command PANEL; returns once
# the panel's strip is left out of the work area.
start_desktop() {
    desktop_panel=$1
    shift
    "$@" >"$work/wm.log" 2>&1 &
    started $!
    # The panel comes up once the window manager runs, so that the window manager sees it
    # appear and reserves its strip. On a busy machine either can take many seconds.
    if ! wait_for 600 wm_running; then
        fail "${screen_w}x${screen_h}: the window manager did not start"
        cat "$work/wm.log" >&2
        return 1
    fi
    if [ -n "$desktop_panel" ]; then
        $desktop_panel >"$work/panel.log" 2>&1 &
        started $!
    fi
    if ! wait_for 600 panel_reserved; then
        fail "${screen_w}x${screen_h}: the panel's strip is not reserved ($(workarea))"
        cat "$work/wm.log" "$work/panel.log" >&2 2>/dev/null || true
        return 1
    fi
}

# start_game NAME ARG...: the game (in game) with ARG..., its PID in game_pid, and once its window
# is there and framed, the window in id; otherwise a failure of NAME, and status 1.
start_game() {
    name=$1
    shift
    "$game" "$@" 2>>"$work/game.log" &
    game_pid=$!
    started $game_pid
    id=
    if ! wait_for 300 found_window || ! wait_for 300 framed "$id"; then
        fail "$name: no framed window appeared"
        cat "$work/game.log" >&2
        stop $game_pid
        return 1
    fi
}
