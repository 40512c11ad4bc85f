#!/usr/bin/env bash
# The Debian package: its control fields, exactly the files a player needs (no test programs),
# and a desktop entry that starts the game where the package puts it.
# check_deb.sh DEB_DIR APP_ID VERSION BINDIR
set -euo pipefail
deb_dir=$1 app_id=$2 version=$3 bindir=$4
source "$(dirname "$0")/common.sh"

shopt -s nullglob
debs=("$deb_dir"/*.deb)
[[ ${#debs[@]} -eq 1 ]] || { echo "FAIL: expected one package in $deb_dir, found ${#debs[@]}" >&2; exit 1; }
deb=${debs[0]}

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == norvane ]] || fail "Package is '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "Version is '$(field Version)', expected $version"
[[ $(field Section) == games ]] || fail "Section is '$(field Section)'"
[[ $(field Maintainer) =~ ^.+\ \<.+@.+\>$ ]] || fail "Maintainer is '$(field Maintainer)'"
[[ -n $(field Description) ]] || fail "no Description"

# Depends: the shared libraries found by dpkg-shlibdeps, and the packages no library names.
depends=", $(field Depends),"
for needed in 'libqt6widgets6 ' 'libcanberra0 ' 'libc6 ' qt6-qpa-plugins sound-theme-freedesktop; do
    [[ $depends == *", $needed"* ]] || fail "Depends lacks '$needed': $(field Depends)"
done
[[ ", $(field Recommends)," == *", libcanberra-pulse"[,\ ]* ]] ||
    fail "Recommends lacks libcanberra-pulse: $(field Recommends)"
[[ ", $(field Recommends)," == *", qt6-translations-l10n"[,\ ]* ]] ||
    fail "Recommends lacks qt6-translations-l10n: $(field Recommends)"
# The window's texts need no installed face: the game carries its own.
[[ $depends != *fonts-* ]] || fail "Depends names a font package: $(field Depends)"

expected=$(sort <<EOT
./usr/$bindir/norvane
./usr/share/applications/$app_id.desktop
./usr/share/doc/norvane/changelog.gz
./usr/share/doc/norvane/copyright
./usr/share/doc/norvane/font/IPA_Font_License_Agreement_v1.0.txt
./usr/share/doc/norvane/font/README.md
./usr/share/icons/hicolor/128x128/apps/$app_id.png
./usr/share/icons/hicolor/128x128@2/apps/$app_id.png
./usr/share/icons/hicolor/16x16/apps/$app_id.png
./usr/share/icons/hicolor/24x24/apps/$app_id.png
./usr/share/icons/hicolor/256x256/apps/$app_id.png
./usr/share/icons/hicolor/256x256@2/apps/$app_id.png
./usr/share/icons/hicolor/32x32/apps/$app_id.png
./usr/share/icons/hicolor/48x48/apps/$app_id.png
./usr/share/icons/hicolor/48x48@2/apps/$app_id.png
./usr/share/icons/hicolor/64x64/apps/$app_id.png
./usr/share/icons/hicolor/scalable/apps/$app_id.svg
./usr/share/man/man6/norvane.6.gz
./usr/share/metainfo/$app_id.metainfo.xml
EOT
)
listing=$(dpkg-deb --contents "$deb")
files=$(awk '$1 !~ /^d/ { print $6 }' <<<"$listing" | sort)
if [[ $files != "$expected" ]]; then
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$files") >&2 || true
    fail "the package does not hold exactly the expected files (< expected, > packaged)"
fi
grep -q "^-rwxr-xr-x root/root .* \./usr/$bindir/norvane$" <<<"$listing" ||
    fail "the game is not an executable owned by root"

entry=$(mktemp)
changelog=$(mktemp)
trap 'rm -f "$entry" "$changelog"' EXIT
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/norvane/changelog.gz | gzip -dc >"$changelog"
newest=$(dpkg-parsechangelog -l "$changelog" -S Version)
[[ $newest == "$version" ]] ||
    fail "the newest entry of packaging/changelog is '$newest'; add an entry for $version"
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - "./usr/share/applications/$app_id.desktop" >"$entry"
program=$(exec_program "$entry")
[[ $program == "/usr/$bindir/norvane" ]] ||
    fail "the packaged desktop entry starts '$program', the package installs /usr/$bindir/norvane"

exit $status
