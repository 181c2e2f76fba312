#!/usr/bin/env bash
# Installs each of a release's Debian packages for this machine's Debian
# release (axes_V~debN_ARCH.deb, N this release's) with apt, one at a time:
# apt-install.sh starts it, draws with it (ARM under qemu-user) and removes it
# again. Fails when the release has none for this system, or one does not
# install, naming the dependency apt cannot meet. Needs root (.ci/run runs it
# on Debian 12 and in Debian 13).
#   apt-install-release.sh DIST
set -uo pipefail
dist=$(realpath "$1")
cd "$(dirname "$0")/../.."
release=$(. /etc/os-release && echo "${VERSION_ID:-}")
shopt -s nullglob
debs=("$dist"/axes_*~deb"${release}"_*.deb)
if ((${#debs[@]} != 3)); then
    echo "FAIL: dist/ should hold three packages for Debian $release (amd64, arm64, armhf); it holds: ${debs[*]##*/}" >&2
    exit 1
fi
status=0
for deb in "${debs[@]}"; do
    arch=$(dpkg-deb -f "$deb" Architecture)
    build=build
    [[ $arch == "$(dpkg --print-architecture)" ]] || build=build-$arch-linux
    echo "apt-install-release: ${deb##*/} (its end-to-end test from $build/)"
    bash tests/packaging/apt-install.sh "$build" "$deb" || status=1
done
exit "$status"
