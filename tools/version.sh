#!/usr/bin/env bash
# Prints the version of the release the checkout makes, X.Y.Z: the one written
# in CMakeLists.txt's project(), once CHANGELOG.md's newest release heading is
# that version and the file keeps its form (tools/version.cmake). Every script
# that names the version reads it here, so that none makes a release whose
# notes are missing or wrong; the lint tests run it too.
#   version=$(bash tools/version.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(cmake -P tools/version.cmake)
# Without a version the script has said why.
[[ -n $version ]] || exit 1
echo "$version"
