#!/usr/bin/env bash
# Makes the release of this commit a second time, independently, and compares
# it byte for byte with dist/ (made by tools/release.sh), every file of it,
# the apt repository's in dists/ too: every build of it runs in a copy read
# through disorderfs with folders listed in a shuffled order, in another
# folder at another depth, as another user (nobody), in another time zone and
# in a locale that collates unlike C (ru_RU.UTF-8), with another umask and
# the clock a year ahead (tools/second-build.sh); the Debian 13 packages
# likewise in Debian 13 (tools/debian13.sh; DEBIAN13_ROOT reuses a kept
# system). The second build has no keys: where dist/ is signed, it puts
# dist/'s published signatures back (release.sh --signatures-from), which
# must verify over its own files. Each file that differs is named, with the
# first lines of diffoscope's report. Run as root (CI, .ci/run), after
# tools/release.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
[[ -f dist/SHA256SUMS ]] || { echo "release-check.sh: no dist/SHA256SUMS; run tools/release.sh first" >&2; exit 1; }
(cd dist && sha256sum --quiet -c SHA256SUMS)

second=$(mktemp -d /tmp/axes-second-XXXXXX)
trap 'rm -rf "$second"' EXIT
chmod 755 "$second"
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)

echo "release-check: the Debian 13 packages a second time, in Debian 13"
# The packages installed as root first: the second build runs as nobody.
DEBIAN13_OUTPUT=$second/debian13 bash tools/debian13.sh env SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH" \
    bash -c 'bash tools/setup.sh tools/packages.txt tools/packages-test.txt tools/packages-arm.txt \
        tools/packages-release.txt && exec bash tools/second-build.sh /root/output \
        bash -c "mkdir -p dist && bash tools/release-debs.sh dist"'
chmod -R a+rX "$second/debian13"
echo "release-check: the rest of the release a second time"
# The release as published, for the second build to take its signatures from.
signatures=()
if [[ -f dist/SHA256SUMS.asc ]]; then
    cp -r dist "$second/published"
    chmod -R a+rX "$second/published"
    signatures=(--signatures-from "$second/published")
fi
bash tools/second-build.sh "$second/dist" bash tools/release.sh --debian13-from "$second/debian13" "${signatures[@]}"

status=0
mapfile -t files < <(cd dist && find . -type f -printf '%P\n'; cd "$second/dist" && find . -type f -printf '%P\n')
for file in $(printf '%s\n' "${files[@]}" | LC_ALL=C sort -u); do
    if cmp -s "dist/$file" "$second/dist/$file"; then
        echo "same: $file"
    else
        echo "DIFFERS: $file; diffoscope's first lines:" >&2
        diffoscope --text - "dist/$file" "$second/dist/$file" 2>&1 | head -40 >&2 || true
        status=1
    fi
done
((status == 0)) && echo "release-check: both releases are the same bytes"
exit "$status"
