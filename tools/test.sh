#!/usr/bin/env bash
# Sets up, builds and runs every test: the Windows program's tests under Wine,
# the arithmetic's tests built for ARM64 and WebAssembly, under qemu-aarch64
# and node, and the web page's in headless Chromium (on Debian 12); the whole
# Linux suite, then the Linux suite again built with AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer (less valgrind, packaging, lint
# and Wine). The end-to-end tests start their own X servers, Wine prefixes,
# web servers and browsers. Each run fails if it leaves a process running or a
# file in its temporary directory (tools/check-leftovers.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
. /etc/os-release
wine=no
[[ ${VERSION_CODENAME:-} == bookworm ]] && wine=yes
if [[ $wine == yes ]]; then
    bash tools/setup.sh tools/packages.txt tools/packages-wine.txt tools/packages-cross.txt \
        tools/packages-web.txt tools/packages-browser.txt
else
    bash tools/setup.sh
fi
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
    runtime=$(mktemp -d)
    trap 'rm -rf "$runtime"' EXIT
    export XDG_RUNTIME_DIR=$runtime
fi

bash tools/build-windows.sh
if [[ $wine == yes ]]; then
    cmake --build --preset windows --parallel "$(nproc)"
    bash tools/check-leftovers.sh ctest --preset windows --timeout 900 --parallel 2

    # The arithmetic alone, built for ARM64, 32-bit ARM, 32-bit x86 and
    # WebAssembly and run there.
    for processor in aarch64 armhf i686 wasm; do
        cmake --preset "$processor" >/dev/null
        cmake --build --preset "$processor" --parallel "$(nproc)"
        bash tools/check-leftovers.sh ctest --preset "$processor" --timeout 900 --parallel 2
    done

    # The program as a web page, in headless Chromium.
    bash tools/build-web.sh
    bash tools/check-leftovers.sh ctest --preset web --timeout 900
fi

cmake --preset default >/dev/null
cmake --build --preset default --parallel "$(nproc)"
bash tools/check-leftovers.sh ctest --preset default --timeout 900 --parallel 2

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --parallel "$(nproc)"
bash tools/check-leftovers.sh ctest --preset sanitize --timeout 900 --parallel 2
