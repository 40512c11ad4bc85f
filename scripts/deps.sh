#!/usr/bin/env bash
# Installs the Debian packages this project needs to build, test and run, when any is missing.
# Usage: scripts/deps.sh [run|test|package|chroot]   (default: test, a superset of run and package)
# Every name exists on Debian 12 (bookworm) and Debian 13 (trixie); scripts/test-debian13.sh runs
# the tests in a clean Debian 13.
set -euo pipefail

run_packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libfontconfig-dev
    # Where a window is on the X server, asked of it by the accessibility bus's answers.
    libxcb1-dev
    libcanberra-dev sound-theme-freedesktop qt6-translations-l10n
)
test_packages=(
    "${run_packages[@]}"
    libgtest-dev libgmock-dev googletest qt6-base-private-dev
    clang libclang-rt-dev clang-format
    xvfb xauth x11-utils
    # Where assistive technology is told the controls are: an AT-SPI client (pyatspi), and
    # dbus-send to start the AT-SPI bus; xrandr to split a screen into monitors; Gio (python3-gi)
    # for raw calls on the accessibility bus.
    python3-pyatspi dbus-bin x11-xserver-utils python3-gi
    # The window under a real window manager, with a panel that reserves a strip of the screen.
    openbox libxcb1-dev
    # The desktops players run: X11 window managers with their own panels (xfce4-panel; icewm's
    # and fluxbox's are built in), metacity, and Wayland compositors run headless; Qt's Wayland
    # platform; screenshots (imagemagick).
    xfwm4 xfce4-panel icewm fluxbox metacity weston sway qt6-wayland imagemagick
    # A desktop without a Japanese font: a fontconfig that knows only DejaVu.
    fonts-dejavu-core
    # The benchmark: its X extensions, the rules' micro-benchmarks, and callgrind for the
    # instructions of a start-up.
    libbenchmark-dev libxcb-damage0-dev libxcb-xtest0-dev dbus-daemon valgrind
    desktop-file-utils appstream dpkg-dev file lintian
    fonts-ipafont-gothic python3-fonttools
    # The package built twice from one commit, compared byte for byte: git for the commit,
    # faketime for the second build's clock, locales for the locale it compiles, diffoscope to
    # show where two packages differ.
    git faketime locales diffoscope-minimal
    # Qt's GTK 3 platform theme, under which the window must stay light with a dark GTK theme.
    qt6-gtk-platformtheme
    # The sound tests: private sound servers (PulseAudio's daemon; PipeWire with WirePlumber and
    # its PulseAudio server, pw-mon from pipewire-bin), parec and pactl, and both of libcanberra's
    # ways to them (its PulseAudio backend, and its ALSA backend through ALSA's PulseAudio plugin).
    pulseaudio pulseaudio-utils libcanberra-pulse libasound2-plugins
    pipewire pipewire-bin pipewire-pulse wireplumber
    # The screen reader test: Orca, speaking through speech-dispatcher and showing on brltty's
    # virtual braille display (through BrlAPI's Python binding), with the AT-SPI bus; pgrep
    # (procps) to find another Orca; keys through XTEST.
    orca speech-dispatcher brltty python3-brlapi at-spi2-core procps xdotool
)
package_packages=("${run_packages[@]}" dpkg-dev file)
# What scripts/test-debian13.sh needs on the machine that runs it.
chroot_packages=(debootstrap debian-archive-keyring iproute2 util-linux mount git)

case "${1:-test}" in
    run) wanted=("${run_packages[@]}") ;;
    test) wanted=("${test_packages[@]}") ;;
    package) wanted=("${package_packages[@]}") ;;
    chroot) wanted=("${chroot_packages[@]}") ;;
    *) echo "usage: $0 [run|test|package|chroot]" >&2; exit 2 ;;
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
