#!/usr/bin/env bash
# Runs the README's test command (scripts/test.sh) in a clean Debian 13 (trixie), made afresh in
# build/debian13 on every run:
#   1. debootstrap (minbase) from the Debian mirror this machine's own apt sources name;
#   2. the project's tracked files copied in (no build folder, nothing untracked);
#   3. scripts/deps.sh test inside, with the network: the packages a fresh Debian 13 gets;
#   4. scripts/test.sh inside, in network, PID and IPC namespaces of its own (loopback only), so
#      that its X servers, D-Bus buses and sound servers never meet this machine's, and every
#      process it started ends with it.
# Every mount is made in a mount namespace of the run's own: when a step ends, however it ends,
# its mounts go with it. Each step is bounded in time.
#
#   scripts/test-debian13.sh [--keep]   --keep leaves build/debian13 for a look afterwards
#   scripts/test-debian13.sh --prepare  steps 1 to 3 only, leaving build/debian13 ready
#   scripts/test-debian13.sh --prepared [--keep]   step 4 only, in what --prepare left
#
# Steps 1 to 3 mostly wait for the mirror and the disk: .ci/run runs --prepare beside the test
# command on this machine, and --prepared after it.
#
# The whole run is bounded by NORVANE_DEBIAN13_MINUTES (default 70): each step gets what is left.
# Nothing is cached between runs: every package comes from the mirror afresh. (The host's own
# archive cache holds Debian 12's packages, which a Debian 13 install cannot use anyway.)
#
# Needs root (debootstrap, chroot, namespaces); installs debootstrap when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
root=$source/build/debian13
keep=0
prepare=1 test=1
for option in "$@"; do
    case "$option" in
        --keep) keep=1 ;;
        --prepare) test=0 ;;
        --prepared) prepare=0 ;;
        *) echo "usage: $0 [--prepare | --prepared] [--keep]" >&2; exit 2 ;;
    esac
done
if [ "$prepare" -eq 0 ] && [ "$test" -eq 0 ]; then
    echo "$0: --prepare and --prepared exclude each other" >&2
    exit 2
