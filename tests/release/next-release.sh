#!/usr/bin/env bash
# Makes the next release, one patch version higher, for the tests of the way
# from one release to the next: clones the checked-out commit into a scratch
# folder, raises the version there as CONTRIBUTING.md tells a maintainer (the
# version in CMakeLists.txt's project(), a heading for it at the top of
# CHANGELOG.md's releases, a commit), and runs tools/release.sh in the clone
# with this run's settings (the keys) for only what the upgrade tests need:
# the Debian 12 and 13 amd64 packages, with their apt repository, and the
# Windows installer. The release goes to OUT. Needs root, as release.sh does;
# DEBIAN13_ROOT reuses a kept Debian 13 system.
#   next-release.sh OUT
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$(realpath -m "${1:?usage: next-release.sh OUT}")
scratch=$(mktemp -d /tmp/axes-next-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
commit=$(git rev-parse HEAD)
git clone -q --no-checkout . "$scratch/axes"
cd "$scratch/axes"
git checkout -q --detach "$commit"

version=$(bash tools/version.sh)
[[ $version =~ ^([0-9]+)\.([0-9]+)\.([0-9]+)$ ]] || {
    echo "next-release.sh: CMakeLists.txt's project() has no version X.Y.Z ('$version')" >&2
    exit 1
}
next=${BASH_REMATCH[1]}.${BASH_REMATCH[2]}.$((BASH_REMATCH[3] + 1))
sed -i "s/^project(axes VERSION $version /project(axes VERSION $next /" CMakeLists.txt
# The new release's heading goes above the newest one.
awk -v heading="## [$next] - $(date -u +%F)" '
    !done && /^## \[/ {
        print heading "\n\n### Fixed\n\n- Nothing but the version: the release after " substr($2, 2, length($2) - 2) \
            ", made to test the way to it.\n"
        done = 1
    }
    { print }
' CHANGELOG.md >CHANGELOG.md.new
mv CHANGELOG.md.new CHANGELOG.md
git -c user.name="axes CI" -c user.email=ci@axes.invalid commit -q -am "Release $next"
echo "next-release: $version -> $next in $scratch/axes"

bash tools/release.sh --only "deb12-amd64 deb13-amd64 windows"
mkdir -p "$out"
cp -r dist/. "$out/"
echo "next-release: release $next in $out"
