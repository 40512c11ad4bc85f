#!/bin/sh
# The real game on one of the desktops a player runs, with that desktop's own window manager or
# compositor and its own panel, on a full-size and a small screen (and a scaled one):
# - the whole window, title bar and borders included, opens inside the area the desktop leaves
#   free (on X11 the work area, _NET_WORKAREA, with the frame from _NET_FRAME_EXTENTS; on Wayland
#   the output less the compositor's panel or bar), at the designed size where that fits;
# - on X11, a drag on the title bar right after the window appears, and one later, both stay where
#   the player left the window, also when that is partly outside the work area;
# - moved to another screen of another scale, by the window manager, the compositor or a drag,
#   the window stays where it was put, laid out for that screen as if it had opened there, and
#   whole (openbox on two X monitors, sway with two outputs);
# - on X11, the window carries its icon (_NET_WM_ICON), and under Qt's GTK 3 platform theme with
#   GTK's dark Adwaita its background stays light.
# Every wait is for a condition, bounded; nothing is left to a fixed pause except watching that a
# dragged window does not move back.
# Usage: desktops.sh path/to/norvane path/to/test_panel DESKTOP [QT_PLUGIN_FOLDER]
# DESKTOP: openbox, xfwm4 (with xfce4-panel), icewm, fluxbox, metacity (with the test panel),
# weston, sway; or gnome: the platform the game takes under GNOME's session variables (and the
# others'), which needs the folder of Qt's plugins. Exit status 77 when the desktop is not
# installed.
set -eu

game=$1
panel=$2
desktop=$3

. "$(dirname "$0")/x_session.sh"
# sway, run as nobody where the test runs as root, reads its configuration from the work folder.
chmod 755 "$work"
unset DISPLAY QT_SCALE_FACTOR GTK_THEME DBUS_SESSION_BUS_ADDRESS SWAYSOCK

have() { command -v "$1" >/dev/null 2>&1; }
# Like the X tools (x_session.sh), none of these may hang the test: a window manager that holds the
# X server, or a compositor that stops answering, ends the call after a while instead.
xdotool() { timeout 20 xdotool "$@"; }
import() { timeout 20 import "$@"; }
swaymsg() { timeout 20 swaymsg "$@"; }

# inside NAME FX FY FW FH AX AY AW AH: the frame lies wholly inside the area.
inside() {
    if [ "$2" -lt "$6" ] || [ "$3" -lt "$7" ] || [ $(($2 + $4)) -gt $(($6 + $8)) ] ||
        [ $(($3 + $5)) -gt $(($7 + $9)) ]; then
        fail "$1: the frame ${4}x${5}+${2}+${3} is not wholly inside ${8}x${9}+${6}+${7}"
    fi
}

# sized NAME SCALE W H ROOM_W ROOM_H: a client of W x H is the design's size at SCALE (within a
# device pixel) where ROOM_W x ROOM_H holds it, and smaller with the design's proportions where not.
sized() {
    dw=$(round "$2" $design_width) dh=$(round "$2" $design_height)
    if [ "$dw" -le "$5" ] && [ "$dh" -le "$6" ]; then
        if [ $(($3 - dw)) -lt -1 ] || [ $(($3 - dw)) -gt 1 ] || [ $(($4 - dh)) -lt -1 ] ||
            [ $(($4 - dh)) -gt 1 ]; then
            fail "$1: the design fits, but the client is ${3}x${4}, not ${dw}x${dh}"
        fi
    else
        expected_h=$(awk -v w="$3" 'BEGIN { printf "%d", 1 + (w - 1) * 668 / 680 + 0.5 }')
        if [ "$3" -ge "$dw" ] || [ "$4" -ge "$dh" ] || [ $(($4 - expected_h)) -lt -2 ] ||
            [ $(($4 - expected_h)) -gt 2 ]; then
            fail "$1: the design does not fit, and the client is ${3}x${4}"
        fi
    fi
}

# ---------------------------------------------------------------- X11 ---------------------------

