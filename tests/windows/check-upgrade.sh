#!/usr/bin/env bash
# Updates an installed axes to the next release under Wine, as a user does:
# installs the first release's installer silently in a prefix of its own,
# then the next release's over it. The next installer runs the installed
# uninstaller first, silently and in place (/S _?=folder), and waits for it,
# under the one uninstall key every release uses; so afterwards there is one
# Apps & features entry, in the 64-bit registry, with the new version, the
# files are the next release's (the bytes of its zip), the Start-menu
# shortcut is there, and nothing of the first release is left. Then the
# uninstaller leaves nothing behind.
#   check-upgrade.sh FIRST-DIST NEXT-DIST
# Each DIST is a release folder (tools/release.sh) with the installer and the
# zip of one version.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
me=$(basename "$0")
(($# == 2)) || { echo "usage: $me FIRST-DIST NEXT-DIST" >&2; exit 2; }
name=$(sed -n 's/^set(AXES_PRODUCT_NAME "\(.*\)")$/\1/p' "$here/../../packaging/windows/Resources.cmake")
publisher=$(sed -n 's/^set(AXES_PUBLISHER "\(.*\)")$/\1/p' "$here/../../packaging/windows/Resources.cmake")

# DIST: the version of the one Windows installer in it.
release_version() {
    local found
    found=$(find "$1" -maxdepth 1 -name "$name-*-win64.exe" -printf '%f\n' \
        | sed -n "s/^$name-\([0-9][0-9.]*\)-win64\.exe$/\1/p")
    [[ $(wc -w <<<"$found") == 1 ]] || { echo "$me: $1 should hold one $name-VERSION-win64.exe" >&2; exit 1; }
    echo "$found"
}
first_dist=$(realpath "$1") next_dist=$(realpath "$2")
first=$(release_version "$first_dist") next=$(release_version "$next_dist")
[[ $first != "$next" ]] || { echo "$me: both releases are $first" >&2; exit 1; }
. "$here/../wine/wine-prefix.sh"
. "$here/uninstalled.sh"

status=0
fail() { echo "FAIL: $*" >&2; status=1; }
wine() { "$WINE_LOADER" "$@"; }
# Wine's reg prints CRLF lines: "    NAME    TYPE    VALUE".
registry_value() {
    wine reg query "$1" /v "$2" /reg:64 2>/dev/null | tr -d '\r' \
        | sed -n "s/^    $2    REG_[A-Z_]*    //p" || true
}
uninstall_keys='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
uninstall_key="$uninstall_keys\\$name"
vendor_key="HKLM\\Software\\$publisher"
# The uninstall entries that name the program, in one registry view
# (/reg:64, /reg:32) of the machine's or the user's.
entries() {
    local root
    for root in HKLM HKCU; do
        wine reg query "${uninstall_keys/HKLM/$root}" /s "$1" 2>/dev/null | tr -d '\r' \
            | awk -v name="$name" '/^HK/ { key = $0 } $1 == "DisplayName" && $3 == name { print key }'
    done
}

wine_prefix_start
drive_c=$WINEPREFIX/drive_c
programs=$drive_c/Program\ Files
folder="$programs/$name"
menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"

install() {
    echo "installing $1 /S"
    wine "$1" /S || fail "$(basename "$1") exited with $?"
    wineserver -w
}
install "$first_dist/$name-$first-win64.exe"
[[ $(registry_value "$uninstall_key" DisplayVersion) == "$first" ]] \
    || fail "the first release did not install: no entry $uninstall_key with DisplayVersion $first"
# A value only the first release's entry has: the next installer must remove
# the entry with everything in it (the old uninstaller does), not write over it.
wine reg add "$uninstall_key" /v AxesFirstRelease /d "$first" /f /reg:64 >/dev/null

install "$next_dist/$name-$next-win64.exe"

# One entry, the machine's, in the 64-bit view, with the new version.
mapfile -t found < <(entries /reg:64)
echo "uninstall entries: ${found[*]:-none}"
[[ ${#found[@]} == 1 && ${found[0]} == "HKEY_LOCAL_MACHINE${uninstall_key#HKLM}" ]] \
    || fail "${#found[@]} uninstall entries for $name in the 64-bit view, not just $uninstall_key: ${found[*]:-}"
mapfile -t found32 < <(entries /reg:32)
((${#found32[@]} == 0)) || fail "uninstall entries in the 32-bit view: ${found32[*]}"
got=$(registry_value "$uninstall_key" DisplayVersion)
echo "DisplayVersion: $got"
[[ $got == "$next" ]] || fail "DisplayVersion is \"$got\", not \"$next\""
[[ -z $(registry_value "$uninstall_key" AxesFirstRelease) ]] \
    || fail "the first release's entry was written over, not removed: the old uninstaller did not run"

# The files: the next release's zip's, byte for byte, and the uninstaller.
zip_files=$WINE_WORK/zip
unzip -q "$next_dist/$name-$next-win64.zip" -d "$zip_files"
zip_files=$zip_files/$name-$next-win64
diff <( (cd "$zip_files" && ls; echo Uninstall.exe) | LC_ALL=C sort) <(cd "$folder" && ls -A | LC_ALL=C sort) \
    || fail "Program Files/$name should hold the files on the left (the next zip's and Uninstall.exe)"
for file in "$zip_files"/*; do
    if cmp -s "$file" "$folder/${file##*/}"; then
        echo "installed: $name-$next's ${file##*/}"
    else
        fail "Program Files/$name/${file##*/} is not the next release's"
    fi
done
other=$(find "$programs" "$drive_c/Program Files (x86)" -mindepth 1 -maxdepth 1 -iname "*$name*" ! -path "$folder")
[[ -z $other ]] || fail "another folder of the program: $other"

# The shortcut, once, to the installed program.
shortcuts=$(cd "$menu" && find . -iname "*$name*" | LC_ALL=C sort | paste -sd ' ')
echo "Start menu: $shortcuts"
[[ $shortcuts == "./$name ./$name/axes.lnk" ]] \
    || fail "the Start menu should hold ./$name/axes.lnk alone, not: $shortcuts"
strings -a -el "$menu/$name/axes.lnk" 2>/dev/null | grep -qixF "C:\\Program Files\\$name\\axes.exe" \
    || strings -a "$menu/$name/axes.lnk" 2>/dev/null | grep -qixF "C:\\Program Files\\$name\\axes.exe" \
    || fail "the shortcut does not point at C:\\Program Files\\$name\\axes.exe"

# The uninstaller, in place of the first release's, removes everything.
uninstall_and_check_nothing_left
((status == 0)) && echo "$name $first updated to $next in place, then uninstalled: nothing left"
exit "$status"
