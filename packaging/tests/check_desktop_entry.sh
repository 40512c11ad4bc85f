#!/usr/bin/env bash
# The staged desktop entry: clean under desktop-file-validate, with the keys menus and launchers
# read, and pointing at the game and the icons that were installed with it.
# check_desktop_entry.sh STAGE_DIR PREFIX APP_ID APP_NAME
set -euo pipefail
stage=$1 prefix=$2 app_id=$3 app_name=$4
source "$(dirname "$0")/common.sh"

entry=$stage$prefix/share/applications/$app_id.desktop
[[ -f $entry ]] || { echo "FAIL: no desktop entry at $entry" >&2; exit 1; }

if ! report=$(desktop-file-validate "$entry" 2>&1); then
    fail "desktop-file-validate failed"
fi
if [[ -n $report ]]; then
    printf '%s\n' "$report" >&2
    fail "desktop-file-validate reported issues"
fi

expect() { # KEY VALUE
    local actual
    actual=$(desktop_value "$entry" "$1")
    [[ $actual == "$2" ]] || fail "$1 is '$actual', expected '$2'"
}
expect Type Application
expect Terminal false
expect Categories "Game;LogicGame;"
expect Icon "$app_id"
# Qt takes the X11 window class from the application name.
expect StartupWMClass "$app_name"

for key in Name "Name[ja]" Comment "Comment[ja]" Keywords "Keywords[ja]"; do
    [[ -n $(desktop_value "$entry" "$key") ]] || fail "$key is missing"
done
# The Japanese comment and keywords must be Japanese, not copies of the English ones. (The name
# is written in Latin letters in Japanese too, as in the window's caption.)
for key in "Comment[ja]" "Keywords[ja]"; do
    LC_ALL=C.UTF-8 grep -qP '[\x{3040}-\x{30FF}\x{4E00}-\x{9FFF}]' <<<"$(desktop_value "$entry" "$key")" ||
        fail "$key holds no Japanese text"
done

program=$(exec_program "$entry")
[[ $program == /* ]] || fail "Exec names '$program', not an absolute path"
[[ -f $stage$program && -x $stage$program ]] ||
    fail "Exec names '$program', but no executable was installed there"

icons=$stage$prefix/share/icons/hicolor
grep -q SVG <<<"$(file -b "$icons/scalable/apps/$app_id.svg" 2>&1)" ||
    fail "no SVG icon in $icons/scalable/apps"
# Each size, and each again at twice the density in the theme's @2 folder with twice the pixels,
# so that a desktop at 200 % finds a drawing of the size it shows.
for folder_and_pixels in 16x16:16 24x24:24 32x32:32 48x48:48 64x64:64 128x128:128 256x256:256 \
    48x48@2:96 128x128@2:256 256x256@2:512; do
    folder=${folder_and_pixels%%:*} pixels=${folder_and_pixels##*:}
    png=$icons/$folder/apps/$app_id.png
    grep -q "PNG image data, $pixels x $pixels," <<<"$(file -b "$png" 2>&1)" ||
        fail "$png is not a $pixels x $pixels PNG: $(file -b "$png" 2>&1)"
done
# The theme must know those folders, or a desktop never looks into them.
theme_index=/usr/share/icons/hicolor/index.theme
if [[ -f $theme_index ]]; then
    for folder in 48x48@2 128x128@2 256x256@2; do
        grep -q "^\[$folder/apps\]" "$theme_index" ||
            fail "the hicolor theme has no folder $folder/apps"
    done
fi

exit $status
