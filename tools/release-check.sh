#!/usr/bin/env bash
# Makes the release of this commit a second time, independently, and compares
# it byte for byte with dist/ (made by tools/release.sh): in a fresh clone in
# another folder at another depth, as another user (nobody), in another time
# zone and locale, with another umask and the clock a year ahead (faketime).
# Each file that differs is named, with the first lines of diffoscope's
# report. Run as root (CI, .ci/run), after tools/release.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
[[ -f dist/SHA256SUMS ]] || { echo "release-check.sh: no dist/SHA256SUMS; run tools/release.sh first" >&2; exit 1; }
(cd dist && sha256sum --quiet -c SHA256SUMS)

other=$(mktemp -d /tmp/axes-rebuild-XXXXXX)
trap 'rm -rf "$other"' EXIT
clone=$other/a/b/c/axes
git clone -q --no-checkout "$repo" "$clone"
git -C "$clone" checkout -q --detach "$(git rev-parse HEAD)"
mkdir "$other/home"
chown -R nobody:nogroup "$other"
chmod 755 "$other"

echo "release-check: the second release, in $clone as nobody, TZ Pacific/Kiritimati, locale POSIX, umask 077, clock a year ahead"
runuser -u nobody -- env -i PATH="$PATH" HOME="$other/home" USER=nobody TZ=Pacific/Kiritimati LC_ALL=POSIX \
    bash -c 'umask 077 && cd "$1" && exec faketime -f +365d bash tools/release.sh' bash "$clone"

status=0
mapfile -t files < <(cd dist && ls; cd "$clone/dist" && ls)
for file in $(printf '%s\n' "${files[@]}" | sort -u); do
    if cmp -s "dist/$file" "$clone/dist/$file"; then
        echo "same: $file"
    else
        echo "DIFFERS: $file; diffoscope's first lines:" >&2
        diffoscope --text - "dist/$file" "$clone/dist/$file" 2>&1 | head -40 >&2 || true
        status=1
    fi
done
((status == 0)) && echo "release-check: both releases are the same bytes"
exit "$status"
