#!/usr/bin/env bash
# Checks the resources built into the Windows program, read with icoutils:
# the icon group in every size Windows asks for (16, 24, 32, 48, 256 px, the
# 256 px one stored as PNG), the version information with the product name
# and version, and the manifest asking for Common Controls 6 and per-monitor
# DPI awareness.
#   check-resources.sh PROGRAM.exe PRODUCT-NAME VERSION
set -euo pipefail
program=$1 product=$2 version=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/axes-resources-XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

echo "resources of $program:"
wrestool -l "$program" | tee "$work/list"

# The icon: group 1, the one the program's windows load.
if grep -q -- '--type=14 --name=1 ' "$work/list"; then
    wrestool -x --type=14 --name=1 "$program" >"$work/axes.ico"
    icotool -l "$work/axes.ico" | tee "$work/icons"
    for size in 16 24 32 48 256; do
        grep -q -- "--width=$size --height=$size " "$work/icons" || fail "no $size px image in the icon"
    done
    # Each image is an icon resource (type 3) of its own, which the group's
    # directory names: 14-byte entries after a 6-byte header, width first
    # (0 for 256), the resource's id last. The 256 px one is the PNG.
    mapfile -t group < <(wrestool -x --raw --type=14 --name=1 "$program" | od -An -tu1 -v -w14 -j6)
    large=""
    for entry in "${group[@]}"; do
        read -r -a bytes <<<"$entry"
        if ((bytes[0] == 0 && bytes[1] == 0)); then large=$((bytes[12] | bytes[13] << 8)); fi
    done
    if [[ -z $large ]]; then
        fail "no 256 px entry in the icon group"
    else
        wrestool -x --raw --type=3 --name="$large" "$program" >"$work/large"
        magic=$(od -An -tx1 -N4 "$work/large" | tr -d ' \n')
        [[ $magic == 89504e47 ]] || fail "the 256 px image (icon $large) is not stored as PNG (starts $magic)"
    fi
else
    fail "no icon group 1"
fi

# The version information: the numbers Windows compares, and the strings
# Explorer shows under Details.
if grep -q -- '--type=16 ' "$work/list"; then
    wrestool -x --raw --type=16 "$program" >"$work/version"
    strings -el "$work/version" >"$work/strings"
    value() { grep -A1 -x "$1" "$work/strings" | sed -n 2p || true; }
    for key in ProductName:"$product" ProductVersion:"$version" FileVersion:"$version"; do
        got=$(value "${key%%:*}")
        echo "${key%%:*}: $got"
        [[ $got == "${key#*:}" ]] || fail "${key%%:*} is \"$got\", not \"${key#*:}\""
    done
    for key in FileDescription CompanyName; do
        got=$(value "$key")
        echo "$key: $got"
        [[ -n $got ]] || fail "no $key"
    done
    # VS_FIXEDFILEINFO: its signature, the structure's version, then file
    # and product version as major.minor and patch.build, little-endian.
    IFS=. read -r major minor patch <<<"$version"
    word() { printf '%02x%02x%02x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24)); }
    numbers=$(word $((major << 16 | minor)))$(word $((patch << 16)))
    od -An -tx1 -v "$work/version" | tr -d ' \n' | grep -q "bd04effe00000100${numbers}${numbers}" \
        || fail "the fixed file and product version are not $version.0"
else
    fail "no version information"
fi

# The manifest: resource 1 of type 24, which Windows reads when it starts
# the program.
if grep -q -- '--type=24 --name=1 ' "$work/list"; then
    wrestool -x --raw --type=24 --name=1 "$program" | tr '\n' ' ' >"$work/manifest"
    grep -o '<assemblyIdentity[^>]*>' "$work/manifest" \
        | grep 'name="Microsoft.Windows.Common-Controls"' | grep -q 'version="6.0.0.0"' \
        || fail "the manifest does not ask for Microsoft.Windows.Common-Controls 6.0.0.0"
    grep -q '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' "$work/manifest" \
        || fail "the manifest does not name Windows 10 and 11 as supported"
    grep -q '<dpiAwareness[^>]*>PerMonitorV2' "$work/manifest" \
        || fail "the manifest does not declare per-monitor (v2) DPI awareness"
    echo "manifest: Common Controls 6, Windows 10 and 11, per-monitor DPI awareness"
else
    fail "no manifest (type 24, id 1)"
fi

# No web or mail address a release did not set (AXES_RELEASE_ADDRESSES);
# the manifest's XML namespaces are Microsoft's.
addresses=$(cat "$work/strings" "$work/manifest" 2>/dev/null \
    | grep -oE 'https?://[^ "<>]+|[[:alnum:]._%+-]+@[[:alnum:].-]+\.[[:alpha:]]+' \
    | grep -v '^http://schemas\.microsoft\.com/' | sort -u || true)
for address in $addresses; do
    [[ " ${AXES_RELEASE_ADDRESSES:-} " == *" $address "* ]] || fail "the resources name $address, which no release set"
done
echo "addresses: ${addresses:-none}"
exit "$status"