# The frame: x y width height, in root coordinates.
frame() {
    set -- $(client "$1") $(extents "$1")
    echo $(($1 - $5)) $(($2 - $7)) $(($3 + $5 + $6)) $(($4 + $7 + $8))
}
# The same frame twice, a fifth of a second apart (up to 10 s): the window manager is done.
settled() {
    last=
    for _ in $(seq 50); do
        now=$(frame "$1")
        [ "$now" = "$last" ] && return 0
        last=$now
        sleep 0.2
    done
    return 1
}

# drag NAME ID [STEPS DX DY]: drags the window by its title bar, STEPS steps of DX right and DY
# down (6 of 15 and 10), as a hand does; then the window must stay where the drag left it.
drag() {
    steps=${3:-6} dx=${4:-15} dy=${5:-10}
    set -- "$1" "$2" $(frame "$2") $(extents "$2")
    name=$1 wid=$2 before="$3 $4"
    # The middle of the title bar, a third of the way across (clear of the buttons).
    xdotool mousemove $(($3 + $5 / 3)) $(($4 + $9 / 2))
    sleep 0.05
    xdotool mousedown 1
    for _ in $(seq "$steps"); do
        xdotool mousemove_relative -- "$dx" "$dy"
        sleep 0.03
    done
    xdotool mouseup 1
    settled "$wid" || true
    set -- $(frame "$wid")
    after="$1 $2"
    if [ "$after" = "$before" ]; then
        fail "$name: after the drag the window is where it was ($before): put back, or never moved"
        return
    fi
    # Watched for twice as long as any window manager took to settle a new window here.
    for _ in $(seq 15); do
        sleep 0.1
        set -- $(frame "$wid")
        if [ "$1 $2" != "$after" ]; then
            fail "$name: dragged to $after, the window went to $1 $2"
            return
        fi
    done
    echo "$name: dragged from $before to $after, stays"
}

# The window's background, from a screenshot: its lightness (0-255) at the client's top-left
# corner, below the title bar, which the form leaves bare.
lightness() {
    import -window "$1" "$work/look.png" 2>/dev/null
    convert "$work/look.png" -crop 1x1+4+4 -colorspace gray -format '%[fx:int(255*u)]' info:
}

