#!/usr/bin/env bash
# Builds the program of a configure preset and packages it with CPack, then
# copies the packages CPack made to DEST and names them on stdout:
#   package-preset.sh PRESET DEST
# It builds in the preset's folder, so after the tests have built there it
# only packages. Used by tools/release.sh and tools/release-debs.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1 dest=$2
build=$(sed -n "/\"name\": \"$preset\"/,/binaryDir/s|.*\"binaryDir\": \"\${sourceDir}/\(.*\)\",|\1|p" \
    CMakePresets.json | head -1)
[[ -n $build ]] || { echo "package-preset.sh: no configure preset '$preset'" >&2; exit 2; }
step() { echo "release: $preset: $*" >&2; }
step "configuring ($build/)"
# cpack installs without building everything first (the tests, the
# benchmarks): only the program and its documents go into a package.
cmake --preset "$preset" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
step "building the program"
targets=(axes_program)
[[ $preset == default || $preset == *-linux ]] && targets+=(axes_documents)
cmake --build --preset "$preset" --parallel 2 --target "${targets[@]}" >/dev/null
step "packaging"
rm -rf "$build/release"
(cd "$build" && cpack -B release >/dev/null)
find "$build/release" -maxdepth 1 -type f \( -name '*.deb' -o -name '*.exe' -o -name '*.zip' \) -printf '%f\n' \
    | LC_ALL=C sort | while read -r package; do
    cp "$build/release/$package" "$dest/"
    echo "$package"
done
