#!/usr/bin/env bash
# Makes the release folder DIST an apt repository, for tools/release.sh: the
# .debs stay at its top (each Packages entry's Filename points there), and
# dists/bookworm holds the Debian 12 packages (axes_V~deb12_ARCH.deb),
# dists/trixie the Debian 13 ones, component main, for amd64, arm64 and armhf.
# apt-ftparchive writes the indexes from a list of the packages in C order
# and without its cache, so that they do not depend on the order in which the
# file system lists a folder, nor on the locale, and the Release files' Date
# is SOURCE_DATE_EPOCH, with no Valid-Until: a rebuild gives the same bytes.
# Signing the Release files is tools/openpgp.sh's. Hosting DIST on any
# static web server makes it the repository. Also writes DIST/axes.sources,
# the deb822 source a user puts in /etc/apt/sources.list.d/, at AXES_APT_URL.
#   SOURCE_DATE_EPOCH=SECONDS [AXES_APT_URL=URL] apt-repository.sh DIST
set -euo pipefail
: "${SOURCE_DATE_EPOCH:?apt-repository.sh: set SOURCE_DATE_EPOCH (tools/release.sh does)}"
dist=$(realpath "${1:?usage: apt-repository.sh DIST}")
export LC_ALL=C
architectures=(amd64 arm64 armhf)
# Debian release: its suite.
declare -A suite_of=([12]=bookworm [13]=trixie)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
date=$(date -u -d "@$SOURCE_DATE_EPOCH" '+%a, %d %b %Y %H:%M:%S UTC')
rm -rf "$dist/dists"
{
    echo "Dir { ArchiveDir \"$dist\"; };"
    echo 'Default { Packages::Compress ". gzip xz"; Contents::Compress ""; };'
    echo 'TreeDefault { Contents ""; };'
} >"$work/ftparchive.conf"
for release in $(printf '%s\n' "${!suite_of[@]}" | sort); do
    suite=${suite_of[$release]}
    for arch in "${architectures[@]}"; do
        folder=dists/$suite/main/binary-$arch
        mkdir -p "$dist/$folder"
        # The list names the files relative to ArchiveDir; none for an
        # architecture a release of some files leaves out gives an empty index.
        (cd "$dist" && find . -maxdepth 1 -type f -name "axes_*~deb${release}_$arch.deb" -printf '%P\n' | sort) \
            >"$work/$suite-$arch.list"
        # An empty list is read as none: it is given only when it names a file.
        list=
        [[ -s $work/$suite-$arch.list ]] && list="FileList \"$work/$suite-$arch.list\";"
        echo "BinDirectory \"$folder\" { Packages \"$folder/Packages\"; Contents \"\"; $list };"
    done >>"$work/ftparchive.conf"
done
apt-ftparchive -q=2 generate "$work/ftparchive.conf" >"$work/generate.log" 2>&1 || {
    cat "$work/generate.log" >&2
    echo "apt-repository.sh: apt-ftparchive generate failed" >&2
    exit 1
}
for release in $(printf '%s\n' "${!suite_of[@]}" | sort); do
    suite=${suite_of[$release]}
    for arch in "${architectures[@]}"; do
        folder=$dist/dists/$suite/main/binary-$arch
        # apt-ftparchive writes no index for an empty list: an empty one here.
        [[ -e $folder/Packages ]] || {
            : >"$folder/Packages"
            gzip -9n <"$folder/Packages" >"$folder/Packages.gz"
            xz <"$folder/Packages" >"$folder/Packages.xz"
        }
    done
    apt-ftparchive -q=2 \
        -o APT::FTPArchive::Release::Origin=axes \
        -o APT::FTPArchive::Release::Label=axes \
        -o APT::FTPArchive::Release::Suite="$suite" \
        -o APT::FTPArchive::Release::Codename="$suite" \
        -o APT::FTPArchive::Release::Date="$date" \
        -o APT::FTPArchive::Release::Architectures="${architectures[*]}" \
        -o APT::FTPArchive::Release::Components=main \
        -o APT::FTPArchive::Release::Description="axes for Debian $release ($suite)" \
        release "$dist/dists/$suite" >"$work/Release"
    mv "$work/Release" "$dist/dists/$suite/Release"
done
# What apt-ftparchive made takes the release's time, so that an archive of
# the folder is the same too.
find "$dist/dists" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

# Without an address there is none yet: the README says to put in the one the
# release was downloaded from.
{
    echo "# axes, from its own apt repository. Debian 13 (trixie) is named below;"
    echo "# on Debian 12 write bookworm there: one suite for each Debian release."
    [[ -n ${AXES_APT_URL:-} ]] || echo "# Replace the address with the one of the release folder you downloaded."
    echo "Types: deb"
    echo "URIs: ${AXES_APT_URL:-https://axes.invalid/}"
    echo "Suites: trixie"
    echo "Components: main"
    echo "Signed-By: /usr/share/keyrings/axes-archive-keyring.gpg"
} >"$dist/axes.sources"
