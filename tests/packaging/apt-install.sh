#!/usr/bin/env bash
# Installs the Debian package as a user does, `apt install ./axes_*.deb`,
# starts the installed program and removes the package again. Needs root and
# changes the system, so CI runs it (.ci/run), not the test suite:
#   apt-install.sh BUILD_DIR [PACKAGE.deb]
# With PACKAGE.deb (one of a release, dist/) it installs that one, else the one
# CPack makes from BUILD_DIR; BUILD_DIR's end-to-end test draws with the
# installed program.
# A package cross-built for another architecture (dpkg --add-architecture) is
# installed the same way; its program runs under qemu-user, and the build's
# end-to-end test draws with the installed program. Whatever the install
# brought in is removed again with the package.
set -uo pipefail
build=$(cd "$1" && pwd)
given=${2:+$(realpath "$2")}
here=$(dirname "$0")
source "$here/common.sh"
need cpack apt dpkg-query dpkg-architecture

if dpkg-query -W -f='${Status}' axes 2>/dev/null | grep -q 'install ok installed'; then
    echo "FAIL: axes is already installed here; not touching it" >&2
    exit 1
fi
tmp=$(mktemp -d)
chmod 755 "$tmp" # apt's download user reads the package from here
pid=''
added=(axes)
cleanup() {
    [[ -n $pid ]] && kill -KILL "$pid" 2>/dev/null
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${added[@]}" >/dev/null 2>&1
    rm -rf "$tmp"
}
trap cleanup EXIT

if [[ -n $given ]]; then
    install -m 644 "$given" "$tmp/"
elif ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" 2>&1; then
    cat "$tmp/cpack.log" >&2
    fail "cpack -G DEB failed"
    finish
fi
cd "$tmp" || exit 1
deb=$(echo axes_*.deb)
arch=$(dpkg-deb -f "$deb" Architecture)
emulator=()
if [[ $arch != "$(dpkg --print-architecture)" ]]; then
    emulator=("qemu-$(dpkg-architecture -a "$arch" -q DEB_HOST_GNU_CPU 2>/dev/null)" -L /)
fi
# What the install brings in beside the package goes again with it.
mapfile -t added < <(apt-get install -s "./$deb" 2>/dev/null | awk '$1 == "Inst" { print $2 }')
((${#added[@]})) || added=(axes)
if DEBIAN_FRONTEND=noninteractive apt install -y -q "./$deb" >"$tmp/apt.log" 2>&1; then
    pass "apt install ./$deb"
else
    cat "$tmp/apt.log" >&2
    fail "apt install ./$deb failed"
    finish
fi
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
# A build without tests (the release preset) has none: then it is only started.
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
