#!/usr/bin/env bash
# Sets up, builds and runs every test: the whole suite, then the suite again
# built with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer
# (less valgrind, packaging and lint). The end-to-end tests start their own
# X servers. Each run fails if it leaves a process running or a file in its
# temporary directory (tools/check-leftovers.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
    runtime=$(mktemp -d)
    trap 'rm -rf "$runtime"' EXIT
    export XDG_RUNTIME_DIR=$runtime
fi

cmake --preset default >/dev/null
cmake --build --preset default --parallel "$(nproc)"
bash tools/check-leftovers.sh ctest --preset default --timeout 900

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --parallel "$(nproc)"
bash tools/check-leftovers.sh ctest --preset sanitize --timeout 900
