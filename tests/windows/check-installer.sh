#!/usr/bin/env bash
# Installs the Windows installer silently in a Wine prefix of its own and
# checks what a user gets: the files in Program Files, the Start-menu
# shortcut, the Apps & features entry; starts the installed program, checks
# its window and its icon and closes it; uninstalls silently and checks that
# nothing of it is left.
#   check-installer.sh INSTALLER.exe NAME VERSION PUBLISHER
set -euo pipefail
installer=$(realpath "$1") name=$2 version=$3 publisher=$4
. "$(dirname "${BASH_SOURCE[0]}")/../wine/wine-prefix.sh"
. "$(dirname "${BASH_SOURCE[0]}")/uninstalled.sh"

status=0
fail() { echo "FAIL: $*" >&2; status=1; }
wine() { "$WINE_LOADER" "$@"; }
# Wine's reg prints CRLF lines: "    NAME    TYPE    VALUE".
registry_value() {
    wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' \
        | sed -n "s/^    $2    REG_[A-Z_]*    //p" || true
}

wine_prefix_start
drive_c=$WINEPREFIX/drive_c
folder="$drive_c/Program Files/$name"
menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\'"$name"
vendor_key="HKLM\\Software\\$publisher"

echo "installing $installer /S"
wine "$installer" /S || fail "the installer exited with $?"
wineserver -w

# The files, for all users of the machine.
for file in axes.exe LICENSE.txt README.txt Uninstall.exe; do
    if [[ -f $folder/$file ]]; then
        echo "installed: Program Files/$name/$file"
    else
        fail "no $file in Program Files/$name"
    fi
done
cmp -s "$folder/LICENSE.txt" <(sed 's/$/\r/' "$(dirname "${BASH_SOURCE[0]}")/../../LICENSE") \
    || fail "LICENSE.txt is not the project's LICENSE with Windows line ends"

# The shortcut in the Start menu of all users, to the installed program.
shortcut="$menu/$name/axes.lnk"
if [[ -f $shortcut ]]; then
    echo "shortcut: ${shortcut#"$drive_c/"}"
    strings -a "$shortcut" | grep -qixF "C:\\Program Files\\$name\\axes.exe" \
        || strings -a -el "$shortcut" | grep -qixF "C:\\Program Files\\$name\\axes.exe" \
        || fail "the shortcut does not point at C:\\Program Files\\$name\\axes.exe"
else
    fail "no Start-menu shortcut; the Start menu holds: $(find "$drive_c" -iname '*.lnk' -ipath '*Start Menu*' | sed "s|$drive_c/||")"
fi

# The Apps & features entry.
declare -A expected=(
    [DisplayName]="$name"
    [DisplayVersion]="$version"
    [Publisher]="$publisher"
    [DisplayIcon]="C:\\Program Files\\$name\\axes.exe"
    [UninstallString]="\"C:\\Program Files\\$name\\Uninstall.exe\""
)
for value in DisplayName DisplayVersion Publisher DisplayIcon UninstallString; do
    got=$(registry_value "$uninstall_key" "$value")
    echo "$value: $got"
    [[ $got == "${expected[$value]}" ]] || fail "$value is \"$got\", not \"${expected[$value]}\""
done
# The links Apps & features shows: only those a release set (AXES_HOMEPAGE,
# AXES_CONTACT), none made up.
declare -A links=([URLInfoAbout]="${AXES_HOMEPAGE:-}" [Contact]="${AXES_CONTACT:-}" [HelpLink]="")
for value in URLInfoAbout Contact HelpLink; do
    got=$(registry_value "$uninstall_key" "$value")
    echo "$value: ${got:-(none)}"
    [[ $got == "${links[$value]}" ]] || fail "$value is \"$got\", not \"${links[$value]}\""
done
# The size in KiB, as Windows counts it: the files, each rounded up.
size=$(registry_value "$uninstall_key" EstimatedSize)
echo "EstimatedSize: $size"
kib=0
for file in "$folder"/*; do kib=$((kib + ($(stat -c %s "$file") + 1023) / 1024)); done
if [[ $size =~ ^0x[0-9a-fA-F]+$ ]]; then
    ((size >= kib - 4 && size <= kib + 4)) || fail "EstimatedSize is $((size)) KiB, the files take $kib KiB"
else
    fail "no EstimatedSize (a DWORD)"
fi

# The installed program: its window comes up, with the program's icon (the
# icon X gets is the 32 px image of axes.exe's icon), and closes when asked.
wine "C:\\Program Files\\$name\\axes.exe" &
program=$!
window=""
for _ in $(seq 150); do
    window=$(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "Form1": ("axes.exe".*/\1/p' | head -n 1)
    [[ -n $window ]] && break
    sleep 0.2
done
if [[ -n $window ]]; then
    echo "window: $window \"Form1\""
    # The 32 px image, a 32-bit DIB: after its 40-byte header 32 rows of
    # 32 ARGB pixels, bottom row first; X's _NET_WM_ICON is width, height,
    # then the pixels top row first.
    wrestool -x --raw --type=14 --name=1 "$folder/axes.exe" >"$WINE_WORK/group"
    id=$(od -An -tu1 -v -w14 -j6 "$WINE_WORK/group" | awk '$1 == 32 && $2 == 32 { print $13 + 256 * $14; exit }')
    wrestool -x --raw --type=3 --name="$id" "$folder/axes.exe" >"$WINE_WORK/icon32"
    od -An -tu4 -v -j40 -N4096 -w128 "$WINE_WORK/icon32" | tac | tr -s ' \n' '\n' | sed '/^$/d' \
        >"$WINE_WORK/icon-expected"
    # Wine sets the icon after it has made the X window: wait for axes.exe's.
    for _ in $(seq 150); do
        xprop -id "$window" -f _NET_WM_ICON 32c ' $0+\n' _NET_WM_ICON | sed 's/^[^)]*)//' \
            | tr -d ' ' | tr ',' '\n' | sed '/^$/d' >"$WINE_WORK/icon-x"
        # Up to several images, each width, height, pixels; the 32 x 32 one.
        awk 'BEGIN { i = 1 } { v[NR] = $1 } END {
                while (i < NR) { w = v[i]; h = v[i + 1];
                    if (w == 32 && h == 32) for (j = 0; j < 1024; j++) print v[i + 2 + j];
                    i += 2 + w * h } }' "$WINE_WORK/icon-x" >"$WINE_WORK/icon-shown"
        cmp -s "$WINE_WORK/icon-expected" "$WINE_WORK/icon-shown" && break
        sleep 0.2
    done
    if cmp -s "$WINE_WORK/icon-expected" "$WINE_WORK/icon-shown"; then
        echo "icon: the window shows axes.exe's 32 px icon"
    else
        fail "the window's icon is not axes.exe's (X has $(wc -l <"$WINE_WORK/icon-shown") pixels at 32 x 32)"
    fi
    # taskkill without /f asks the window to close, as the close box does.
    wine taskkill /im axes.exe >/dev/null
else
    fail "no \"Form1\" window from the installed program"
    wineserver -k
fi
code=0
wait "$program" || code=$?
[[ $code == 0 ]] || fail "the installed program exited with $code"

uninstall_and_check_nothing_left
((status == 0)) && echo "uninstalled: no file, shortcut or registry key left"
exit "$status"
