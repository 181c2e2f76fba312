#!/usr/bin/env bash
# The way from one release to the next through the release's own apt
# repository, on this system's Debian release, as a user takes it: the
# release folder FIRST is served as it is from 127.0.0.1 (busybox httpd), its
# keyring goes to /usr/share/keyrings and its axes.sources, with this
# address and this system's suite, to /etc/apt/sources.list.d; apt update,
# apt install axes, and the installed program draws. Then the host publishes
# NEXT, the next release, in the folder's place: first with one byte of a
# Packages file changed, then signed by another key, and apt update must
# refuse each (the index's hash or size; a key it does not have) and leave the installed release
# as it is, apt upgrade too; then as released, and apt update && apt upgrade
# installs the newer package, which draws. Needs root and changes the system,
# so it runs in a fresh one (tools/debian12.sh, tools/debian13.sh), and
# removes what it installed again:
#   apt-upgrade.sh BUILD_DIR FIRST NEXT
# BUILD_DIR holds the end-to-end test that sees the program draw
# (check-installed.sh). apt updates only the release's source here, so that
# what it refuses can only be ours.
set -uo pipefail
build=$(cd "$1" && pwd)
first=$(realpath "$2") next=$(realpath "$3")
cd "$(dirname "$0")/../.." || exit 2
source tests/packaging/common.sh
[[ -x $build/tests/e2e/axes_e2e_tests ]] || {
    echo "apt-upgrade.sh: no end-to-end test in $build to see the program draw (build it: cmake --build $build --target axes_e2e_tests)" >&2
    exit 2
}
if [[ $(id -u) -ne 0 ]]; then
    echo "apt-upgrade.sh: installs packages, so needs root and a fresh system" >&2
    exit 2
fi
if dpkg-query -W -f='${Status}' axes 2>/dev/null | grep -q 'install ok installed'; then
    echo "FAIL: axes is already installed here; not touching it" >&2
    exit 1
fi
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
release=$(. /etc/os-release && echo "$VERSION_ID")
arch=$(dpkg --print-architecture)
before=$(mktemp)
dpkg-query -W -f='${Package}:${Architecture}\n' | sort >"$before"
bash tools/setup.sh tools/packages-apt-upgrade.txt >/dev/null || { fail "tools/setup.sh could not install the test's packages"; finish; }
need busybox gpg apt-get

tmp=$(mktemp -d)
chmod 755 "$tmp"
source tests/packaging/release-source.sh
cleanup() {
    remove_source
    # Everything installed since the start goes again, the test's own packages too.
    mapfile -t added < <(dpkg-query -W -f='${Package}:${Architecture}\n' | sort | comm -13 "$before" -)
    ((${#added[@]})) && DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${added[@]}" >/dev/null 2>&1
    GNUPGHOME=$tmp/gnupg gpgconf --kill all 2>/dev/null
    rm -rf "$tmp" "$before"
}
trap cleanup EXIT

publish "$first"
serve
add_source
installed() { dpkg-query -W -f='${Version}' axes 2>/dev/null; }
# VERSION: the installed axes is that one, and draws.
check_release() {
    if [[ $(installed) == "$1" ]]; then
        pass "axes $1 is installed"
    else
        fail "axes $(installed) is installed, not $1"
    fi
    if bash tests/packaging/check-installed.sh "$build" >"$tmp/check.log" 2>&1; then
        pass "the installed axes $(installed) passes check-installed.sh (starts, draws)"
    else
        fail "the installed axes $(installed) fails check-installed.sh: $(cat "$tmp/check.log")"
    fi
}
version_in() { dpkg-deb -f "$(echo "$1"/axes_*~deb"${release}"_"$arch".deb)" Version; }
old=$(version_in "$first") new=$(version_in "$next")

if apt_update; then
    pass "apt update with $sources"
else
    fail "apt update with $sources failed: $(cat "$tmp/update.log")"
    finish
fi
if DEBIAN_FRONTEND=noninteractive apt-get install -y -q axes >"$tmp/install.log" 2>&1; then
    pass "apt install axes"
else
    fail "apt install axes failed: $(tail -20 "$tmp/install.log")"
    finish
fi
check_release "$old"

# PATTERN WHAT: apt update refuses the published folder, saying so (an
# error, or for a signature Debian 13's apt warns and keeps the lists it
# had), and the installed release stays the newest apt knows, through apt
# upgrade too.
refused() {
    apt_update
    if grep -qE "$1" "$tmp/update.log"; then
        pass "apt update refuses $2: $(grep -m1 -oE "$1.{0,60}" "$tmp/update.log")"
    else
        fail "apt update did not refuse $2: $(cat "$tmp/update.log")"
    fi
    candidate=$(apt-cache policy axes | awk '$1 == "Candidate:" { print $2 }')
    if [[ $candidate == "$old" ]]; then
        pass "apt still offers axes $old alone"
    else
        fail "apt offers axes $candidate after $2"
    fi
    DEBIAN_FRONTEND=noninteractive apt-get upgrade -y -q >"$tmp/upgrade.log" 2>&1
    if [[ $(installed) == "$old" ]]; then
        pass "axes $old stays after apt upgrade"
    else
        fail "axes $(installed) after $2 and apt upgrade, not $old"
    fi
}
packages=$www/dists/$suite/main/binary-$arch/Packages
publish "$next"
# One byte of the index changed, and its compressed forms made from it, as
# one who replaces a file on the host would.
sed -i '0,/^Version: /s/^Version: \(.\)/Version: 9/' "$packages"
cmp -s "$packages" "$next/dists/$suite/main/binary-$arch/Packages" && fail "the Packages file did not change"
gzip -9n <"$packages" >"$packages.gz"
xz <"$packages" >"$packages.xz"
# apt reads the compressed index first, whose size no longer matches.
refused 'Hash Sum mismatch|File has unexpected size' "the next release with one byte of its Packages changed"

publish "$next"
key=$(bash tests/release/throwaway-openpgp-key.sh "$tmp" other-key.asc)
mkdir -m 700 "$tmp/gnupg"
gpg_() { GNUPGHOME=$tmp/gnupg gpg --batch --quiet --pinentry-mode loopback --passphrase '' --yes "$@"; }
gpg_ --import "${key#AXES_SIGNING_KEY=}" 2>/dev/null
gpg_ --clearsign -o "$www/dists/$suite/InRelease" "$www/dists/$suite/Release"
gpg_ --detach-sign --armor -o "$www/dists/$suite/Release.gpg" "$www/dists/$suite/Release"
# gpgv (Debian 12) says NO_PUBKEY, sqv (Debian 13) names the missing key.
refused 'NO_PUBKEY|Missing key' "the next release signed with another key"

publish "$next"
if apt_update && DEBIAN_FRONTEND=noninteractive apt-get upgrade -y -q >"$tmp/upgrade.log" 2>&1; then
    pass "apt update && apt upgrade with the next release published"
else
    fail "apt update && apt upgrade failed: $(cat "$tmp/update.log" "$tmp/upgrade.log")"
fi
check_release "$new"
finish
