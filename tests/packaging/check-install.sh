#!/usr/bin/env bash
# Installs the build into an empty prefix and checks what lands there:
#   check-install.sh BUILD_DIR APP_ID VERSION
set -uo pipefail
build=$1 id=$2 version=$3
here=$(dirname "$0")
source "$here/common.sh"
need cmake desktop-file-validate appstreamcli ldd readelf

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix

if ! cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1; then
    cat "$tmp/install.log" >&2
    fail "cmake --install failed"
    finish
fi

desktop=share/applications/$id.desktop
icon=share/icons/hicolor/scalable/apps/$id.svg
# The AppStream file ships only with a homepage (AXES_METAINFO=1).
metainfo=share/metainfo/$id.metainfo.xml
shipped=()
[[ ${AXES_METAINFO:-1} == 1 ]] && shipped=("$metainfo")
expected=$(printf '%s\n' bin/axes "$desktop" "$icon" "${shipped[@]}" share/doc/axes/copyright \
    share/doc/axes/changelog.gz share/man/man1/axes.1.gz | sort)
installed=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
if [[ $installed == "$expected" ]]; then
    pass "installed files are exactly: $(tr '\n' ' ' <<<"$expected")"
else
    fail "installed files differ from the expected ones:"
    diff <(echo "$expected") <(echo "$installed") >&2
fi

if [[ -x $prefix/bin/axes ]]; then
    check_libraries "$prefix/bin/axes"
    if readelf -d "$prefix/bin/axes" | grep -qE 'R(UN)?PATH'; then
        fail "bin/axes keeps a run path: $(readelf -d "$prefix/bin/axes" | grep -E 'R(UN)?PATH')"
    else
        pass "bin/axes has no run path into the build tree"
    fi
else
    fail "bin/axes is not an executable"
fi

if [[ -f $prefix/$desktop ]]; then
    output=$(desktop-file-validate "$prefix/$desktop" 2>&1)
    status=$?
    if ((status == 0)) && [[ -z $output ]]; then
        pass "desktop-file-validate has nothing to say"
    else
        fail "desktop-file-validate (exit $status): $output"
    fi
    [[ $(desktop_value "$prefix/$desktop" Exec) == axes ]] || fail "Exec is not axes"
    [[ $(desktop_value "$prefix/$desktop" Icon) == "$id" ]] || fail "Icon is not $id"
    [[ $(desktop_value "$prefix/$desktop" StartupWMClass) == axes ]] || fail "StartupWMClass is not axes"
    [[ $(desktop_value "$prefix/$desktop" Terminal) == false ]] || fail "Terminal is not false"
    [[ -n $(desktop_value "$prefix/$desktop" Name) ]] || fail "no Name"
    pass "desktop entry keys checked"
fi

if [[ -f $prefix/$icon ]]; then
    if grep -q '<svg[ >]' "$prefix/$icon" && grep -q 'viewBox=' "$prefix/$icon"; then
        pass "icon is an SVG with a viewBox"
    else
        fail "icon is not an SVG document with a viewBox"
    fi
fi

if [[ -f $prefix/$metainfo ]]; then
    output=$(appstreamcli validate --no-net --pedantic --no-color "$prefix/$metainfo" 2>&1)
    status=$?
    if ((status == 0)); then
        pass "appstreamcli validate: $(echo "$output" | tail -1)"
    else
        fail "appstreamcli validate (exit $status): $output"
    fi
    echo "$output"
    grep -q "<id>$id</id>" "$prefix/$metainfo" || fail "metainfo id is not $id"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/$metainfo" \
        || fail "metainfo does not launch $id.desktop"
    grep -q '<content_rating type="oars-1.1"' "$prefix/$metainfo" || fail "no OARS 1.1 content rating"
    grep -q "<release version=\"$version\"" "$prefix/$metainfo" \
        || fail "metainfo has no release $version"

    # The tree as a whole: the launchable must match an installed desktop
    # entry, and the icon must be found.
    output=$(appstreamcli validate-tree --no-net --no-color "$prefix" 2>&1)
    status=$?
    if ((status == 0)); then
        pass "appstreamcli validate-tree: $(echo "$output" | tail -1)"
    else
        fail "appstreamcli validate-tree (exit $status): $output"
    fi
    echo "$output"
fi

finish
