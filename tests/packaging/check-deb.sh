#!/usr/bin/env bash
# Builds the Debian package with CPack, checks its contents and fields, unpacks
# it into a throwaway root and starts the program found there:
#   check-deb.sh BUILD_DIR APP_ID VERSION X11_CLOSE_WINDOW
# Cross-built, AXES_DEB_ARCH is the package's architecture and its programs run
# under AXES_EMULATOR (common.sh).
set -uo pipefail
build=$1 id=$2 version=$3 close_window=$4
here=$(dirname "$0")
source "$here/common.sh"
need cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog dpkg ldd readelf Xvfb lintian man

tmp=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill -KILL "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$tmp"
}
trap cleanup EXIT

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1; then
    cat "$tmp/cpack.log" >&2
    fail "cpack -G DEB failed"
    finish
fi
arch=${AXES_DEB_ARCH:-$(dpkg --print-architecture)}
deb=$tmp/out/axes_${version}_${arch}.deb
if [[ ! -f $deb ]]; then
    fail "no $(basename "$deb"); cpack made: $(cd "$tmp/out" && ls ./*.deb 2>/dev/null)"
    finish
fi
pass "cpack made $(basename "$deb")"

# Contents: exactly our files under /usr, nothing from elsewhere in the tree.
listing=$(dpkg-deb -c "$deb")
files=$(echo "$listing" | awk '$1 !~ /^d/ { print $6 }' | sort)
# The AppStream file ships only with a homepage (AXES_METAINFO=1).
metainfo=()
[[ ${AXES_METAINFO:-1} == 1 ]] && metainfo=("share/metainfo/$id.metainfo.xml")
expected=$(printf './usr/%s\n' bin/axes "share/applications/$id.desktop" \
    "share/icons/hicolor/scalable/apps/$id.svg" "${metainfo[@]}" \
    share/doc/axes/copyright share/doc/axes/changelog.gz share/man/man1/axes.1.gz | sort)
if [[ $files == "$expected" ]]; then
    pass "package holds exactly: $(tr '\n' ' ' <<<"$files")"
else
    fail "package contents differ from the expected ones:"
    diff <(echo "$expected") <(echo "$files") >&2
fi
if [[ $(echo "$listing" | awk '$6 == "./usr/bin/axes" { print $1 }') == -rwxr-xr-x ]]; then
    pass "usr/bin/axes is executable in the package"
else
    fail "usr/bin/axes is not mode 0755 in the package"
fi

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == axes ]] || fail "Package is '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "Version is '$(field Version)'"
[[ $(field Architecture) == "$arch" ]] || fail "Architecture is '$(field Architecture)'"
[[ $(field Section) == graphics ]] || fail "Section is '$(field Section)'"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer is '$(field Maintainer)'"
[[ -n $(field Description) ]] || fail "no Description"
depends=$(field Depends)
echo "Depends: $depends"
echo "Recommends: $(field Recommends)"
# Names only: drop versions and split alternatives.
names() { echo " $(field "$1" | sed -e 's/([^)]*)//g' -e 's/[,|]/ /g' | tr -s ' ') "; }
# A library package may carry the t64 suffix of Debian's move to a 64-bit
# time_t (Debian 13: libqt6core6t64).
for package in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6; do
    if [[ $(names Depends) == *" $package "* ]]; then
        pass "Depends names $package"
    elif [[ $(names Depends) == *" ${package}t64 "* ]]; then
        pass "Depends names ${package}t64"
    else
        fail "Depends lacks $package"
    fi
done
# The Wayland plugin is not needed on X11: recommended, so apt installs it by
# default, but the program installs without it.
if [[ $(names Recommends) == *" qt6-wayland "* && $(names Depends) != *" qt6-wayland "* ]]; then
    pass "qt6-wayland is recommended, not required"
else
    fail "qt6-wayland should be in Recommends only, not in Depends"