fi
[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (debootstrap, chroot, namespaces)" >&2; exit 2; }
scripts/deps.sh chroot

step() { echo "== debian13: $*"; }

# The mirror: the URI of the Debian archive (not its security archive) for this machine's own
# release, as apt sees it. Read at run time, so the repository names no mirror.
mirror() {
    local codename
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    apt-get indextargets --format '$(LABEL) $(CODENAME) $(REPO_URI)' 2>/dev/null |
        awk -v codename="$codename" '$1 == "Debian" && $2 == codename { print $3; exit }'
}
mirror=$(mirror)
if [ -z "$mirror" ]; then # a fresh machine may not have read its sources yet
    apt-get update -q >/dev/null
    mirror=$(mirror)
fi
if [ -z "$mirror" ]; then
    echo "$0: no Debian archive in this machine's apt sources (run apt-get update?)" >&2
    exit 1
fi

# Deletes the folder of a previous run, never through a mount: every mount of a run lives in its
# own namespace, but a folder someone mounted into by hand is refused rather than emptied.
remove_root() {
    [ -e "$root" ] || return 0
    if findmnt -rn -o TARGET | grep -q "^$root\(/\|$\)"; then
        echo "$0: something is mounted under $root; unmount it first" >&2
        findmnt -rn -o TARGET | grep "^$root\(/\|$\)" >&2
        exit 1
    fi
    rm -rf --one-file-system "$root"
}
# Written last by --prepare: the chroot is whole.
ready=$root/.norvane-prepared
if [ "$prepare" -eq 1 ]; then
    remove_root
elif [ ! -e "$ready" ]; then
    echo "$0: no prepared chroot in $root: run $0 --prepare first" >&2
    exit 1
fi
# The folder goes at the end of a test, and when preparing it fails.
if [ "$keep" -eq 0 ]; then
    if [ "$test" -eq 1 ]; then
        trap 'remove_root' EXIT
    else
        trap '[ -e "$ready" ] || remove_root' EXIT
    fi
fi
# Ended by a signal (.ci/run ends a --prepare it no longer needs): the exit trap still runs.
trap 'exit 1' INT TERM
mkdir -p "$root"

started=$(date +%s)
deadline=$((started + ${NORVANE_DEBIAN13_MINUTES:-70} * 60))
elapsed() { echo "$(($(date +%s) - started)) s"; }
left() { # the seconds left of the run's time, for the next step's timeout
    local seconds=$((deadline - $(date +%s)))
    [ "$seconds" -gt 0 ] || { echo "$0: out of time after $(elapsed)" >&2; exit 124; }
    echo "${seconds}s"
}

# in_root TIMEOUT NET COMMAND...: runs COMMAND in the chroot, with /proc, /sys, /dev and a fresh
# /dev/shm and /tmp, in a mount and PID namespace of its own (so its mounts and processes end with
# it). NET=own gives it a network namespace with only the loopback interface up.
in_root() {
    local limit=$1 net=$2
    shift 2
    local namespaces=(--mount --propagation private --pid --fork --kill-child --ipc --uts)
    [ "$net" = own ] && namespaces+=(--net)
    # shellcheck disable=SC2016
    timeout --kill-after=30 "$limit" unshare "${namespaces[@]}" bash -euc '
        root=$1 net=$2
        shift 2
        mount -t proc proc "$root/proc"
        mount -t sysfs sysfs "$root/sys"
        mount --rbind /dev "$root/dev"
        mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
        mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
        if [ "$net" = own ]; then
            ip link set lo up
        fi
        hostname debian13
        # This shell stays the first process of the namespace, which reaps the orphans, and which
        # a program that signals its parent (xvfb-run, waiting for Xvfb) must not be: the command
        # is its child, not run by exec (the status line keeps bash from replacing itself with it).
        status=0
        chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            CI="${CI:-}" "$@" || status=$?
        exit "$status"
    ' in_root "$root" "$net" "$@"
}

if [ "$prepare" -eq 1 ]; then
    # In a mount namespace of its own, so that a debootstrap stopped half-way leaves no /proc
    # mounted.
    step "debootstrap trixie from $mirror"
    timeout --kill-after=30 "$(left)" unshare --mount --propagation private \
        debootstrap --variant=minbase --keyring=/usr/share/keyrings/debian-archive-keyring.gpg \
        trixie "$root" "$mirror" >"$source/build/debian13-debootstrap.log" 2>&1 || {
        tail -n 30 "$source/build/debian13-debootstrap.log" >&2
        echo "$0: debootstrap failed" >&2
        exit 1
    }
    step "debootstrap done after $(elapsed)"
    # dpkg syncs every file it unpacks, which makes the install several times slower; this folder
    # is thrown away after the run, so the syncs buy nothing. The packages installed are the same.
    echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/norvane-unsafe-io"
    # A download the mirror drops halfway is tried again instead of failing the run.
    echo 'Acquire::Retries "3";' >"$root/etc/apt/apt.conf.d/80norvane-retries"

    # The tracked files as they are in the work tree, not the build folders.
    mkdir -p "$root/src"
    git ls-files -z | tar --null -T - -cf - | tar -xf - -C "$root/src"

    step "packages: scripts/deps.sh test"
    in_root "$(left)" host bash -c 'cd /src && scripts/deps.sh test' \
        >"$source/build/debian13-deps.log" 2>&1 || {
        tail -n 40 "$source/build/debian13-deps.log" >&2
        echo "$0: installing the packages failed" >&2
        exit 1
    }
    step "packages done after $(elapsed)"
    touch "$ready"
fi
[ "$test" -eq 1 ] || exit 0

step "scripts/test.sh"
status=0
in_root "$(left)" own bash -c 'cd /src && scripts/test.sh' || status=$?
step "scripts/test.sh ended with $status after $(elapsed)"
exit "$status"