x11_case() {
    size=$1 scale=$2 early=$3
    case="$desktop ${size} at ${scale}"
    QT_SCALE_FACTOR=$scale
    export QT_SCALE_FACTOR
    start_game "$case" || return 0
    if [ "$early" = early ]; then
        # At once: while the window manager may still be placing it.
        drag "$case, dragged at once" "$id"
        stop $game_pid
        return
    fi
    settled "$id" || fail "$case: the window kept moving"
    set -- $(frame "$id") $(workarea) $(extents "$id")
    echo "$case: work area ${7}x${8}+${5}+${6}, frame ${3}x${4}+${1}+${2}, client $(($3 - $9 - ${10}))x$(($4 - ${11} - ${12}))"
    inside "$case" "$@"
    sized "$case" "$scale" $(($3 - $9 - ${10})) $(($4 - ${11} - ${12})) \
        $(($7 - $9 - ${10})) $(($8 - ${11} - ${12}))
    gravity=$(xprop -id "$id" WM_NORMAL_HINTS | sed -n 's/.*window gravity: //p')
    [ "$gravity" != Static ] || fail "$case: the window asks to be placed by its client area"
    # The game's own icon, in several sizes down to those a taskbar shows: 16 and 32 pixels, or
    # as many device pixels at the scale (a window manager may put in a single fallback icon of
    # its own where a window has none: openbox a 48-pixel one). The game hands its icon over right
    # after the window's first frame, which may be a moment after the window manager took it.
    for _ in $(seq 50); do
        icons=$(xprop -id "$id" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]*\) x [0-9]*).*/\1/p' |
            sort -n | tr '\n' ' ')
        set -- $icons
        if [ $# -ge 2 ] && [ "$1" -le "$(round "$scale" 16)" ]; then
            break
        fi
        sleep 0.1
    done
    if [ $# -lt 2 ] || [ "$1" -gt "$(round "$scale" 16)" ]; then
        fail "$case: _NET_WM_ICON holds not the game's icon in small sizes (${icons:-none})"
    fi
    # The player's move, well after the window opened.
    sleep 0.5
    drag "$case, dragged later" "$id"
    stop $game_pid
}

x11_look() {
    case="$desktop under the GTK 3 theme with Adwaita:dark"
    QT_SCALE_FACTOR=1 QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark start_game "$case" || return 0
    settled "$id" || true
    light=$(lightness "$id")
    echo "$case: the background's lightness is $light"
    [ "$light" -ge 200 ] || fail "$case: the background is dark ($light)"
    stop $game_pid
}

# Two monitors side by side on one X server, as RandR 1.5 gives them: LAPTOP, 2880 x 1800 at 2,
# and EXTERNAL, 1920 x 1080 at 1, to its right. Moved from one to the other, by the window
# manager and by a drag on the title bar, the window stays where it was put and is laid out as it
# would have opened there: the design's size at that monitor's scale.
laptop="0 0 2880 1800" external="2880 0 1920 1080"
# on_monitor NAME SCALE X Y W H: the window is wholly inside the monitor, at the design's size at
# SCALE, and at the place it was put (it is not put back).
on_monitor() {
    name=$1 scale=$2
    shift 2
    settled "$id" || fail "$name: the window kept moving"
    set -- $(frame "$id") $(extents "$id") "$@"
    w=$(($3 - $5 - $6)) h=$(($4 - $7 - $8))
    echo "$name: frame ${3}x${4}+${1}+${2}, client ${w}x${h}"
    inside "$name" "$1" "$2" "$3" "$4" "$9" "${10}" "${11}" "${12}"
    sized "$name" "$scale" "$w" "$h" "${11}" "${12}"
}
x11_two_screens() {
    start_x 4800 1800 || { stop $pids; return; }
    xrandr --setmonitor LAPTOP 2880/300x1800/190+0+0 none >/dev/null
    xrandr --setmonitor EXTERNAL 1920/510x1080/290+2880+0 none >/dev/null
    if start_desktop "$panel 32" openbox --sm-disable &&
        QT_SCREEN_SCALE_FACTORS="LAPTOP=2;EXTERNAL=1" start_game "two monitors"; then
        on_monitor "opened on LAPTOP" 2 $laptop
        # By the window manager, as a keyboard move or a script does it.
        xdotool windowmove "$id" 3000 100
        on_monitor "moved to EXTERNAL" 1 $external
        set -- $(frame "$id")
        [ "$1 $2" = "3000 100" ] || fail "moved to EXTERNAL: the frame went on to $1,$2"
        # By a drag back, across the monitors' edge.
        drag "dragged to LAPTOP" "$id" 50 -40 0
        on_monitor "dragged to LAPTOP" 2 $laptop
        stop $game_pid
    fi
    stop $pids
}

# x11_screen WIDTH HEIGHT CASE...: an X server of that size with the desktop; each case is
# SCALE[:early].
x11_screen() {
    start_x "$1" "$2" || { stop $pids; return; }
    shift 2
    # A session bus of the desktop's own, for panels that keep their settings behind one.
    bus="$work/bus-$screen_w"
    dbus-daemon --session --nofork --address="unix:path=$bus" >/dev/null 2>&1 &
    started $!
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$bus"
    wait_for 300 test -S "$bus" || true
    if start_desktop "$panel_command" "$@"; then
        for c in $cases; do
            x11_case "${screen_w}x${screen_h}" "${c%%:*}" "${c#*:}"
        done
        [ -z "${look:-}" ] || x11_look
    fi
    # The panel, the window manager, the bus and the X server.
    stop $pids
}

# ---------------------------------------------------------------- Wayland -----------------------
# A Wayland client cannot ask where its window is, and cannot move it; the compositor's own view
# is read instead: sway's tree, and weston's screen.

# sway_case WIDTH HEIGHT SCALE: sway, headless, with its bar along the top.
sway_case() {
    case="sway ${1}x${2} at $3"
    if start_sway 1 "output HEADLESS-1 resolution ${1}x${2} scale $3" && sway_game; then
        set -- $(sway_geometry)
        # Frame: x y w h (title bar and borders included); client w h; free area x y w h.
        echo "$case: free area ${9}x${10}+${7}+${8}, frame ${3}x${4}+${1}+${2}, client ${5}x${6}"
        inside "$case" "$1" "$2" "$3" "$4" "$7" "$8" "$9" "${10}"
        sized "$case" 1 "$5" "$6" $((${9} - $3 + $5)) $((${10} - $4 + $6))
    fi
    stop $pids
}

# sway_outputs: two outputs side by side, HEADLESS-1 at 2 on the left (1920 x 1080, so 960 x 540
# logical pixels, too small for the designed window) and HEADLESS-2 at 1; the game opens on the
# second, not at the layout's origin. It is moved onto the first as a drag with the mouse moves a
# floating window (to a place, the top-left corner kept), and back with sway's command to move it
# to another output (centred there). On each output it must be laid out for that output, as if it
# had opened there, and whole.
sway_outputs() {
    case="sway on two outputs"
    if start_sway 2 "output HEADLESS-1 resolution 1920x1080 position 0 0 scale 2
output HEADLESS-2 resolution 1920x1080 position 960 0 scale 1" &&
        swaymsg focus output HEADLESS-2 >/dev/null && sway_game; then
        for to in opened HEADLESS-1 HEADLESS-2; do
            case $to in
                HEADLESS-1) swaymsg "[pid=$game_pid] move absolute position 100 40" >/dev/null ;;
                HEADLESS-2) swaymsg "[pid=$game_pid] move container to output $to" >/dev/null ;;
            esac
            sleep 0.3
            wait_for 300 sway_settled || true
            set -- $(sway_geometry)
            on="$case, $to"
            echo "$on: free area ${9}x${10}+${7}+${8}, frame ${3}x${4}+${1}+${2}, client ${5}x${6}"
            inside "$on" "$1" "$2" "$3" "$4" "$7" "$8" "$9" "${10}"
            sized "$on" 1 "$5" "$6" $((${9} - $3 + $5)) $((${10} - $4 + $6))
        done
    fi
    stop $pids
}

