#!/usr/bin/env bash
# Debian's own checks on the package: lintian reports no error and no warning. (Its informational
# and pedantic notes are advice, not faults, and are not shown.)
# check_lintian.sh DEB_DIR
set -euo pipefail
deb_dir=$1

shopt -s nullglob
debs=("$deb_dir"/*.deb)
[[ ${#debs[@]} -eq 1 ]] || { echo "FAIL: expected one package in $deb_dir, found ${#debs[@]}" >&2; exit 1; }

# --no-cfg: no user's or machine's lintian profile changes what is reported. Run as root (as in
# CI) lintian first warns that it should not be: that line is about the run, not the package.
if ! report=$(lintian --no-cfg --display-level '>=warning' --fail-on error,warning "${debs[0]}" 2>&1); then
    printf '%s\n' "$report" >&2
    echo "FAIL: lintian reported errors or warnings" >&2
    exit 1
fi
printf '%s\n' "$report"
