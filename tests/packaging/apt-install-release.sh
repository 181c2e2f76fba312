#!/usr/bin/env bash
# Installs each of a release's Debian packages for this machine's Debian
# release (axes_V~debN_ARCH.deb, N this release's) with apt, one at a time:
# apt-install.sh starts it, draws with it (ARM under qemu-user) and removes it
# again. Fails when the release has none for this system, or one does not
# install, naming the dependency apt cannot meet. Needs root (.ci/run runs it
# on Debian 12 and in Debian 13).
#   apt-install-release.sh DIST [--from-repository]
# --from-repository installs the packages of the other architectures (ARM)
# from the release's apt repository instead, DIST served on 127.0.0.1 with its
# keyring and axes.sources (release-source.sh); this machine's own is
# installed from its file, and from the repository by apt-upgrade.sh.
set -uo pipefail
dist=$(realpath "$1")
from_repository=${2:-}
cd "$(dirname "$0")/../.."
source tests/packaging/common.sh
release=$(. /etc/os-release && echo "${VERSION_ID:-}")
shopt -s nullglob
debs=("$dist"/axes_*~deb"${release}"_*.deb)
if ((${#debs[@]} != 3)); then
    echo "FAIL: dist/ should hold three packages for Debian $release (amd64, arm64, armhf); it holds: ${debs[*]##*/}" >&2
    exit 1
fi
if [[ $from_repository == --from-repository ]]; then
    tmp=$(mktemp -d)
    chmod 755 "$tmp"
    source tests/packaging/release-source.sh
    trap 'remove_source; rm -rf "$tmp"' EXIT
    bash tools/setup.sh tools/packages-apt-upgrade.txt >/dev/null
    publish "$dist"
    serve
    add_source
    apt_update || { fail "apt update of the release's repository failed: $(cat "$tmp/update.log")"; finish; }
fi
status=0
for deb in "${debs[@]}"; do
    arch=$(dpkg-deb -f "$deb" Architecture)
    build=build
    package=$deb
    if [[ $arch != "$(dpkg --print-architecture)" ]]; then
        build=build-$arch-linux
        [[ -n $from_repository ]] && package=axes:$arch=$(dpkg-deb -f "$deb" Version)
    fi
    echo "apt-install-release: ${package##*/} (its end-to-end test from $build/)"
    bash tests/packaging/apt-install.sh "$build" "$package" || status=1
done
exit "$status"
