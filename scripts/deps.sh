#!/usr/bin/env bash
# Installs the Debian packages this project needs to build, test and run, when any is missing.
# Usage: scripts/deps.sh [run|test|package]   (default: test, which is a superset of the others)
set -euo pipefail

run_packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    libcanberra-dev sound-theme-freedesktop qt6-translations-l10n
)
test_packages=(
    "${run_packages[@]}"
    libgtest-dev libgmock-dev googletest qt6-base-private-dev
    clang libclang-rt-14-dev
    xvfb xauth x11-utils
    libbenchmark-dev libxcb-damage0-dev libxcb-xtest0-dev dbus-daemon
    desktop-file-utils appstream dpkg-dev file
    fonts-ipafont-gothic python3-fonttools
    # The sound tests: a private sound server, parec and pactl, and both of libcanberra's ways to
    # it (its PulseAudio backend, and its ALSA backend through ALSA's PulseAudio plugin).
    pulseaudio pulseaudio-utils libcanberra-pulse libasound2-plugins
)
package_packages=("${run_packages[@]}" dpkg-dev file)

case "${1:-test}" in
    run) wanted=("${run_packages[@]}") ;;
    test) wanted=("${test_packages[@]}") ;;
    package) wanted=("${package_packages[@]}") ;;
    *) echo "usage: $0 [run|test|package]" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