fi
if [[ $depends =~ libqt6widgets6\ \(\>=\ [0-9] ]]; then
    pass "libqt6widgets6 comes with a version from the shlibs data"
else
    fail "libqt6widgets6 has no version: dpkg-shlibdeps did not run"
fi

# Debian's own checks: no errors and no warnings. Lintian leaves a file
# (mldbm-elf-*) in its TMPDIR, so it gets one that goes with ours.
mkdir "$tmp/lintian"
# Of its hints (-I), those about hardening and unneeded sections count too.
lintian_output=$(TMPDIR=$tmp/lintian lintian -I "$deb" 2>&1)
lintian_status=$?
lintian_tags=$(grep -E '^[EW]: |^I: .*(hardening-|binary-has-unneeded-section)' <<<"$lintian_output")
if ((lintian_status == 0)) && [[ -z $lintian_tags ]]; then
    pass "lintian -I: no errors, warnings, or hints about hardening or unneeded sections"
else
    fail "lintian -I (exit $lintian_status): $lintian_output"
fi

# The unpacked program.
root=$tmp/root
dpkg-deb -x "$deb" "$root"

# No address the project does not have, in any field or file.
dpkg-deb -f "$deb" >"$tmp/control"
gzip -dc "$root/usr/share/doc/axes/changelog.gz" >"$tmp/changelog"
gzip -dc "$root/usr/share/man/man1/axes.1.gz" >"$tmp/axes.1"
check_addresses "$tmp/control" "$tmp/changelog" "$tmp/axes.1" \
    "$root/usr/share/applications/$id.desktop" "${metainfo[@]/#/$root/usr/}" \
    "$root/usr/share/doc/axes/copyright"

# The changelog names this version; the manual page formats without a warning.
changelog_version=$(dpkg-parsechangelog -l "$root/usr/share/doc/axes/changelog.gz" -S Version 2>&1)
if [[ $changelog_version == "$version" ]]; then
    pass "changelog's latest entry is $version"
else
    fail "changelog's latest entry is '$changelog_version', the package is $version"
fi
# Both are made from the release notes: the changelog has an entry for each
# release in CHANGELOG.md, the newest dated as its heading, and so is the
# manual page, with this release's version.
notes=$here/../../CHANGELOG.md
releases=$(grep -cE '^## \[[0-9]+\.[0-9]+\.[0-9]+\] - [0-9]{4}-[0-9]{2}-[0-9]{2}$' "$notes")
release_date=$(sed -n 's/^## \[[0-9.]*\] - \([0-9-]*\)$/\1/p' "$notes" | head -1)
entries=$(dpkg-parsechangelog -l "$root/usr/share/doc/axes/changelog.gz" --all --format rfc822 | grep -c '^Version: ')
changelog_date=$(date -u -d "$(dpkg-parsechangelog -l "$root/usr/share/doc/axes/changelog.gz" -S Date)" +%F)
title=$(head -1 "$tmp/axes.1")
if ((entries == releases)) && [[ $changelog_date == "$release_date" \
    && $title == ".TH AXES 1 $release_date \"axes ${version%%~*}\" \"User Commands\"" ]]; then
    pass "changelog: $entries entries as CHANGELOG.md has releases, dated $release_date as axes(1)"
else
    fail "changelog: $entries entries, dated $changelog_date; CHANGELOG.md: $releases releases, the newest of $release_date; axes(1): $title"
fi
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 \
    "$root/usr/share/man/man1/axes.1.gz" 2>&1 >"$tmp/man.txt")
# Bold comes as overstrike (X backspace X) from groff 1.22, as SGR escapes from 1.23.
if [[ -z $man_warnings ]] \
    && sed -e 's/.\x08//g' -e 's/\x1b\[[0-9;]*m//g' "$tmp/man.txt" | grep -q '^EXIT STATUS$'; then
    pass "axes(1) formats cleanly"
else
    fail "axes(1) does not format cleanly: $man_warnings"
fi
program=$root/usr/bin/axes
check_libraries "$program"
if readelf -S "$program" | grep -q '\.symtab'; then
    fail "usr/bin/axes is not stripped"
else
    pass "usr/bin/axes is stripped"
fi
check_hardening "$program"
if readelf -S -W "$program" | grep -q ' \.comment '; then
    fail "usr/bin/axes keeps the compilers' .comment section"
else
    pass "usr/bin/axes has no .comment section"
fi
desktop=$root/usr/share/applications/$id.desktop
wm_class=$(desktop_value "$desktop" StartupWMClass)

runtime=$tmp/runtime
mkdir -m 700 "$runtime"

# Offscreen: the program only ends when its window closes, so it must still
# be running after a second; SIGTERM then ends it, by the signal or, should
# it catch the signal, with status 0.
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen "${emulator[@]}" "$program" 2>"$tmp/offscreen.err" &
pid=$!
pids+=("$pid")
sleep 1
if kill -0 "$pid" 2>/dev/null; then
    pass "offscreen: still running after 1 s"
    kill -TERM "$pid"
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        fail "offscreen: still running 5 s after SIGTERM"
    else
        wait "$pid"
        status=$?
        if ((status == 128 + 15 || status == 0)); then
            pass "offscreen: SIGTERM ended it (status $status)"
        else
            fail "offscreen: exit status $status after SIGTERM: $(cat "$tmp/offscreen.err")"
        fi
    fi
else
    wait "$pid"
    fail "offscreen: ended on its own with status $?: $(cat "$tmp/offscreen.err")"
fi

# X11: the window shows up under the title Form1 with the WM_CLASS that the
# desktop entry names, and closing it like a window manager ends the program
# with status 0.
start_xvfb 1280x1024x24
DISPLAY=$display XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb "${emulator[@]}" "$program" 2>"$tmp/x11.err" &
pid=$!
pids+=("$pid")
if class=$(DISPLAY=$display "${emulator[@]}" "$close_window" Form1 10000); then
    pass "x11: window Form1 shown"
    if [[ $class == "$wm_class,$wm_class" ]]; then
        pass "x11: WM_CLASS $class matches StartupWMClass=$wm_class"
    else
        fail "x11: WM_CLASS is '$class', the desktop entry says StartupWMClass=$wm_class"
    fi
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        fail "x11: still running 10 s after its window was asked to close"
    else
        wait "$pid"
        status=$?
        if ((status == 0)); then
            pass "x11: closing the window ended it with status 0"
        else
            fail "x11: exit status $status after closing: $(cat "$tmp/x11.err")"
        fi
    fi
else
    fail "x11: no window Form1 in 10 s: $(cat "$tmp/x11.err")"
fi

finish