# start_sway OUTPUTS CONFIG: sway, headless with OUTPUTS outputs configured by CONFIG, with its bar
# along the top; returns once the bar takes its room.
start_sway() {
    cat >"$work/sway.conf" <<EOF
$2
bar {
    position top
    status_command while :; do date; sleep 60; done
}
EOF
    chmod 644 "$work/sway.conf"
    run="$work/sway-run"
    rm -rf "$run"
    mkdir -p "$run"
    # sway refuses to run as root: as root it runs as nobody, in a runtime folder of that user.
    as=
    if [ "$(id -u)" -eq 0 ]; then
        chown nobody "$run"
        as="setpriv --reuid=nobody --regid=nogroup --clear-groups"
    fi
    chmod 700 "$run"
    $as env -i HOME="$run" XDG_RUNTIME_DIR="$run" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_HEADLESS_OUTPUTS="$1" WLR_RENDERER=pixman PATH="$PATH" sway -c "$work/sway.conf" \
        >"$work/sway.log" 2>&1 &
    sway_pid=$!
    started $sway_pid
    if ! wait_for 300 sh -c "ls '$run' | grep -q '^wayland-[0-9]*\$'" ||
        ! wait_for 300 sh -c "ls '$run' | grep -q '^sway-ipc'"; then
        fail "$case: sway did not start"
        cat "$work/sway.log" >&2
        return 1
    fi
    export SWAYSOCK="$run/$(ls "$run" | grep '^sway-ipc' | head -n 1)"
    socket=$(ls "$run" | grep '^wayland-[0-9]*$' | head -n 1)
    # The bar is up when the workspace is smaller than the output.
    if ! wait_for 300 sway_bar_up; then
        fail "$case: sway's bar takes no room"
        return 1
    fi
}
# sway_game: the game on sway, its PID in game_pid, once its window is there and settled.
sway_game() {
    XDG_RUNTIME_DIR="$run" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland "$game" \
        2>>"$work/game.log" &
    game_pid=$!
    started $game_pid
    if ! wait_for 300 sway_window || ! wait_for 300 sway_settled; then
        fail "$case: no window appeared"
        cat "$work/game.log" >&2
        return 1
    fi
}

