#!/usr/bin/env bash
# Makes a release of the checked-out commit in dist/: the Debian packages for
# Debian 12 and Debian 13, each for amd64, arm64 and armhf and built against
# its own release's libraries (axes_V~deb12_ARCH.deb here, axes_V~deb13_ARCH.deb
# in a Debian 13 system made by tools/debian13.sh), the Windows installer and
# zip, the web zip, the source archive, axes-V.buildinfo (the commit,
# SOURCE_DATE_EPOCH, and for each file every installed package that made it,
# with the archive it came from), the apt repository (dists/, with the .debs
# at the top, tools/apt-repository.sh) and its axes.sources, and SHA256SUMS.
# Two runs on one commit give the same bytes, whatever the folder, user, time
# zone, locale, umask, clock or order in which the file system lists a folder.
# It builds in the presets' folders (build/, build-windows/, ...), so after
# tools/test.sh it only packages; likewise in a kept Debian 13 system
# (DEBIAN13_ROOT).
#   release.sh [--allow-dirty] [--debian13-from DIR] [--only "FILES..."]
#              [--signatures-from DIR]
# --debian13-from takes the Debian 13 packages and their build record from DIR
# (a release-debs.sh output) instead of making them, which needs root. As
# root it installs what is missing; as another user it says what to install.
# --only makes those files alone, of deb12-ARCH, deb13-ARCH (ARCH amd64, arm64
# or armhf), windows (installer and zip), web and source, for tests that need
# a few files of a release quickly: e.g. --only "deb12-amd64 deb13-amd64 windows".
# Signing, with keys given in settings, never in the tree:
#   AXES_SIGNING_KEY=FILE  an OpenPGP secret key without a passphrase: signs
#                          the repository (InRelease, Release.gpg) and
#                          SHA256SUMS (SHA256SUMS.asc), and publishes the key
#                          (axes-archive-keyring.gpg and .asc)
#   AXES_APT_URL=URL       the repository's address, written in axes.sources
#   AXES_CODESIGN_CERT=FILE and AXES_CODESIGN_KEY=FILE  an Authenticode
#                          certificate chain and its key (PEM): sign axes.exe,
#                          the uninstaller and the installer
#                          (tools/sign-windows.sh), timestamped only where
#                          AXES_TIMESTAMP_URL names a service
# A key that cannot sign stops the release before anything is built. Without
# keys the release is whole and unsigned. --signatures-from DIR, a published
# signed release, makes the release without keys and puts DIR's signatures
# back, each verified over the rebuilt files: the signed release, byte for
# byte (tools/release-check.sh). Whatever fails, no dist/ is left behind.
set -euo pipefail
cd "$(dirname "$0")/.."

here=$(. /etc/os-release && echo "$VERSION_ID")
made_all="deb$here-amd64 deb$here-arm64 deb$here-armhf deb13-amd64 deb13-arm64 deb13-armhf windows web source"
allow_dirty=no
debian13_from=
signatures_from=
made=$made_all
usage="usage: $0 [--allow-dirty] [--debian13-from DIR] [--only \"FILES...\"] [--signatures-from DIR]"
while (($#)); do
    case $1 in
    --allow-dirty) allow_dirty=yes ;;
    --debian13-from)
        debian13_from=$(realpath "${2:?$usage}")
        shift
        ;;
    --only)
        made=${2:?$usage}
        shift
        ;;
    --signatures-from)
        signatures_from=$(realpath "${2:?$usage}")
        shift
        ;;
    *)
        echo "$usage" >&2
        exit 2
        ;;
    esac
    shift
done
for files in $made; do
    [[ " $made_all " == *" $files "* ]] || {
        echo "release.sh: --only: no files called '$files'; it makes: $made_all" >&2
        exit 2
    }
done
wanted() { [[ " $made " == *" $1 "* ]]; }
# The architectures of this Debian release's packages (RELEASE) wanted.
architectures_of() {
    local arch
    for arch in amd64 arm64 armhf; do
        wanted "deb$1-$arch" && echo "$arch"
    done
    return 0
}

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

dist=$PWD/dist
gnupg=$(mktemp -d)
scratch=()
# On any failure no dist/ is left, signed only in some files or not at all.
cleanup() {
    local status=$?
    GNUPGHOME=$gnupg gpgconf --kill all 2>/dev/null
    rm -rf "$gnupg" "${scratch[@]}"
    ((status == 0)) || rm -rf "$dist"
    exit "$status"
}
trap cleanup EXIT

# The keys are checked before anything is built.
if [[ -z $signatures_from && -z ${AXES_SIGNING_KEY:-}${AXES_CODESIGN_CERT:-}${AXES_CODESIGN_KEY:-} ]]; then
    echo "release: unsigned: no AXES_SIGNING_KEY, AXES_CODESIGN_CERT or AXES_CODESIGN_KEY set, so nothing is signed (SHA256SUMS still says each file is whole)"
