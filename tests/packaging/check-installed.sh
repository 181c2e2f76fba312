#!/usr/bin/env bash
# Checks the installed package axes as a user meets it: its files are there,
# the program starts and keeps running, finds its libraries, and draws (the
# build's end-to-end test of the picture, with the installed program). A
# package of another architecture runs under qemu-user, and its build's test
# under the emulator. Used after apt has installed it (apt-install.sh,
# apt-upgrade.sh):
#   check-installed.sh BUILD_DIR
# A build without tests (the release preset) has none: then it is only started.
set -uo pipefail
build=$(cd "$1" && pwd)
here=$(dirname "$0")
source "$here/common.sh"
need dpkg-query
tmp=$(mktemp -d)
pid=''
cleanup() {
    [[ -n $pid ]] && kill -KILL "$pid" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
arch=$(dpkg-query -W -f='${Architecture}' axes 2>/dev/null) || { fail "axes is not installed"; finish; }
emulator=()
if [[ $arch != "$(dpkg --print-architecture)" ]]; then
    emulator=("qemu-$(dpkg-architecture -a "$arch" -q DEB_HOST_GNU_CPU 2>/dev/null)" -L /)
fi
echo "check-installed: axes $(dpkg-query -W -f='${Version}' axes) for $arch"
for file in /usr/bin/axes /usr/share/man/man1/axes.1.gz /usr/share/doc/axes/changelog.gz; do
    if dpkg-query -S "$file" >/dev/null 2>&1 && [[ -f $file ]]; then
        pass "$file installed"
    else
        fail "$file is not installed by the package"
    fi
done

# It starts: the program only ends when its window closes, so it must still be
# running after a second.
mkdir -m 700 "$tmp/runtime"
XDG_RUNTIME_DIR=$tmp/runtime QT_QPA_PLATFORM=offscreen "${emulator[@]}" /usr/bin/axes 2>"$tmp/axes.err" &
pid=$!
sleep 1
if kill -0 "$pid" 2>/dev/null; then
    pass "the installed axes starts and runs"
    kill -TERM "$pid"
    wait "$pid" 2>/dev/null
    pid=''
else
    wait "$pid"
    fail "the installed axes ended at once with status $?: $(cat "$tmp/axes.err")"
fi
check_libraries /usr/bin/axes
# It draws: the build's end-to-end test of the picture, with the installed
# program (cross-built, its test runs it under the emulator).
if ((${#emulator[@]})); then
    AXES_PROGRAM=/usr/bin/axes ctest --test-dir "$build" -L e2e --output-on-failure >"$tmp/e2e.log" 2>&1
elif [[ -x $build/tests/e2e/axes_e2e_tests ]]; then
    AXES_E2E_PROGRAM=/usr/bin/axes "$build/tests/e2e/axes_e2e_tests" \
        --gtest_filter=AxesWindow/Drawing.ShowsPictureAndKeepsRunning/DrawButtonCentre >"$tmp/e2e.log" 2>&1
else
    echo "no end-to-end test in $build (built without tests): the installed axes is only started" >"$tmp/e2e.log"
fi
if (($? == 0)) && grep -Eq '100% tests passed|\[  PASSED  \] 1 test' "$tmp/e2e.log"; then
    pass "the installed axes draws${emulator:+ under ${emulator[0]}} (end-to-end test)"
elif grep -q '^no end-to-end test' "$tmp/e2e.log"; then
    cat "$tmp/e2e.log"
else
    cat "$tmp/e2e.log" >&2
    fail "the installed axes does not draw${emulator:+ under ${emulator[0]}}"
fi
finish
