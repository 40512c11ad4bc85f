#!/usr/bin/env bash
# Starts the staged game the way its desktop entry does, on a private X server, and checks that
# its window appears: mapped, with its caption, with the X11 class the entry's StartupWMClass
# names (how X11 desktops tie the window to the entry and its icon), and without an icon of its
# own. Leaves a screenshot of the screen at SCREENSHOT when ImageMagick is installed.
# start_staged.sh STAGE_DIR PREFIX APP_ID CAPTION SCREENSHOT
set -euo pipefail
stage=$1 prefix=$2 app_id=$3 caption=$4 screenshot=$5
source "$(dirname "$0")/common.sh"

if [[ -z ${NORVANE_ON_XVFB:-} ]]; then
    # The test run may ask Qt for its offscreen platform; this check needs the X11 one.
    exec env -u QT_QPA_PLATFORM NORVANE_ON_XVFB=1 \
        xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

entry=$stage$prefix/share/applications/$app_id.desktop
program=$(exec_program "$entry")
wm_class=$(desktop_value "$entry" StartupWMClass)

"$stage$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT

# The game's top-level window: a viewable child of the root window carrying the game's PID.
window=
for _ in $(seq 150); do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid" && code=0 || code=$?
        echo "FAIL: the game exited with status $code before showing its window" >&2
        exit 1
    fi
    for id in $(xwininfo -root -children | awk '$1 ~ /^0x/ { print $1 }'); do
        if [[ $(xprop -id "$id" -notype _NET_WM_PID) == "_NET_WM_PID = $pid" ]] &&
            grep -q 'Map State: IsViewable' <<<"$(xwininfo -id "$id")"; then
            window=$id
            break 2
        fi
    done
    sleep 0.2
done
[[ -n $window ]] || { echo "FAIL: no window of the game appeared within 30 s" >&2; exit 1; }

title=$(xprop -id "$window" -notype _NET_WM_NAME)
[[ $title == "_NET_WM_NAME = \"$caption\"" ]] || fail "the window's title is $title"
class=$(xprop -id "$window" -notype WM_CLASS)
[[ $class == *", \"$wm_class\"" ]] ||
    fail "the window's class is $class, the desktop entry's StartupWMClass is $wm_class"
[[ $(xprop -id "$window" _NET_WM_ICON) == *"not found"* ]] ||
    fail "the window sets an icon of its own"

echo "window $window: $title; $class"
if command -v import >/dev/null; then # ImageMagick, for a look at what started
    sleep 1 # let the first frame be drawn
    import -window root "$screenshot" && echo "screenshot at $screenshot"
fi
exit $status
