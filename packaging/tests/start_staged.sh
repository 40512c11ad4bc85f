#!/usr/bin/env bash
# Starts the staged game the way its desktop entry does, on a private X server, and checks that
# its window appears: mapped, with its caption, with the X11 class the entry's StartupWMClass
# names (how X11 desktops tie the window to the entry and its icon), and with the game's icon of
# its own in each of ICON_SIZES (how taskbars and window switchers that read _NET_WM_ICON show
# it, installed or not). Leaves a screenshot of the screen at SCREENSHOT when ImageMagick is
# installed.
# start_staged.sh STAGE_DIR PREFIX APP_ID CAPTION SCREENSHOT "ICON_SIZES"
set -euo pipefail
stage=$1 prefix=$2 app_id=$3 caption=$4 screenshot=$5 icon_sizes=${6//;/ }
source "$(dirname "$0")/common.sh"

if [[ -z ${NORVANE_ON_XVFB:-} ]]; then
    # The test run may ask Qt for its offscreen platform; this check needs the X11 one.
    exec env -u QT_QPA_PLATFORM NORVANE_ON_XVFB=1 \
        "$(dirname "$0")/../../tests/support/on_xvfb.sh" 1280x1024x24 bash "$0" "$@"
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
# _NET_WM_ICON is width, height and width x height ARGB pixels, for each size in turn. Each size
# must be there once, as a drawing of the game's tile: mostly opaque (the rounded tile), with
# transparent corners. The game hands its icon over right after the window's first frame: it may
# follow the mapping by a moment.
for _ in $(seq 50); do
    icon=$(xprop -id "$window" -notype 32c _NET_WM_ICON)
    [[ $icon == "_NET_WM_ICON = "* ]] && break
    sleep 0.1
done
[[ $icon == "_NET_WM_ICON = "* ]] || fail "the window sets no icon: $icon"
icon_found=$(awk -F' = ' '{
    n = split($2, v, ", ")
    for (i = 1; i + 1 <= n; i += 2 + w * h) {
        w = v[i]; h = v[i + 1]; opaque = 0
        if (i + 1 + w * h > n) { print "truncated"; exit }
        for (p = i + 2; p < i + 2 + w * h; ++p) {
            if (int(v[p] / 16777216) == 255) { ++opaque }
        }
        corner = int(v[i + 2] / 16777216)
        printf "%s%dx%d", (i > 1 ? " " : ""), w, h
        if (w != h || opaque < w * h / 2 || corner != 0) { printf "(not the icon)" }
    }
}' <<<"$icon")
icon_wanted=$(for size in $icon_sizes; do printf '%dx%d ' "$size" "$size"; done)
[[ $icon_found == "${icon_wanted% }" ]] ||
    fail "the window's icon has the sizes '$icon_found', not '${icon_wanted% }'"

echo "window $window: $title; $class; icon $icon_found"
if command -v import >/dev/null; then # ImageMagick, for a look at what started
    sleep 1 # let the first frame be drawn
    import -window root "$screenshot" && echo "screenshot at $screenshot"
fi
exit $status