sway_tree() { swaymsg -r -t get_tree; }
sway_bar_up() {
    # The first workspace's area against the output's.
    swaymsg -r -t get_outputs >"$work/outputs.json" || return 1
    swaymsg -r -t get_workspaces | python3 -c '
import json, sys
w = json.load(sys.stdin)[0]["rect"]
o = json.load(open(sys.argv[1]))[0]["rect"]
sys.exit(0 if w["height"] < o["height"] else 1)' "$work/outputs.json"
}
# The window's geometry as sway has it: frame x y w h, client w h, the workspace x y w h.
sway_geometry() {
    sway_tree | python3 -c '
import json, sys
tree = json.load(sys.stdin)
def walk(node, workspace=None):
    if node.get("type") == "workspace":
        workspace = node
    if node.get("name") == sys.argv[1] and node.get("type") in ("con", "floating_con"):
        r, d, c, a = node["rect"], node["deco_rect"], node["window_rect"], workspace["rect"]
        # A floating window'"'"'s title bar sits on top of its rectangle.
        print(r["x"], r["y"] - d["height"], r["width"], r["height"] + d["height"],
              c["width"], c["height"], a["x"], a["y"], a["width"], a["height"])
        sys.exit(0)
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child, workspace)
walk(tree)
sys.exit(1)' "$title"
}
sway_window() { sway_geometry; }
sway_settled() {
    a=$(sway_geometry) || return 1
    sleep 0.2
    [ "$a" = "$(sway_geometry)" ]
}

# weston_case WIDTH HEIGHT SCALE: weston, headless, with its desktop shell's panel along the top, on
# a plain background; the window is what differs from the background below the panel in a
# screenshot, and must be as large as the window the game told weston it has.
weston_case() {
    case="weston ${1}x${2} at $3"
    cat >"$work/weston.ini" <<EOF
[core]
idle-time=0
[shell]
background-color=0xff204060
panel-position=top
locking=false
animation=none
startup-animation=none
[output]
name=headless
mode=$(($1 / $3))x$(($2 / $3))
scale=$3
EOF
    socket=norvane-desktop-$$
    # The output's mode is in logical pixels: WIDTH x HEIGHT device pixels at SCALE. A renderer
    # that draws, for the screenshots: weston 12 and later name it their own way.
    renderer=--use-pixman
    [ "$(weston --version | sed -n 's/^weston \([0-9]*\).*/\1/p')" -lt 12 ] || renderer=--renderer=pixman
    weston --config="$work/weston.ini" --backend=headless-backend.so $renderer --socket="$socket" --debug >"$work/weston.log" 2>&1 &
    weston_pid=$!
    started $weston_pid
    if ! wait_for 300 test -S "$XDG_RUNTIME_DIR/$socket"; then
        fail "$case: weston did not start"
        cat "$work/weston.log" >&2
        stop $weston_pid
        return
    fi
    export WAYLAND_DISPLAY=$socket
    # The panel is drawn once weston's shell client runs.
    if ! wait_for 300 weston_panel_up "$1" "$2"; then
        fail "$case: weston's panel did not appear"
        stop $weston_pid
        unset WAYLAND_DISPLAY
        return
    fi
    scale=$3
    panel=$(($(weston_panel_height) / scale))
    QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$game" 2>"$work/wayland.log" &
    game_pid=$!
    started $game_pid
    if ! wait_for 300 weston_window_drawn || ! wait_for 300 weston_settled; then
        fail "$case: no window appeared"
        tail -n 20 "$work/wayland.log" >&2
    else
        # In logical pixels, as the game has them.
        set -- $(weston_window | awk -v s="$scale" '{ for (i = 1; i <= NF; i++) printf "%d ", $i / s }') \
            $(weston_told_size) $(weston_client_size)
        echo "$case: free area ${1}x$(($2 - panel))+0+${panel}, frame ${5}x${6}+${3}+${4} seen, ${7}x${8} told, minimum ${9}x${10}"
        if [ "$5 $6" != "$7 $8" ]; then
            fail "$case: the window is ${7}x${8}, but ${5}x${6} of it shows"
        fi
        inside "$case" "$3" "$4" "$5" "$6" 0 "$panel" "$1" $(($2 - panel))
        # Qt 6.4 gives its minimum as the client's size; later Qt as the whole window's, and then
        # the client's size is not told (sway's test checks it on those).
        if [ "$7 $8" != "$9 ${10}" ]; then
            sized "$case" 1 "$9" "${10}" $(($1 - $7 + $9)) $(($2 - panel - $8 + ${10}))
        fi
    fi
    stop $game_pid $weston_pid
    unset WAYLAND_DISPLAY
}

