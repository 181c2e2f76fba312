#!/usr/bin/env bash
# Sets up, builds and runs every test: the Windows program's tests under Wine,
# the arithmetic's tests built for 32-bit x86 and WebAssembly, under qemu-i386
# and node, the web page's in Chromium, Firefox ESR and WebKit, and the Linux
# program built for ARM (arm64, armhf) with its in-process tests (the
# arithmetic's among them), one end-to-end test and its package's checks under
# qemu-user (on Debian 12 on x86-64); the whole Linux suite, then the Linux
# suite again built with AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer (less valgrind, packaging, lint and Wine). The end-to-end tests
# start their own X servers, Wine prefixes, web servers and browsers. Each run
# fails if it leaves a process running or a file in its temporary directory
# (tools/check-leftovers.sh). On another processor (Raspberry Pi OS, Debian on
# ARM) it says what it leaves out.
set -euo pipefail
cd "$(dirname "$0")/.."
. /etc/os-release
wine=no
[[ ${VERSION_CODENAME:-} == bookworm && $(dpkg --print-architecture) == amd64 ]] && wine=yes
if [[ $wine == yes ]]; then
    lists=(tools/packages.txt tools/packages-test.txt tools/packages-windows.txt tools/packages-wine.txt
        tools/packages-cross.txt tools/packages-web.txt tools/packages-browser.txt tools/packages-arm.txt)
    bash tools/setup.sh "${lists[@]}"
    # Nothing of arm64 or armhf beyond what the ARM builds need.
    bash tools/check-architectures.sh "${lists[@]}"
elif [[ $(dpkg --print-architecture) == amd64 ]]; then
    bash tools/setup.sh tools/packages.txt tools/packages-test.txt tools/packages-windows.txt
else
    bash tools/setup.sh tools/packages.txt tools/packages-test.txt
fi
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
    runtime=$(mktemp -d)
    trap 'rm -rf "$runtime"' EXIT
    export XDG_RUNTIME_DIR=$runtime
fi

if [[ $(dpkg --print-architecture) == amd64 ]]; then
    bash tools/build-windows.sh
else
    echo "test.sh: skips the Windows program (x86-64) and its tests under Wine: they need an x86-64 machine"
    echo "test.sh: skips the cross builds (the arithmetic for other processors, the ARM packages): they run on Debian 12 on x86-64"
    echo "test.sh: skips the web page's tests in Chromium, Firefox ESR and WebKit: they run on Debian 12 on x86-64"
fi
if [[ $wine == yes ]]; then
    cmake --build --preset windows --parallel "$(nproc)"
    # One at a time: run two at a time, a Wine test once failed at its start
    # with no output, and why is not known yet.
    bash tools/check-leftovers.sh ctest --preset windows --timeout 900

    # The arithmetic alone, built for 32-bit x86 and WebAssembly and run
    # there; on ARM it runs with the whole program's tests further down (the
    # aarch64 and armhf presets build it alone there).
    for processor in i686 wasm; do
        cmake --preset "$processor" >/dev/null
        cmake --build --preset "$processor" --parallel "$(nproc)"
        bash tools/check-leftovers.sh ctest --preset "$processor" --timeout 900 --parallel 2
    done

    # The program as a web page, in Chromium, Firefox ESR and WebKit.
    bash tools/build-web.sh
    bash tools/check-leftovers.sh ctest --preset web --timeout 900
fi

cmake --preset default >/dev/null
cmake --build --preset default --parallel "$(nproc)"
bash tools/check-leftovers.sh ctest --preset default --timeout 900 --parallel 2

# The Linux program for ARM, against each architecture's own Qt: its
# in-process tests and its package's checks under qemu-user, and one
# end-to-end test, this build's harness running it under qemu-user.
if [[ $wine == yes ]]; then
    for arch in arm64 armhf; do
        cmake --preset "$arch-linux" >/dev/null
        cmake --build --preset "$arch-linux" --parallel "$(nproc)"
        bash tools/check-leftovers.sh ctest --preset "$arch-linux" --parallel "$(nproc)" --timeout 900
    done
fi

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --parallel "$(nproc)"
bash tools/check-leftovers.sh ctest --preset sanitize --timeout 900 --parallel 2
