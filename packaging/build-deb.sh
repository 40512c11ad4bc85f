#!/usr/bin/env bash
# Installs what is missing, makes a release build of the game and builds its Debian package,
# build/pkg/norvane_<version>_<architecture>.deb. Install that with
#   sudo apt install ./build/pkg/norvane_<version>_<architecture>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh package
# Said explicitly, as the folder may hold a cache from another kind of build: a package is never
# built with the sanitizers, and a compiler's new warning must not stop a release.
cmake -S . -B build/pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DNORVANE_BUILD_TESTS=OFF \
    -DNORVANE_SANITIZE=OFF -DNORVANE_WERROR=OFF
cmake --build build/pkg
rm -f build/pkg/*.deb
cpack -G DEB --config build/pkg/CPackConfig.cmake -B build/pkg
ls build/pkg/*.deb
