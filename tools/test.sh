#!/usr/bin/env bash
# Sets up, builds and runs every test: the whole suite, then the suite again
# built with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer
# (less valgrind, packaging and lint). The end-to-end tests start their own
# X servers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"

cmake --preset default >/dev/null
cmake --build --preset default --parallel "$(nproc)"
ctest --preset default --timeout 900

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --parallel "$(nproc)"
ctest --preset sanitize --timeout 900
