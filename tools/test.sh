#!/usr/bin/env bash
# Sets up, builds and runs every test, in groups:
#   windows   the Windows program's tests under Wine, and the end-to-end tests
#             of the Windows program on an X server (label wine)
#   i686 wasm the arithmetic's tests built for 32-bit x86 and WebAssembly,
#             under qemu-i386 and node
#   web       the web page in Chromium, Firefox ESR and WebKit
#   linux     the whole Linux suite
#   arm64 armhf  the Linux program built for ARM: its in-process tests, one
#             end-to-end test and its package's checks under qemu-user
#   sanitize  the Linux suite again with AddressSanitizer,
#             UndefinedBehaviorSanitizer and LeakSanitizer (less valgrind,
#             packaging, lint and Wine)
# On Debian 12 and 13 on x86-64 it runs them all; elsewhere (Raspberry Pi OS,
# Debian on ARM) those that need an x86-64 machine are left out, each with a
# line saying so. AXES_TEST_GROUPS="linux sanitize" runs only the groups named
# (CI splits them between the releases this way); every group left out is
# named. The end-to-end tests start their own X servers, Wine prefixes, web
# servers and browsers. Each run fails if it leaves a process running or a
# file in its temporary directory (tools/check-leftovers.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
all_groups=(windows i686 wasm web linux arm64 armhf sanitize)
selected=" ${AXES_TEST_GROUPS:-${all_groups[*]}} "
for group in $selected; do
    [[ " ${all_groups[*]} " == *" $group "* ]] || {
        echo "test.sh: no test group '$group' (AXES_TEST_GROUPS); the groups are: ${all_groups[*]}" >&2
        exit 2
    }
done

# Which groups run, and why each of the others does not.
runs=()
declare -A reason
for group in "${all_groups[@]}"; do
    if [[ $selected != *" $group "* ]]; then
        reason[$group]="AXES_TEST_GROUPS='${AXES_TEST_GROUPS:-}' leaves it out"
    elif [[ $group != linux && $group != sanitize && $(dpkg --print-architecture) != amd64 ]]; then
        reason[$group]="it needs an x86-64 machine (cross compilers, Wine, the browsers)"
    else
        runs+=("$group")
    fi
done
wanted() { [[ " ${runs[*]} " == *" $1 "* ]]; }
for group in "${all_groups[@]}"; do
    wanted "$group" || echo "test.sh: skips the $group group: ${reason[$group]}"
done
((${#runs[@]})) || exit 0

lists=(tools/packages.txt tools/packages-test.txt)
wanted windows && lists+=(tools/packages-windows.txt tools/packages-wine.txt)
{ wanted i686 || wanted wasm; } && lists+=(tools/packages-cross.txt)
wanted web && lists+=(tools/packages-web.txt tools/packages-browser.txt)
{ wanted arm64 || wanted armhf; } && lists+=(tools/packages-arm.txt)
bash tools/setup.sh "${lists[@]}"
# Nothing of arm64 or armhf beyond what the ARM builds need.
bash tools/check-architectures.sh "${lists[@]}"
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
    runtime=$(mktemp -d)
    trap 'rm -rf "$runtime"' EXIT
    export XDG_RUNTIME_DIR=$runtime
fi
# Each group's time, set-up and the default build left out, for choosing
# which release CI runs it on.
declare -A spent
begin() { started=$SECONDS; }
end() { spent[$1]=$((${spent[$1]:-0} + SECONDS - started)); }
ran() {
    end "$1"
    echo "test.sh: the $1 group passed in $((spent[$1] / 60)) min $((spent[$1] % 60)) s"
}

if wanted windows; then
    begin
    bash tools/build-windows.sh
    cmake --build --preset windows --parallel "$(nproc)"
    # One at a time: run two at a time, a Wine test once failed at its start
    # with no output, and why is not known yet.
    bash tools/check-leftovers.sh ctest --preset windows --timeout 900
    end windows
fi

# The arithmetic alone, built for 32-bit x86 and WebAssembly and run there; on
# ARM it runs with the whole program's tests further down (the aarch64 and
# armhf presets build it alone there).
for processor in i686 wasm; do
    wanted $processor || continue
    begin
    cmake --preset "$processor" >/dev/null
    cmake --build --preset "$processor" --parallel "$(nproc)"
    bash tools/check-leftovers.sh ctest --preset "$processor" --timeout 900 --parallel 2
    ran $processor
done

if wanted web; then
    begin
    bash tools/build-web.sh
    bash tools/check-leftovers.sh ctest --preset web --timeout 900
    ran web
fi

# The default build: the Linux suite, the harness the Windows program's
# end-to-end tests and the ARM builds' end-to-end test run on.
if wanted linux || wanted windows || wanted arm64 || wanted armhf; then
    cmake --preset default >/dev/null
    cmake --build --preset default --parallel "$(nproc)"
fi
if wanted windows; then
    begin
    bash tools/check-leftovers.sh ctest --preset default --timeout 900 --parallel 2 --no-tests=error -L wine
    ran windows
fi
if wanted linux; then
    begin
    bash tools/check-leftovers.sh ctest --preset default --timeout 900 --parallel 2 -LE wine
    ran linux
fi

# The Linux program for ARM, against each architecture's own Qt.
for arch in arm64 armhf; do
    wanted $arch || continue
    begin
    cmake --preset "$arch-linux" >/dev/null
    cmake --build --preset "$arch-linux" --parallel "$(nproc)"
    bash tools/check-leftovers.sh ctest --preset "$arch-linux" --parallel "$(nproc)" --timeout 900
    ran $arch
done

if wanted sanitize; then
    begin
    cmake --preset sanitize >/dev/null
    cmake --build --preset sanitize --parallel "$(nproc)"
    bash tools/check-leftovers.sh ctest --preset sanitize --timeout 900 --parallel 2
    ran sanitize
fi
