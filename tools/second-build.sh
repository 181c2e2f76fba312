#!/usr/bin/env bash
# Runs a command on a second copy of this tree, changed in every way a
# rebuilder's machine may differ from this one: in another folder at another
# depth, read through disorderfs with every folder's entries listed in a
# shuffled order, as the user nobody, in another time zone and locale, with
# umask 077 and the clock a year ahead (faketime). Then copies what the
# command left in the copy's dist/ to OUT. Needs root (disorderfs, runuser).
#   second-build.sh OUT COMMAND...
# The copy is a clone of the commit where there is one, else (in the system
# tools/debian13.sh makes) the files git knows. SOURCE_DATE_EPOCH passes on.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "$1")
shift
other=$(mktemp -d /tmp/axes-rebuild-XXXXXX)
stored=$other/stored
tree=$other/a/b/c/axes
cleanup() {
    mountpoint -q "$tree" && umount "$tree"
    rm -rf --one-file-system "$other"
}
trap cleanup EXIT
if git rev-parse -q --verify HEAD >/dev/null; then
    git clone -q --no-checkout . "$stored"
    git -C "$stored" checkout -q --detach "$(git rev-parse HEAD)"
else
    mkdir "$stored"
    git ls-files -z | tar --null --files-from=- -cf - | tar -C "$stored" -xf -
fi
mkdir -p "$tree" "$other/home"
chown -R nobody:nogroup "$other"
chmod 755 "$other"
# Each folder lists its entries in a new random order, on every listing.
disorderfs --shuffle-dirents=yes --reverse-dirents=no --multi-user=yes "$stored" "$tree" >/dev/null

echo "second-build: '$*' in $tree (through disorderfs, shuffled) as nobody, TZ Pacific/Kiritimati, locale POSIX, umask 077, clock a year ahead"
runuser -u nobody -- env -i PATH="$PATH" HOME="$other/home" USER=nobody TZ=Pacific/Kiritimati LC_ALL=POSIX \
    ${SOURCE_DATE_EPOCH:+SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH} \
    bash -c 'umask 077 && cd "$1" && shift && exec faketime -f +365d "$@"' bash "$tree" "$@"
mkdir -p "$out"
cp -r "$tree/dist/." "$out/"
