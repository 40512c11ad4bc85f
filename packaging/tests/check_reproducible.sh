#!/usr/bin/env bash
# Two builds of the same sources give the same Debian package, byte for byte: packaging/build-deb.sh
# run twice, each time on a fresh copy of the source tree, from scratch and without a compiler
# cache (a cache hit would hand the second build the first one's objects). The second build
# differs in what Debian's reprotest varies: another folder, a clock a year ahead, umask 0002
# instead of 0022, the time zone GMT-14 instead of GMT+12, and the Estonian locale (which sorts
# letters unlike ASCII and writes numbers with a decimal comma) instead of C.UTF-8. Its source
# files carry other times too, as in a checkout made on another day. Both copies are committed
# alike, so both are one commit, whose time build-deb.sh gives the package. On a difference,
# diffoscope shows where.
# check_reproducible.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1 work=$2

rm -rf "$work"
mkdir -p "$work"

# copy_sources DEST: the source tree as it is, without any build folder (a folder with a CMake
# cache, wherever it is, and everything under build/), committed afresh at the test's start: the
# same files give the same commit.
started=$(date +%s)
copy_sources() {
    mkdir -p "$1"
    tar -C "$source_dir" --exclude=./.git --exclude=./build --exclude-tag-all=CMakeCache.txt \
        -cf - . | tar -C "$1" -xmf -
    git -C "$1" init -q
    git -C "$1" add -A
    GIT_AUTHOR_DATE=@$started GIT_COMMITTER_DATE=@$started \
        git -C "$1" -c user.name=Norvane -c user.email=norvane@norvane.example \
        -c commit.gpgsign=false commit -q -m "The sources under test"
}

# build NAME SOURCE VAR=VALUE... [WRAPPER...]: packaging/build-deb.sh in SOURCE with those
# variables set (the umask given as UMASK=...) and run through WRAPPER, its output kept in
# WORK/NAME.log.
build() {
    local name=$1 source=$2
    shift 2
    echo "== $name build in $source: $*"
    if ! (cd "$source" && env "$@" bash -c 'umask "$UMASK" && exec packaging/build-deb.sh') \
        >"$work/$name.log" 2>&1; then
        tail -n 40 "$work/$name.log" >&2
        echo "FAIL: the $name build failed; its output is in $work/$name.log" >&2
        exit 1
    fi
}

# No compiler cache even where one is set up; the package's time comes from the commit.
export CCACHE_DISABLE=1
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER SOURCE_DATE_EPOCH LC_ALL LANGUAGE

first=$work/first/norvane
copy_sources "$first"
build first "$first" UMASK=0022 TZ=GMT+12 LANG=C.UTF-8 LANGUAGE=en_US:en

# The Estonian locale, compiled into the work folder: the machine may have no locale but C.
mkdir "$work/locales"
localedef -i et_EE -f UTF-8 "$work/locales/et_EE.UTF-8"
second=$work/second/in/a/deeper/folder/norvane-sources
copy_sources "$second"
find "$second" -exec touch -h -d '2001-02-03 04:05:06 UTC' {} +
if [[ $(git -C "$first" rev-parse HEAD) != $(git -C "$second" rev-parse HEAD) ]]; then
    echo "FAIL: the sources changed between the two copies; run the test again" >&2
    exit 1
fi
# As reprotest runs faketime: the files' own times stay real, so that the build tool still sees
# its outputs as newer than their sources.
build second "$second" UMASK=0002 TZ=GMT-14 LOCPATH="$work/locales" LANG=et_EE.UTF-8 \
    LC_ALL=et_EE.UTF-8 LANGUAGE=et_EE:fr NO_FAKE_STAT=1 faketime '+400 days'

shopt -s nullglob
first_debs=("$first"/build/pkg/*.deb)
second_debs=("$second"/build/pkg/*.deb)
if [[ ${#first_debs[@]} -ne 1 || ${#second_debs[@]} -ne 1 ]]; then
    echo "FAIL: expected one package from each build, found ${#first_debs[@]} and ${#second_debs[@]}" >&2
    exit 1
fi
if cmp -s "${first_debs[0]}" "${second_debs[0]}"; then
    echo "the same package twice: $(sha256sum <"${first_debs[0]}" | cut -d' ' -f1)"
    exit 0
fi
echo "FAIL: the two builds gave different packages:" >&2
diffoscope --text - "${first_debs[0]}" "${second_debs[0]}" >&2 || true
exit 1
