#!/usr/bin/env bash
# Runs a command on a second copy of this tree, changed in every way a
# rebuilder's machine may differ from this one: in another folder at another
# depth, read through disorderfs with every folder's entries listed in a
# shuffled order, as the user nobody, in another time zone and in the locale
# ru_RU.UTF-8, which collates unlike C (a shell's glob puts axes_1.deb before
# axes-1.zip in it), with umask 077 and the clock a year ahead (faketime).
# Then copies what the command left in the copy's dist/ to OUT. Needs root
# (disorderfs, runuser) and the locales package (tools/packages-release.txt).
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
# The locale is made from the locales package's sources for this run alone
# (LOCPATH): the machine's own list of locales stays as it is.
locale=ru_RU.UTF-8
mkdir "$other/locale"
localedef -i ru_RU -f UTF-8 "$other/locale/$locale" || {
    echo "second-build.sh: localedef could not make $locale (is the locales package installed?)" >&2
    exit 1
}
in_locale() { env LOCPATH="$other/locale" LC_ALL=$locale "$@"; }
names=$'axes-1.0.0-web.zip\naxes_1.0.0~deb12_amd64.deb'
[[ $(in_locale sort <<<"$names" | head -1) != "$(LC_ALL=C sort <<<"$names" | head -1)" ]] || {
    echo "second-build.sh: $locale sorts as C does here; it would not show an order that follows the locale" >&2
    exit 1
}
chown -R nobody:nogroup "$other"
chmod 755 "$other"
# Each folder lists its entries in a new random order, on every listing.
disorderfs --shuffle-dirents=yes --reverse-dirents=no --multi-user=yes "$stored" "$tree" >/dev/null

echo "second-build: '$*' in $tree (through disorderfs, shuffled) as nobody, TZ Pacific/Kiritimati, locale $locale, umask 077, clock a year ahead"
runuser -u nobody -- env -i PATH="$PATH" HOME="$other/home" USER=nobody TZ=Pacific/Kiritimati \
    LOCPATH="$other/locale" LC_ALL=$locale \
    ${SOURCE_DATE_EPOCH:+SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH} \
    bash -c 'umask 077 && cd "$1" && shift && exec faketime -f +365d "$@"' bash "$tree" "$@"
mkdir -p "$out"
cp -r "$tree/dist/." "$out/"
