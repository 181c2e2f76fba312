#!/usr/bin/env bash
# Makes a release of the checked-out commit in dist/: the Debian packages for
# Debian 12 and Debian 13, each for amd64, arm64 and armhf and built against
# its own release's libraries (axes_V~deb12_ARCH.deb here, axes_V~deb13_ARCH.deb
# in a Debian 13 system made by tools/debian13.sh), the Windows installer and
# zip, the web zip, the source archive, SHA256SUMS and axes-V.buildinfo (the
# commit, SOURCE_DATE_EPOCH, and for each file every installed package that
# made it, with the archive it came from). Two runs on one commit give the
# same bytes, whatever the folder, user, time zone, locale, umask, clock or
# order in which the file system lists a folder. It builds in the presets'
# folders (build/, build-windows/, ...), so after tools/test.sh it only
# packages; likewise in a kept Debian 13 system (DEBIAN13_ROOT).
#   release.sh [--allow-dirty] [--debian13-from DIR] [--signatures-from DIR]
# --debian13-from takes the Debian 13 packages and their build record from DIR
# (a release-debs.sh output) instead of making them, which needs root. As
# root it installs what is missing; as another user it says what to install.
# The Windows files are signed with Authenticode when AXES_CODESIGN_CERT and
# AXES_CODESIGN_KEY are set (tools/sign-windows.sh); --signatures-from puts
# the signatures a release DIR published back instead, without the keys.
set -euo pipefail
cd "$(dirname "$0")/.."

allow_dirty=no
debian13_from=
signatures_from=
while (($#)); do
    case $1 in
    --allow-dirty) allow_dirty=yes ;;
    --debian13-from)
        debian13_from=$(realpath "${2:?}")
        shift
        ;;
    --signatures-from)
        signatures_from=$(realpath "${2:?}")
        shift
        ;;
    *)
        echo "usage: $0 [--allow-dirty] [--debian13-from DIR] [--signatures-from DIR]" >&2
        exit 2
        ;;
    esac
    shift
done

lists=(tools/packages.txt tools/packages-test.txt tools/packages-windows.txt tools/packages-arm.txt tools/packages-web.txt
    tools/packages-release.txt)
if [[ $(id -u) -eq 0 ]]; then
    bash tools/setup.sh "${lists[@]}"
else
    bash tools/setup.sh --check "${lists[@]}"
    [[ -n $debian13_from ]] || {
        echo "release.sh: the Debian 13 packages are made in a Debian 13 system, which needs root; run it as root, or pass --debian13-from DIR" >&2
        exit 1
    }
fi

if [[ $allow_dirty == no && -n $(git status --porcelain) ]]; then
    echo "release.sh: the working tree has uncommitted changes (git status); commit them, or pass --allow-dirty" >&2
    exit 1
fi

# Authenticode: the settings checked before anything is built.
[[ -z $signatures_from ]] || export AXES_SIGNATURES_FROM=$signatures_from
bash tools/sign-windows.sh check

umask 022
version=$(bash tools/version.sh)
commit=$(git rev-parse HEAD)
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
dist=$PWD/dist
rm -rf "$dist"
mkdir -p "$dist"

step() { echo "release: $*"; }

step "the Debian $(. /etc/os-release && echo "$VERSION_ID") packages"
bash tools/release-debs.sh "$dist"
mv "$dist/axes-debs.buildinfo.part" "$dist/debs-here.part"

step "the Debian 13 packages"
if [[ -n $debian13_from ]]; then
    cp "$debian13_from"/axes_*~deb13_*.deb "$dist/"
    cp "$debian13_from/axes-debs.buildinfo.part" "$dist/debs-13.part"
else
    debian13_out=$(mktemp -d)
    trap 'rm -rf "$debian13_out"' EXIT
    DEBIAN13_OUTPUT=$debian13_out bash tools/debian13.sh \
        env SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH" bash tools/release-debs.sh /root/output
    cp "$debian13_out"/axes_*~deb13_*.deb "$dist/"
    cp "$debian13_out/axes-debs.buildinfo.part" "$dist/debs-13.part"
fi

# Signed as CPack makes them; the signatures are published beside them.
AXES_SIGNATURES_OUT=$dist bash tools/package-preset.sh windows "$dist" >/dev/null
bash tools/package-preset.sh web "$dist" >/dev/null

step "zips: entries in name order, times from SOURCE_DATE_EPOCH, no owners (strip-nondeterminism)"
strip-nondeterminism --type zip --timestamp "$SOURCE_DATE_EPOCH" "$dist"/*.zip

step "axes-$version.tar.gz: the source of $commit (git archive)"
git archive --format=tar.gz --prefix="axes-$version/" -o "$dist/axes-$version.tar.gz" "$commit"

step "axes-$version.buildinfo: the commit, and every package that made each file"
buildinfo() { /usr/bin/python3 tools/buildinfo.py "$@"; }
{
    echo "Format: axes buildinfo 2"
    echo "Source: axes"
    echo "Version: $version"
    echo "Commit: $commit"
    echo "Source-Date-Epoch: $SOURCE_DATE_EPOCH"
    echo
    cat "$dist/debs-here.part" "$dist/debs-13.part"
    buildinfo "$(cd "$dist" && find . -maxdepth 1 -name "axes-$version-win64*" -printf '%f\n' | LC_ALL=C sort | paste -sd ' ')" \
        tools/packages-windows.txt strip-nondeterminism
    buildinfo "axes-$version-web.zip" tools/packages-web.txt strip-nondeterminism
    buildinfo "axes-$version.tar.gz" git
} >"$dist/axes-$version.buildinfo"
rm "$dist"/*.part

step "SHA256SUMS"
(cd "$dist" && sha256sum -- axes* >SHA256SUMS)

echo "release: made in dist/ for $commit:"
(cd "$dist" && du -b -- * | awk '{ printf "  %10d  %s\n", $1, $2 }')