weston_shot() {
    rm -f "$work"/wayland-screenshot*.png
    (cd "$work" && timeout 20 weston-screenshooter >/dev/null 2>&1) || return 1
    mv "$work"/wayland-screenshot*.png "$work/weston.png"
}
weston_panel_up() { weston_shot && [ "$(weston_panel_height)" -gt 0 ]; }
# The panel: rows from the top that are not the background.
weston_panel_height() {
    convert "$work/weston.png" -crop 1x+2+0 +repage -depth 8 txt: | awk -F'[ ,:]+' '
        /^#/ { next } $0 !~ /#204060/ { last = $2 + 1; next } { print last + 0; exit }'
}
# The window as seen: output w h, then the bounding box x y w h of what is not the background
# below the panel, in device pixels.
weston_window() {
    weston_shot || return 1
    p=$(weston_panel_height)
    convert "$work/weston.png" -format '%w %h ' info:
    convert "$work/weston.png" -crop "+0+$p" +repage -fill black -opaque '#204060' -trim \
        -format '%X %Y %w %h' info: | tr -d '+' | awk -v p="$p" '{ print $1, $2 + p, $3, $4 }'
}
weston_window_drawn() { set -- $(weston_window) && [ "${5:-1}" -gt 1 ]; }
weston_settled() {
    a=$(weston_window) || return 1
    sleep 0.2
    [ "$a" = "$(weston_window)" ]
}
# The window's size as the game told weston, title bar included (its last window geometry).
weston_told_size() {
    sed -n 's/.*xdg_surface[@#][0-9]*\.set_window_geometry(0, 0, \([0-9]*\), \([0-9]*\)).*/\1 \2/p' \
        "$work/wayland.log" | tail -n 1
}
# The last size the game gave as its own minimum: the client area's on Qt 6.4, the whole
# window's on later Qt.
weston_client_size() {
    sed -n 's/.*xdg_toplevel[@#][0-9]*\.set_min_size(\([0-9]*\), \([0-9]*\)).*/\1 \2/p' \
        "$work/wayland.log" | tail -n 1
}

# ---------------------------------------------------------------- GNOME's session variables -----
# What the game asks Qt for under the variables a Wayland session sets, seen in what Qt loaded (the
# game's memory map): its platform plugin and, on Wayland, its title bar's plugin. weston stands in
# for the session's compositor and an X server (Xvfb) for its Xwayland; GNOME Shell itself is far
# too large to install for a test. On GNOME the game takes X11 where Qt has no GNOME title bar
# (Qt 6.4), and leaves Qt to take its adwaita one where it has (Qt 6.8); every other desktop, and
# each variable the player set, keeps Qt's own choice.

