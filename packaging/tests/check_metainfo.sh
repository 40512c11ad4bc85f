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
# No error and no warning. The notes allowed are each named with the kind this validator gives
# them, so one that a later version raises to a warning fails:
# - pedantic: the id has an upper-case letter. Reverse-DNS ids name their application in
#   CamelCase, and the validator reports that only in its pedantic mode.
# - info, before AppStream 1.0 (Debian 12): an unknown <developer> tag. The metainfo names its
#   developer in the <developer> block of AppStream 1.0 and in the <developer_name> that older
#   readers know; 0.16 notes the block as a tag it does not know.
# - info, from AppStream 1.0 (Debian 13): the same <developer_name>, which 1.0 notes as deprecated.
appstream_version=$(appstreamcli --version | awk '{ print $NF }')
allowed=('P cid-contains-uppercase-letter')
if [[ $appstream_version == 0.* ]]; then
    allowed+=('I unknown-tag developer')
else
    allowed+=('I developer-name-tag-deprecated')
fi

# allowed_note LINE: whether a note of the report ("I: <id>:<line>: <tag> [<detail>]") is one of
# the allowed ones. The detail is compared only where the allowed note names one.
allowed_note() {
    local severity tag detail entry a_severity a_tag a_detail
    read -r severity _ tag detail <<<"$1"
    severity=${severity%:}
    for entry in "${allowed[@]}"; do
        read -r a_severity a_tag a_detail <<<"$entry"
        if [[ $severity == "$a_severity" && $tag == "$a_tag" ]] &&
            [[ -z $a_detail || $detail == "$a_detail" ]]; then
            return 0
        fi
    done
    return 1
}

validate() { # DESCRIPTION COMMAND...
    local what=$1 report line bad=()
    shift
    if ! report=$("$@" 2>&1); then
        printf '%s\n' "$report" >&2
        fail "$what failed"
        return
    fi
    while read -r line; do
        allowed_note "$line" || bad+=("$line")
    done < <(grep -E '^ *[EWIP]: ' <<<"$report" || true)
    if [[ ${#bad[@]} -gt 0 ]]; then
        printf '%s\n' "$report" >&2
        fail "$what (AppStream $appstream_version) reported: ${bad[*]}"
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