else
    if [[ -n $signatures_from ]]; then
        [[ $signatures_from != "$dist" ]] || {
            echo "release.sh: --signatures-from takes a copy of the published release, not dist/ itself" >&2
            exit 1
        }
        [[ -z ${AXES_SIGNING_KEY:-} ]] || {
            echo "release.sh: --signatures-from makes the release without keys; unset AXES_SIGNING_KEY" >&2
            exit 1
        }
        [[ -f $signatures_from/SHA256SUMS.asc && -f $signatures_from/axes-archive-keyring.gpg ]] || {
            echo "release.sh: --signatures-from $signatures_from: no SHA256SUMS.asc and axes-archive-keyring.gpg there, so no signed release" >&2
            exit 1
        }
        echo "release: unsigned build, with the published OpenPGP signatures of $signatures_from put back"
    elif [[ -n ${AXES_SIGNING_KEY:-} ]]; then
        fingerprint=$(GNUPGHOME=$gnupg bash tools/openpgp.sh check)
        echo "release: OpenPGP: signed with $fingerprint"
    else
        echo "release: unsigned: OpenPGP: no AXES_SIGNING_KEY, so neither the repository nor SHA256SUMS is signed"
    fi
    # Authenticode: the settings checked likewise.
    [[ -z $signatures_from ]] || export AXES_SIGNATURES_FROM=$signatures_from
    bash tools/sign-windows.sh check
fi
# openpgp.sh STEP: signs, or puts the published signatures back, or neither.
openpgp() {
    if [[ -n $signatures_from ]]; then
        bash tools/openpgp.sh "$1" "$dist" "$signatures_from"
    elif [[ -n ${AXES_SIGNING_KEY:-} ]]; then
        GNUPGHOME=$gnupg bash tools/openpgp.sh "$1" "$dist"
    fi
}

umask 022
version=$(bash tools/version.sh)
commit=$(git rev-parse HEAD)
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
rm -rf "$dist"
mkdir -p "$dist"

step() { echo "release: $*"; }

mapfile -t here_archs < <(architectures_of "$here")
: >"$dist/debs-here.part"
if ((${#here_archs[@]})); then
    step "the Debian $here packages (${here_archs[*]})"
    bash tools/release-debs.sh "$dist" "${here_archs[@]}"
    mv "$dist/axes-debs.buildinfo.part" "$dist/debs-here.part"
fi

mapfile -t debian13_archs < <(architectures_of 13)
: >"$dist/debs-13.part"
if ((${#debian13_archs[@]})); then
    step "the Debian 13 packages (${debian13_archs[*]})"
    if [[ -n $debian13_from ]]; then
        debian13_out=$debian13_from
    else
        debian13_out=$(mktemp -d)
        scratch+=("$debian13_out")
        DEBIAN13_OUTPUT=$debian13_out bash tools/debian13.sh \
            env SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH" bash tools/release-debs.sh /root/output "${debian13_archs[@]}"
    fi
    for arch in "${debian13_archs[@]}"; do
        cp "$debian13_out"/axes_*~deb13_"$arch".deb "$dist/"
    done
    cp "$debian13_out/axes-debs.buildinfo.part" "$dist/debs-13.part"
fi

if wanted windows; then
    # Signed as CPack makes them; the signatures are published beside them.
    AXES_SIGNATURES_OUT=$dist bash tools/package-preset.sh windows "$dist" >/dev/null
fi
if wanted web; then
    bash tools/package-preset.sh web "$dist" >/dev/null
fi

if wanted windows || wanted web; then
    step "zips: entries in name order, times from SOURCE_DATE_EPOCH, no owners (strip-nondeterminism)"
    strip-nondeterminism --type zip --timestamp "$SOURCE_DATE_EPOCH" "$dist"/*.zip
fi

if wanted source; then
    step "axes-$version.tar.gz: the source of $commit (git archive)"
    git archive --format=tar.gz --prefix="axes-$version/" -o "$dist/axes-$version.tar.gz" "$commit"
fi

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
    if wanted windows; then
        buildinfo "$(cd "$dist" && find . -maxdepth 1 -name "axes-$version-win64*" -printf '%f\n' | LC_ALL=C sort | paste -sd ' ')" \
            tools/packages-windows.txt strip-nondeterminism
    fi
    if wanted web; then
        buildinfo "axes-$version-web.zip" tools/packages-web.txt strip-nondeterminism
    fi
    if wanted source; then
        buildinfo "axes-$version.tar.gz" git
    fi
} >"$dist/axes-$version.buildinfo"
rm "$dist"/*.part

step "the apt repository (dists/bookworm, dists/trixie), its key and axes.sources"
openpgp keyring
bash tools/apt-repository.sh "$dist"
openpgp repo

step "SHA256SUMS: every file at dist/'s top, in C byte order"
(cd "$dist" && find . -maxdepth 1 -type f ! -name SHA256SUMS ! -name SHA256SUMS.asc -printf '%P\0' \
    | LC_ALL=C sort -z | xargs -0 sha256sum -- >SHA256SUMS)
openpgp sums

echo "release: made in dist/ for $commit:"
(cd "$dist" && find . -maxdepth 1 -type f -printf '%s %P\n' | LC_ALL=C sort -k2 \
    | awk '{ printf "  %10d  %s\n", $1, $2 }')
echo "  and dists/, the apt repository"
