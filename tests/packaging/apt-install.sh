#!/usr/bin/env bash
# Installs the Debian package as a user does, `apt install ./axes_*.deb`,
# starts the installed program and removes the package again. Needs root and
# changes the system, so CI runs it (.ci/run), not the test suite:
#   apt-install.sh BUILD_DIR [PACKAGE.deb | axes:ARCH=VERSION]
# With PACKAGE.deb (one of a release, dist/) it installs that one, with
# axes:ARCH=VERSION that one from the apt sources (the release's repository:
# apt-install-release.sh), else the one CPack makes from BUILD_DIR;
# BUILD_DIR's end-to-end test draws with the installed program.
# A package cross-built for another architecture (dpkg --add-architecture) is
# installed the same way; its program runs under qemu-user, and the build's
# end-to-end test draws with the installed program. Whatever the install
# brought in is removed again with the package.
set -uo pipefail
build=$(cd "$1" && pwd)
given=${2:-}
[[ -z $given || $given == axes:* ]] || given=$(realpath "$given")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"
need cpack apt dpkg-query dpkg-architecture

if dpkg-query -W -f='${Status}' axes 2>/dev/null | grep -q 'install ok installed'; then
    echo "FAIL: axes is already installed here; not touching it" >&2
    exit 1
fi
tmp=$(mktemp -d)
chmod 755 "$tmp" # apt's download user reads the package from here
added=(axes)
cleanup() {
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${added[@]}" >/dev/null 2>&1
    rm -rf "$tmp"
}
trap cleanup EXIT

if [[ $given == axes:* ]]; then
    :
elif [[ -n $given ]]; then
    install -m 644 "$given" "$tmp/"
elif ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" 2>&1; then
    cat "$tmp/cpack.log" >&2
    fail "cpack -G DEB failed"
    finish
fi
cd "$tmp" || exit 1
if [[ $given == axes:* ]]; then
    deb=$given
else
    deb=./$(echo axes_*.deb)
fi
# What the install brings in beside the package goes again with it.
mapfile -t added < <(apt-get install -s "$deb" 2>/dev/null | awk '$1 == "Inst" { print $2 }')
((${#added[@]})) || added=(axes)
if DEBIAN_FRONTEND=noninteractive apt install -y -q "$deb" >"$tmp/apt.log" 2>&1; then
    pass "apt install $deb"
else
    cat "$tmp/apt.log" >&2
    fail "apt install $deb failed"
    finish
fi
# It is installed whole, starts and draws.
bash "$here/check-installed.sh" "$build" || fail "the installed axes does not pass its checks"
finish
