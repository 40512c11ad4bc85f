#!/usr/bin/env bash
# Installs what is missing, makes a release build of the game and builds its Debian package,
# build/pkg/norvane_<version>_<architecture>.deb. Install that with
#   sudo apt install ./build/pkg/norvane_<version>_<architecture>.deb
#
# Two runs on the same commit give the same package, byte for byte, wherever the checkout is and
# whatever the time, umask, time zone and locale, by the conventions of Debian's own tools:
# - SOURCE_DATE_EPOCH is the one time written into the package: CPack stamps every entry of its
#   archives with it. When it is not set, it is the time of the last commit.
# - The umask is 0022, as dpkg-buildpackage sets it: the folders the package installs, and the
#   archives inside it, get the modes Debian expects (rwxr-xr-x, rw-r--r--), not the caller's.
set -euo pipefail
cd "$(dirname "$0")/.."
umask 0022
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct) || {
        echo "$0: no commit to take the package's time from; set SOURCE_DATE_EPOCH" >&2
        exit 1
    }
fi
export SOURCE_DATE_EPOCH
scripts/deps.sh package
# Said explicitly, as the folder may hold a cache from another kind of build: a package is never
# built with the sanitizers, and a compiler's new warning must not stop a release.
cmake -S . -B build/pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DNORVANE_BUILD_TESTS=OFF \
    -DNORVANE_SANITIZE=OFF -DNORVANE_WERROR=OFF
cmake --build build/pkg
rm -f build/pkg/*.deb
cpack -G DEB --config build/pkg/CPackConfig.cmake -B build/pkg
ls build/pkg/*.deb
