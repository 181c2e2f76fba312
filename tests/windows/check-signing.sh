#!/usr/bin/env bash
# Signs the installer and the zip with a throwaway certificate as a release
# does (CPack with the settings tools/sign-windows.sh reads), checks the
# signatures (check-signatures.sh) and that each was made at
# SOURCE_DATE_EPOCH, then packages again without the key,
# putting the published signatures back, and checks that this gives the
# same signed files, byte for byte.
#   check-signing.sh CPACK_CONFIG PACKAGE
# PACKAGE is the packages' name (axes-VERSION-win64).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
config=$(realpath "$1") package=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/axes-signing-XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
# Both packagings strip axes.exe at the same time stamp, as a release's do.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(date +%s)}

while IFS='=' read -r setting value; do
    declare "$setting=$value"
done < <(bash "$here/../release/throwaway-codesign.sh" "$work/keys")
# DIR SETTINGS...: the packages, and the signatures they got, in DIR.
package_into() {
    local dir=$1
    shift
    env "$@" AXES_SIGNATURES_OUT="$dir" cpack --config "$config" -B "$dir" >"$dir.log" 2>&1 \
        || { echo "check-signing.sh: cpack failed: $(grep -m1 -i error "$dir.log")" >&2; exit 1; }
}
package_into "$work/signed" AXES_CODESIGN_CERT="$AXES_CODESIGN_CERT" AXES_CODESIGN_KEY="$AXES_CODESIGN_KEY"
bash "$here/check-signatures.sh" "$work/signed" "$AXES_CODESIGN_CA" || status=1
# Signed at SOURCE_DATE_EPOCH, not at the clock's time: signing again gives
# the same bytes.
when=$(date -u -d "@$SOURCE_DATE_EPOCH" +%y%m%d%H%M%SZ)
for signature in "$work/signed"/*.pem; do
    got=$(openssl asn1parse -in "$signature" | sed -n '/:signingTime$/,/UTCTIME/s/.*UTCTIME *://p')
    [[ $got == "$when" ]] || fail "${signature##*/} was signed at \"$got\", not at SOURCE_DATE_EPOCH ($when)"
done

echo "packaging again without the key, the published signatures put back"
package_into "$work/rebuilt" -u AXES_CODESIGN_CERT -u AXES_CODESIGN_KEY AXES_SIGNATURES_FROM="$work/signed"
unzip -q "$work/signed/$package.zip" -d "$work/signed/zip"
unzip -q "$work/rebuilt/$package.zip" -d "$work/rebuilt/zip"
for file in "$package.exe" "zip/$package/axes.exe" "$package.exe.pem" "$package-axes.exe.pem" \
    "$package-Uninstall.exe.pem"; do
    if cmp -s "$work/signed/$file" "$work/rebuilt/$file"; then
        echo "same: $file"
    else
        fail "$file differs between the signed packages and the ones rebuilt with their signatures"
    fi
done
((status == 0)) && echo "check-signing: signed, and the same bytes again from the published signatures"
exit "$status"
