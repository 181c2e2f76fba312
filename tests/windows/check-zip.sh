#!/usr/bin/env bash
# Checks the portable zip: one folder named like the zip holding axes.exe
# (stripped, with its resources), LICENSE.txt (the project's licence with
# Windows line ends) and README.txt, and nothing else.
#   check-zip.sh ZIP OBJDUMP LICENSE VERSION
set -euo pipefail
zip=$1 objdump=$2 license=$3 version=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/axes-zip-XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

unzip -l "$zip"
top=$(basename "$zip" .zip)
diff <(printf '%s\n' "$top/LICENSE.txt" "$top/README.txt" "$top/axes.exe") \
    <(unzip -Z1 "$zip" | LC_ALL=C sort) || fail "the zip should hold exactly the lines on the left"
unzip -q "$zip" -d "$work"

program=$work/$top/axes.exe
if [[ -f $program ]]; then
    "$objdump" -t "$program" | grep -qx 'no symbols' || fail "axes.exe in the zip is not stripped"
    wrestool -l "$program" | grep -q -- '--type=14 --name=1 ' || fail "axes.exe in the zip has no icon"
fi
cmp -s "$work/$top/LICENSE.txt" <(sed 's/$/\r/' "$license") \
    || fail "LICENSE.txt is not the project's LICENSE with Windows line ends"
grep -q "^axes $version for Windows"$'\r'"\$" "$work/$top/README.txt" 2>/dev/null \
    || fail "README.txt does not start as the readme of axes $version with Windows line ends"
((status == 0)) && echo "the zip holds axes.exe (stripped), LICENSE.txt and README.txt"
exit "$status"
