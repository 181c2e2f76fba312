#!/usr/bin/env bash
# Makes this Debian release's packages of the program, for amd64, arm64 and
# armhf, each built against this release's libraries (named for it,
# axes_V~debN_ARCH.deb), in DEST, with their part of the build record in
# DEST/axes-debs.buildinfo.part. tools/release.sh runs it on this machine and
# in Debian 13 (tools/debian13.sh):
#   SOURCE_DATE_EPOCH=SECONDS release-debs.sh DEST [ARCH...]
# ARCH...: only these architectures' packages (a release of some files: release.sh --only).
# As root it installs what is missing; as another user it says what to install.
set -euo pipefail
cd "$(dirname "$0")/.."
: "${SOURCE_DATE_EPOCH:?release-debs.sh: set SOURCE_DATE_EPOCH to the time of the commit (tools/release.sh does)}"
export SOURCE_DATE_EPOCH
dest=$(realpath "$1")
shift
(($#)) || set -- amd64 arm64 armhf
lists=(tools/packages.txt tools/packages-test.txt tools/packages-arm.txt tools/packages-release.txt)
if [[ $(id -u) -eq 0 ]]; then
    bash tools/setup.sh "${lists[@]}"
else
    bash tools/setup.sh --check "${lists[@]}"
fi
# CPack gives the .debs' folders and members the modes the umask leaves; a
# release is made with Debian's own (dpkg-buildpackage sets it too).
umask 022

record=$dest/axes-debs.buildinfo.part
: >"$record"
# The packages each build read: the program's and the tests' (the build is
# configured with them), and for ARM the architecture's own from the ARM list.
declare -A preset_of=([amd64]=default [arm64]=arm64-linux [armhf]=armhf-linux)
for arch in "$@"; do
    preset=${preset_of[$arch]:?release-debs.sh: no architecture $arch (amd64, arm64, armhf)}
    roots=(tools/packages.txt tools/packages-test.txt)
    case $preset in
    arm64-linux) mapfile -t -O 2 roots < <(grep -E ':arm64$|aarch64' tools/packages-arm.txt) ;;
    armhf-linux) mapfile -t -O 2 roots < <(grep -E ':armhf$|arm-linux-gnueabihf' tools/packages-arm.txt) ;;
    esac
    for deb in $(bash tools/package-preset.sh "$preset" "$dest"); do
        /usr/bin/python3 tools/buildinfo.py "$deb" "${roots[@]}" >>"$record"
    done
done
