#!/usr/bin/env bash
# The README's Install on a machine that has nothing of the tests: installs
# tools/packages.txt and tools/packages-deb.txt alone (tools/setup.sh),
# configures and builds the release preset, makes the Debian package with
# cpack and reads it back with dpkg-deb, then installs it with apt and starts
# it (apt-install.sh). Neither before nor after may a package that only the
# tests or the benchmarks build with be installed: the build must not need
# them. It installs packages, so it runs as root in a fresh system:
#   sudo bash tools/debian13.sh bash tests/packaging/program-only.sh
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 2
source tests/packaging/common.sh

# GoogleTest, Google Benchmark, the X11 test extension's headers and the X
# servers the end-to-end tests start (tools/packages-test.txt).
tests_only=(libgtest-dev googletest libbenchmark-dev libxtst-dev xvfb openbox)
installed_of_tests() {
    local package
    for package in "${tests_only[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            && echo "$package"
    done
    return 0
}

if [[ $(id -u) -ne 0 ]]; then
    echo "program-only.sh: installs packages, so needs root and a fresh system:" \
        "sudo bash tools/debian13.sh bash tests/packaging/program-only.sh" >&2
    exit 2
fi
present=$(installed_of_tests)
if [[ -n $present ]]; then
    echo "program-only.sh: this machine has the tests' packages (${present//$'\n'/ }), so it cannot" \
        "show that the program builds without them; run it in a fresh system:" \
        "sudo bash tools/debian13.sh bash tests/packaging/program-only.sh" >&2
    exit 2
fi

# Each step's time is shown, for the README's figures.
started=$SECONDS
bash tools/setup.sh tools/packages.txt tools/packages-deb.txt || { fail "tools/setup.sh failed"; finish; }
pass "tools/setup.sh installed the program's packages in $((SECONDS - started)) s"
rm -rf build-release
started=$SECONDS
if cmake --preset release >build-release.log 2>&1 \
    && cmake --build --preset release --parallel "$(nproc)" >>build-release.log 2>&1; then
    pass "the release preset configures and builds with the program's packages alone" \
        "($((SECONDS - started)) s on $(nproc) cores)"
else
    tail -30 build-release.log >&2
    fail "the release preset does not build with the program's packages alone"
    finish
fi
rm -f build-release.log

if (cd build-release && cpack -G DEB) >cpack.log 2>&1; then
    pass "cpack -G DEB"
else
    cat cpack.log >&2
    fail "cpack -G DEB failed"
fi
rm -f cpack.log
version=$(sed -n 's/^project(axes VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
# axes_V_ARCH.deb, or axes_V~debN_ARCH.deb on a Debian release.
deb=$(echo build-release/axes_"$version"*_"$(dpkg --print-architecture)".deb)
if [[ -f $deb ]] && info=$(dpkg-deb -I "$deb"); then
    pass "dpkg-deb -I reads $deb"
    depends=$(dpkg-deb -f "$deb" Depends)
    if [[ $depends == *libqt6widgets6* ]]; then
        pass "its dependencies, from dpkg-shlibdeps, name Qt: $depends"
    else
        fail "its Depends lacks Qt's widgets library: '$depends'"$'\n'"$info"
    fi
else
    fail "no readable $deb; build-release holds: $(ls build-release)"
    finish
fi

present=$(installed_of_tests)
if [[ -z $present ]]; then
    pass "none of the tests' packages came along: ${tests_only[*]}"
else
    fail "the program's packages brought in the tests' ${present//$'\n'/ }"
fi

if bash tests/packaging/apt-install.sh build-release "$deb"; then
    pass "sudo apt install ./$deb installs a program that starts"
else
    fail "installing $deb with apt failed"
fi
finish
