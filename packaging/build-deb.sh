#!/usr/bin/env bash
# Installs what is missing, makes a release build of the game and builds its Debian package,
# build/pkg/norvane_<version>_<architecture>.deb. Install that with
#   sudo apt install ./build/pkg/norvane_<version>_<architecture>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh package
cmake -S . -B build/pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DNORVANE_BUILD_TESTS=OFF
cmake --build build/pkg
rm -f build/pkg/*.deb
cpack -G DEB --config build/pkg/CPackConfig.cmake -B build/pkg
ls build/pkg/*.deb