# What the game with PID loaded: "wayland" and the title bar's plugin, or "xcb". Wayland first: Qt
# loads it after X11 where X does not answer, and X11's plugin stays loaded.
loaded() {
    maps=/proc/$1/maps
    if grep -q '/platforms/libqwayland' "$maps"; then
        decoration=$(sed -n 's|.*/wayland-decoration-client/lib\([a-z]*\)\.so$|\1|p' "$maps" | head -n 1)
        [ -n "$decoration" ] && echo "wayland $decoration"
    elif grep -q '/platforms/libqxcb\.so' "$maps"; then
        echo xcb
    fi
}
# session_case NAME EXPECTED VARIABLE=VALUE...: the game under the session's variables.
session_case() {
    name=$1 expected=$2
    shift 2
    env -u QT_QPA_PLATFORM -u QT_WAYLAND_DECORATION "$@" XDG_SESSION_TYPE=wayland "$game" \
        2>>"$work/game.log" &
    game_pid=$!
    started $game_pid
    # Qt loads the title bar's plugin with the window; on X the window is there when it shows.
    got=
    for _ in $(seq 300); do
        got=$(loaded $game_pid) || true
        if [ "$got" = xcb ] && found_window || [ "${got% *}" = wayland ]; then
            break
        fi
        sleep 0.1
    done
    echo "$name: $got"
    [ "$got" = "$expected" ] || fail "$name: the game took ${got:-nothing}, not $expected"
    stop $game_pid
}
gnome_session() {
    start_x 1024 768 || return 0
    socket=norvane-session-$$
    printf '[core]\nidle-time=0\n' >"$work/weston.ini"
    weston --config="$work/weston.ini" --backend=headless-backend.so --socket="$socket" \
        >"$work/weston.log" 2>&1 &
    started $!
    if ! wait_for 300 test -S "$XDG_RUNTIME_DIR/$socket"; then
        fail "weston did not start"
        cat "$work/weston.log" >&2
        return
    fi
    export WAYLAND_DISPLAY=$socket
    # Qt's own title bar, and the one Qt takes on GNOME by itself: its adwaita one where it has it.
    own=bradient
    gnome_title=$own
    for plugin in "$qt_plugins"/wayland-decoration-client/*.so; do
        case $(basename "$plugin") in libadwaita.so) gnome_title=adwaita ;; esac
    done
    gnome="wayland $gnome_title"
    [ "$gnome_title" = adwaita ] || gnome=xcb
    # Variables to unset come first, as env takes them.
    session_case "GNOME" "$gnome" XDG_CURRENT_DESKTOP=GNOME
    session_case "Ubuntu's GNOME" "$gnome" XDG_CURRENT_DESKTOP=ubuntu:GNOME
    session_case "GNOME without an X server" "wayland $gnome_title" -u DISPLAY \
        XDG_CURRENT_DESKTOP=GNOME
    session_case "KDE" "wayland $own" XDG_CURRENT_DESKTOP=KDE
    session_case "sway" "wayland $own" XDG_CURRENT_DESKTOP=sway
    session_case "weston" "wayland $own" -u XDG_CURRENT_DESKTOP
    session_case "GNOME, the player's Wayland" "wayland $gnome_title" XDG_CURRENT_DESKTOP=GNOME \
        QT_QPA_PLATFORM=wayland
    session_case "GNOME, the player's title bar" "wayland $own" XDG_CURRENT_DESKTOP=GNOME \
        QT_WAYLAND_DECORATION=$own
}

# ---------------------------------------------------------------- the desktops ------------------

panel_command=
cases="1 1.5"
small_cases="1:early 1"
look=
case "$desktop" in
    openbox)
        have openbox || exit 77
        panel_command="$panel 32"
        set -- openbox --sm-disable ;;
    xfwm4)
        have xfwm4 && have xfce4-panel || exit 77
        panel_command=xfce4-panel
        look=yes
        set -- xfwm4 ;;
    icewm)
        have icewm || exit 77
        set -- icewm ;;
    fluxbox)
        have fluxbox || exit 77
        set -- fluxbox ;;
    metacity)
        have metacity || exit 77
        panel_command="$panel 32"
        set -- metacity ;;
    weston)
        have weston && have weston-screenshooter || exit 77
        weston_case 1366 768 1
        weston_case 1024 600 1
        weston_case 1366 768 2 ;;
    gnome)
        have weston || exit 77
        qt_plugins=${4:?the folder of the Qt plugins}
        gnome_session ;;
    sway)
        have sway && have swaymsg || exit 77
        sway_case 1366 768 1
        sway_case 1024 600 1
        sway_case 1366 768 1.5
        sway_outputs ;;
    *)
        echo "unknown desktop: $desktop" >&2
        exit 2 ;;
esac
case "$desktop" in
    weston | sway | gnome) ;;
    *)
        export QT_QPA_PLATFORM=xcb
        cases="1 1.5" x11_screen 1366 768 "$@"
        look= cases="$small_cases" x11_screen 1024 600 "$@" ;;
esac
if [ "$desktop" = openbox ]; then
    unset QT_SCALE_FACTOR
    x11_two_screens
fi

finish
