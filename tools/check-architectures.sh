#!/usr/bin/env bash
# Fails when a package of another architecture that the lists name (arm64,
# armhf) is installed without being named there or needed by one named there:
# what a recommendation dragged in, such as wine32:armhf, which turns
# /usr/bin/wine into the ARM loader. Packages of architectures the lists do
# not name (the user's own wine32:i386, say) are left alone.
#   check-architectures.sh LIST...
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t named < <(cat "$@" | grep -v '^#' | sed -n 's/^\([^ ]*:[^ ]*\)$/\1/p' | sort -u)
((${#named[@]})) || exit 0
architectures=$(printf '%s\n' "${named[@]}" | sed 's/.*://' | sort -u)

# Everything the named packages depend on, all alternatives included.
needed=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances "${named[@]}" 2>/dev/null | grep -v '^ ' | sort -u)
mapfile -t stray < <(dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package} ${Architecture}\n' \
    | awk -v architectures="$architectures" '
        BEGIN { split(architectures, list, "\n"); for (i in list) wanted[list[i]] = 1 }
        $1 ~ /^.i/ && ($3 in wanted) { print $2 }' \
    | sort | comm -23 - <(echo "$needed"))
if ((${#stray[@]})); then
    echo "check-architectures: installed but neither named in $* nor needed by a package named there:" >&2
    printf '  %s\n' "${stray[@]}" >&2
    echo "check-architectures: remove them with: apt-get remove ${stray[*]}" >&2
    exit 1
fi
