#!/usr/bin/env bash
# Checks the Authenticode signatures of a signed release's Windows files: the
# installer, axes.exe from the zip, and the uninstaller as the installer
# writes it (installed silently in a Wine prefix of its own). Each must pass
# osslsigncode's verify against the CA that made the signing certificate,
# carry the signature the release publishes beside it, and, changed by one
# byte, fail for its digest. Windows' own check, WinVerifyTrust, is asked
# too, inside the prefix with the CA among its trusted roots
# (signature_probe): it must trust each file, and not the changed one.
# Wine (8 and 10) checks there that the signature is over the file's bytes
# and made with the certificate's key, but not the certificate's chain, dates
# or purpose: it trusts a file signed under an unknown CA all the same.
#   check-signatures.sh DIST CA.pem
# AXES_SIGNATURE_PROBE names signature_probe.exe, by default the windows
# preset's (build-windows/).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
me=$(basename "$0")
(($# == 2)) || { echo "usage: $me DIST CA.pem" >&2; exit 2; }
dist=$(realpath "$1") ca=$(realpath "$2")
probe=$(realpath -m "${AXES_SIGNATURE_PROBE:-$here/../../build-windows/tests/windows/signature_probe.exe}")
[[ -f $probe ]] || { echo "$me: no $probe; build it: cmake --build --preset windows --target signature_probe" >&2; exit 1; }
installer=$(find "$dist" -maxdepth 1 -name 'axes-*-win64.exe' | head -1)
[[ -n $installer ]] || { echo "$me: no axes-VERSION-win64.exe in $dist" >&2; exit 1; }
package=$(basename "$installer" .exe)
. "$here/../wine/wine-prefix.sh"

status=0
fail() { echo "FAIL: $*" >&2; status=1; }
wine() { "$WINE_LOADER" "$@"; }
wine_prefix_start
files=$WINE_WORK/files
mkdir "$files"

# The three files, each under the name of its published signature.
declare -A signature=([installer]="$package.exe.pem" [axes.exe]="$package-axes.exe.pem"
    [Uninstall.exe]="$package-Uninstall.exe.pem")
cp "$installer" "$files/installer"
unzip -q -j "$dist/$package.zip" "$package/axes.exe" -d "$files"
wine "$installer" /S || fail "the installer exited with $?"
wineserver -w
cp "$WINEPREFIX/drive_c/Program Files/axes/Uninstall.exe" "$files/" || fail "the installer wrote no Uninstall.exe"

openssl x509 -in "$ca" -outform DER -out "$WINE_WORK/ca.der"
wine "$probe" trust "Z:$WINE_WORK/ca.der" || fail "signature_probe could not add the CA to the trusted roots"
# WinVerifyTrust's HRESULT for FILE.
trusted() { wine "$probe" verify "Z:$1" | tr -d '\r'; }

for file in installer axes.exe Uninstall.exe; do
    path=$files/$file
    [[ -f $path ]] || continue
    if osslsigncode verify -CAfile "$ca" -in "$path" >"$WINE_WORK/verify" 2>&1; then
        echo "osslsigncode verify: $file signed by $(sed -n 's/^\t*Subject: //p' "$WINE_WORK/verify" | head -1)"
    else
        fail "osslsigncode verify fails on $file: $(grep -m1 -i -e mismatch -e error -e failed "$WINE_WORK/verify")"
    fi
    rm -f "$WINE_WORK/signature" # osslsigncode writes no file that exists
    osslsigncode extract-signature -pem -in "$path" -out "$WINE_WORK/signature" >/dev/null 2>&1 || true
    cmp -s "$WINE_WORK/signature" "$dist/${signature[$file]}" \
        || fail "$file's signature is not the published ${signature[$file]}"
    got=$(trusted "$path")
    echo "WinVerifyTrust: $file $got"
    [[ $got == 0x00000000 ]] || fail "WinVerifyTrust does not trust $file ($got)"

    # One byte in the middle changed: the digest no longer fits.
    changed=$WINE_WORK/changed-$file
    cp "$path" "$changed"
    offset=$(($(stat -c %s "$changed") / 2))
    byte=$(od -An -tu1 -j "$offset" -N1 "$changed" | tr -d ' ')
    printf "\\$(printf '%03o' $((byte ^ 1)))" | dd of="$changed" bs=1 seek="$offset" conv=notrunc status=none
    if osslsigncode verify -CAfile "$ca" -in "$changed" >"$WINE_WORK/verify" 2>&1; then
        fail "osslsigncode verify passes on $file with byte $offset changed"
    elif grep -q 'message digest.*MISMATCH' "$WINE_WORK/verify"; then
        echo "osslsigncode verify: $file with byte $offset changed fails, its digest does not match"
    else
        fail "osslsigncode verify fails on the changed $file, but not for its digest: $(grep -m1 -i -e error -e failed "$WINE_WORK/verify")"
    fi
    got=$(trusted "$changed")
    echo "WinVerifyTrust: $file with byte $offset changed $got"
    # TRUST_E_BAD_DIGEST
    [[ $got == 0x80096010 ]] || fail "WinVerifyTrust on the changed $file gives $got, not TRUST_E_BAD_DIGEST (0x80096010)"
done
((status == 0)) && echo "check-signatures: the installer, axes.exe and the uninstaller are signed, and refused when changed"
exit "$status"
