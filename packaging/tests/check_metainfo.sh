#!/usr/bin/env bash
# The staged AppStream metainfo: clean under `appstreamcli validate --pedantic`, alone and as part
# of the installed tree (which also finds the desktop entry it launches), and announcing the
# version being built as its newest release.
# check_metainfo.sh STAGE_DIR PREFIX APP_ID VERSION
set -euo pipefail
stage=$1 prefix=$2 app_id=$3 version=$4
source "$(dirname "$0")/common.sh"

metainfo=$stage$prefix/share/metainfo/$app_id.metainfo.xml
[[ -f $metainfo ]] || { echo "FAIL: no metainfo at $metainfo" >&2; exit 1; }

# --no-net: the URLs are checked by fetching them, and the build machines are offline.
# The one note allowed is that the id has an upper-case letter: reverse-DNS ids name their
# application in CamelCase, and the validator reports that only in its pedantic mode.
validate() { # DESCRIPTION COMMAND...
    local what=$1 report issues
    shift
    if ! report=$("$@" 2>&1); then
        printf '%s\n' "$report" >&2
        fail "$what failed"
        return
    fi
    issues=$(grep -E '^ *[EWIP]: ' <<<"$report" | grep -v ' cid-contains-uppercase-letter ' || true)
    if [[ -n $issues ]]; then
        printf '%s\n' "$report" >&2
        fail "$what reported issues"
    fi
}
validate "appstreamcli validate" appstreamcli validate --pedantic --no-net "$metainfo"
validate "appstreamcli validate-tree" appstreamcli validate-tree --pedantic --no-net "$stage"

newest=$(grep -oP '<release [^>]*version="\K[^"]+' "$metainfo" | head -n 1)
[[ $newest == "$version" ]] ||
    fail "the newest release in the metainfo is '$newest'; add a release entry for $version"

for tag in summary p; do
    grep -q "<$tag xml:lang=\"ja\">" "$metainfo" || fail "no Japanese <$tag> in the metainfo"
done

exit $status
