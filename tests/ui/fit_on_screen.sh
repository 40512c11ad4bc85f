#!/bin/sh
# The real game under a real window manager: on each screen size and display scale of the list, an
# X server of that size (Xvfb), openbox, and a 32-pixel panel along the bottom that the work area
# leaves out. The whole window, title bar and borders included, must open inside the work area
# (_NET_WORKAREA), with its frame as the window manager reports it (_NET_FRAME_EXTENTS); where the
# designed window fits, at the designed size and place; elsewhere smaller, with the design's
# proportions. And where openbox places the window itself, whatever the game asks for (an
# application rule's <position force="yes">), the window stays where openbox put it.
# Usage: fit_on_screen.sh path/to/norvane path/to/test_panel
set -eu

game=$1
panel=$2
panel_height=32
design_x=83
design_y=93

. "$(dirname "$0")/x_session.sh"
export QT_QPA_PLATFORM=xcb

# settle: waits until the game's window (id) is settled, at the same place and size twice, half a
# second apart; its client area and frame extents in now.
settle() {
    last=
    for _ in $(seq 20); do
        now="$(client "$id") $(extents "$id")"
        [ "$now" = "$last" ] && break
        last=$now
        sleep 0.5
    done
}

# check_scale SCALE WIDTH HEIGHT: starts the game at SCALE and checks where its window opens.
check_scale() {
    scale=$1
    QT_SCALE_FACTOR=$scale start_game "$2x$3 at $scale" || return 0
    settle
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
    dw=$(round "$scale" $design_width)
    dh=$(round "$scale" $design_height)
    if [ $((dw + left + right)) -le "$aw" ] && [ $((dh + top + bottom)) -le "$ah" ]; then
        # Within a device pixel: at a fractional scale the logical size is rounded.
        if [ $((w - dw)) -lt -1 ] || [ $((w - dw)) -gt 1 ] || [ $((h - dh)) -lt -1 ] ||
            [ $((h - dh)) -gt 1 ]; then
            fail "$screen: the design fits, but the client is ${w}x${h}, not ${dw}x${dh}"
        fi
        px=$(round "$scale" $design_x)
        py=$(round "$scale" $design_y)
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
    stop $game_pid
}

# check_screen WIDTH HEIGHT SCALE...: one X server with openbox and the panel, the game at each scale.
check_screen() {
    width=$1 height=$2
    shift 2
    if start_x "$width" "$height" && start_desktop "$panel $panel_height" openbox --sm-disable; then
        if [ "$(workarea | cut -d' ' -f4)" != $((height - panel_height)) ]; then
            fail "${width}x${height}: the work area is not the screen less the panel's $panel_height pixels ($(workarea))"
        else
            for scale in "$@"; do
                check_scale "$scale" "$width" "$height"
            done
        fi
    fi
    # The panel, openbox and the X server.
    stop $pids
}

# check_forced WIDTH HEIGHT X Y: openbox told to place every normal window's frame at X,Y, inside
# the work area but not at the design's place; the game's window must stay where openbox put it.
check_forced() {
    forced="$3 $4"
    name="$1x$2, placed by openbox at $3,$4"
    cat >"$work/forced.xml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <applications>
    <application type="normal">
      <position force="yes"><x>$3</x><y>$4</y></position>
    </application>
  </applications>
</openbox_config>
EOF
    if start_x "$1" "$2" &&
        start_desktop "$panel $panel_height" openbox --sm-disable --config-file "$work/forced.xml" &&
        start_game "$name"; then
        settle
        set -- $now
        echo "$name: frame at $(($1 - $5)),$(($2 - $7))"
        [ "$(($1 - $5)) $(($2 - $7))" = "$forced" ] ||
            fail "$name: the window went to $(($1 - $5)),$(($2 - $7))"
    fi
    stop $pids
}

check_screen 1920 1080 1 2 3
check_screen 1280 720 1
check_screen 1366 768 1.25 1.5 2
check_screen 3840 2160 3
check_screen 1024 600 1 2 3
check_forced 1280 1024 400 250

finish
