#!/usr/bin/env bash
# Makes a release of the checked-out commit in dist/: the Debian packages for
# amd64, arm64 and armhf, the Windows installer and zip, the web zip, the
# source archive, SHA256SUMS and axes-V.buildinfo (the commit,
# SOURCE_DATE_EPOCH and the Debian packages that made each file). Two runs on
# one commit give the same bytes, whatever the folder, user, time zone,
# locale, umask or clock. It builds in the presets' folders (build/,
# build-windows/, ...), so after tools/test.sh it only packages.
#   release.sh [--allow-dirty]
# As root it installs what is missing; as another user it says what to install.
set -euo pipefail
cd "$(dirname "$0")/.."

allow_dirty=no
case "${1:-}" in
--allow-dirty) allow_dirty=yes ;;
'') ;;
*)
    echo "usage: $0 [--allow-dirty]" >&2
    exit 2
    ;;
esac

lists=(tools/packages.txt tools/packages-test.txt tools/packages-windows.txt tools/packages-arm.txt tools/packages-web.txt
    tools/packages-release.txt)
if [[ $(id -u) -eq 0 ]]; then
    bash tools/setup.sh "${lists[@]}"
else
    mapfile -t missing < <(cat "${lists[@]}" | grep -v '^#' | sed '/^$/d' | sort -u | while read -r package; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || echo "$package"
    done)
    if ((${#missing[@]})); then
        echo "release.sh: missing Debian packages, install them with: sudo bash tools/setup.sh ${lists[*]} (${missing[*]})" >&2
        exit 1
    fi
fi

if [[ $allow_dirty == no && -n $(git status --porcelain) ]]; then
    echo "release.sh: the working tree has uncommitted changes (git status); commit them, or pass --allow-dirty" >&2
    exit 1
fi

# CPack gives the .debs' folders and members the modes the umask leaves; a
# release is made with Debian's own (dpkg-buildpackage sets it too).
umask 022
version=$(sed -n 's/^project(axes VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
commit=$(git rev-parse HEAD)
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
dist=$PWD/dist
rm -rf "$dist"
mkdir -p "$dist"

step() { echo "release: $*"; }

# PRESET ARTIFACT...: builds the program and packages it with CPack.
package() {
    local preset=$1 build
    shift
    build=$(sed -n "/\"name\": \"$preset\"/,/binaryDir/s|.*\"binaryDir\": \"\${sourceDir}/\(.*\)\",|\1|p" \
        CMakePresets.json | head -1)
    step "$*: configuring ($preset preset, $build/)"
    # cpack installs without building everything first (the tests, the
    # benchmarks): only the program and its documents go into a package.
    cmake --preset "$preset" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
    step "$*: building the program"
    local targets=(axes_program)
    [[ $preset == default || $preset == *-linux ]] && targets+=(axes_documents)
    cmake --build --preset "$preset" --parallel 2 --target "${targets[@]}" >/dev/null
    step "$*: packaging"
    rm -rf "$build/release"
    (cd "$build" && cpack -B release >/dev/null)
    local artifact
    for artifact; do
        cp "$build/release/$artifact" "$dist/"
    done
}

package default "axes_${version}_amd64.deb"
package arm64-linux "axes_${version}_arm64.deb"
package armhf-linux "axes_${version}_armhf.deb"
package windows "axes-$version-win64.exe" "axes-$version-win64.zip"
package web "axes-$version-web.zip"

step "zips: entries in name order, times from SOURCE_DATE_EPOCH, no owners (strip-nondeterminism)"
strip-nondeterminism --type zip --timestamp "$SOURCE_DATE_EPOCH" "$dist"/*.zip

step "axes-$version.tar.gz: the source of $commit (git archive)"
git archive --format=tar.gz --prefix="axes-$version/" -o "$dist/axes-$version.tar.gz" "$commit"

# The Debian package (name:architecture and version) that owns a program or file.
owner() {
    local package
    package=$(dpkg-query -S "$(readlink -f "$(command -v "$1" || echo "$1")")" | head -1 | sed 's/: .*//')
    dpkg-query -W -f='${Package}:${Architecture} (= ${Version})' "$package"
}
made_with() {
    local tool
    echo " $1:"
    shift
    for tool; do
        echo "  $(owner "$tool")"
    done
}
step "axes-$version.buildinfo: the commit and the Debian packages that made each file"
{
    echo "Source: axes"
    echo "Version: $version"
    echo "Commit: $commit"
    echo "Source-Date-Epoch: $SOURCE_DATE_EPOCH"
    echo "Build-Architecture: $(dpkg --print-architecture)"
    echo "Built-With:"
    made_with "axes_${version}_amd64.deb" x86_64-linux-gnu-g++ x86_64-linux-gnu-ld \
        /usr/lib/x86_64-linux-gnu/libQt6Widgets.so cmake dpkg-shlibdeps
    made_with "axes_${version}_arm64.deb" aarch64-linux-gnu-g++ aarch64-linux-gnu-ld \
        /usr/lib/aarch64-linux-gnu/libQt6Widgets.so cmake dpkg-shlibdeps
    made_with "axes_${version}_armhf.deb" arm-linux-gnueabihf-g++ arm-linux-gnueabihf-ld \
        /usr/lib/arm-linux-gnueabihf/libQt6Widgets.so cmake dpkg-shlibdeps
    made_with "axes-$version-win64.exe axes-$version-win64.zip" x86_64-w64-mingw32-g++-posix \
        x86_64-w64-mingw32-ld /usr/x86_64-w64-mingw32/lib/libkernel32.a makensis cmake strip-nondeterminism
    made_with "axes-$version-web.zip" emcc clang wasm-ld wasm-opt node cmake strip-nondeterminism
    made_with "axes-$version.tar.gz" git
} >"$dist/axes-$version.buildinfo"

step "SHA256SUMS"
(cd "$dist" && sha256sum -- axes* >SHA256SUMS)

echo "release: made in dist/ for $commit:"
(cd "$dist" && du -b -- * | awk '{ printf "  %10d  %s\n", $1, $2 }')
