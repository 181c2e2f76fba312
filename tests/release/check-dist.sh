#!/usr/bin/env bash
# Runs the existing package checks on the files of a release, dist/, as users
# get them: the Windows zip unpacked, the installer installed, started and
# uninstalled under Wine, the web zip unpacked and opened from disk. Each is
# the test CTest has registered in the build (its command, folder and
# environment), with the build's package swapped for dist/'s. Then the source
# archive: unpacked where no git is, it holds the commit's files, the format
# check (which lists the sources with git where it can) passes, and the
# program builds. The Debian packages are installed by apt-install.sh (.ci/run).
#   check-dist.sh DIST
set -euo pipefail
dist=$(realpath "$1")
cd "$(dirname "$0")/../.."
version=$(bash tools/version.sh)
status=0

# BUILD TEST PACKAGE: runs TEST of BUILD with BUILD/PACKAGE replaced by dist/PACKAGE.
on_dist() {
    local build=$1 name=$2 package=$3
    echo "check-dist: $name ($build) on dist/$package"
    if ! ctest --test-dir "$build" --show-only=json-v1 | python3 -c '
import json, os, subprocess, sys
build, name, package, dist = sys.argv[1:]
test, = [test for test in json.load(sys.stdin)["tests"] if test["name"] == name]
built = os.path.join(build, package)
command = [os.path.join(dist, package) if arg == built else arg for arg in test["command"]]
assert command != test["command"], "the test does not take " + built
env = dict(os.environ)
folder = build
for prop in test.get("properties", []):
    if prop["name"] == "ENVIRONMENT":
        env.update(entry.split("=", 1) for entry in prop["value"])
    elif prop["name"] == "WORKING_DIRECTORY":
        folder = prop["value"]
sys.exit(subprocess.run(command, env=env, cwd=folder).returncode)
' "$(realpath "$build")" "$name" "$package" "$dist"; then
        echo "FAIL: $name on dist/$package" >&2
        status=1
    fi
}
on_dist build-windows package_zip "axes-$version-win64.zip"
on_dist build-windows installer "axes-$version-win64.exe"
on_dist build-web web_package_zip "axes-$version-web.zip"

echo "check-dist: axes-$version.tar.gz unpacked, checked and built without git"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tar -xzf "$dist/axes-$version.tar.gz" -C "$work"
source=$work/axes-$version
commit=$(sed -n 's/^Commit: //p' "$dist/axes-$version.buildinfo")
if ! diff <(git ls-tree -r --name-only "$commit" | LC_ALL=C sort) \
    <(cd "$source" && find . -type f -printf '%P\n' | LC_ALL=C sort); then
    echo "FAIL: the source archive should hold the files of $commit (left), no more" >&2
    status=1
fi
while read -r file; do
    git cat-file blob "$commit:$file" | cmp -s - "$source/$file" \
        || { echo "FAIL: $file in the source archive is not the one of $commit" >&2; status=1; }
done < <(git ls-tree -r --name-only "$commit")
nogit=$work/bin
mkdir "$nogit"
printf '#!/bin/sh\necho "git: not here" >&2\nexit 127\n' >"$nogit/git"
chmod 755 "$nogit/git"
if ! (cd "$source" && PATH=$nogit:$PATH bash tools/lint.sh format \
    && cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DAXES_BUILD_BENCHMARKS=OFF >/dev/null \
    && cmake --build build-release --parallel 2 --target axes_program >/dev/null); then
    echo "FAIL: the unpacked source archive does not pass the format check or build without git" >&2
    status=1
fi
((status == 0)) && echo "check-dist: every check passed on dist/"
exit "$status"
