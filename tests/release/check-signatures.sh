#!/usr/bin/env bash
# Checks a signed release as a user does, with the key it publishes: gpgv and
# sqv (Sequoia's) each accept SHA256SUMS.asc over SHA256SUMS with
# axes-archive-keyring.gpg, and each refuses it once one byte of SHA256SUMS
# has changed; each suite's InRelease and Release.gpg verify with gpgv too.
# The release folder itself is not changed.
#   check-signatures.sh DIST
set -uo pipefail
dist=$(realpath "$1")
source "$(dirname "$0")/../packaging/common.sh"
need gpgv sqv
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
keyring=$dist/axes-archive-keyring.gpg
for file in "$keyring" "$dist/SHA256SUMS" "$dist/SHA256SUMS.asc"; do
    [[ -f $file ]] || { fail "the release has no ${file##*/}: unsigned?"; finish; }
done

# gpgv trusts the keyring it is given alone; sqv reads no keyring of its own.
gpgv_() { gpgv --homedir "$tmp" --keyring "$keyring" "$@"; }
sqv_() { sqv --keyring "$keyring" "$@"; }
cp "$dist/SHA256SUMS" "$tmp/changed"
# One byte: the first hexadecimal digit of the first sum, another digit.
first=$(head -c1 "$tmp/changed")
printf '%s' "$([[ $first == 0 ]] && echo 1 || echo 0)" | dd of="$tmp/changed" bs=1 count=1 conv=notrunc status=none
cmp -s "$dist/SHA256SUMS" "$tmp/changed" && { fail "the changed copy is still the same"; finish; }
# What each says of a signature that does not match the data.
declare -A mismatch=([gpgv_]='BAD signature' [sqv_]='Message has been manipulated')
for tool in gpgv_ sqv_; do
    if $tool "$dist/SHA256SUMS.asc" "$dist/SHA256SUMS" >"$tmp/log" 2>&1; then
        pass "${tool%_} accepts SHA256SUMS.asc with axes-archive-keyring.gpg"
    else
        fail "${tool%_} refuses the release's own SHA256SUMS.asc: $(cat "$tmp/log")"
    fi
    if $tool "$dist/SHA256SUMS.asc" "$tmp/changed" >"$tmp/log" 2>&1; then
        fail "${tool%_} accepts SHA256SUMS.asc over a SHA256SUMS with one byte changed"
    elif grep -q "${mismatch[$tool]}" "$tmp/log"; then
        pass "${tool%_} refuses SHA256SUMS with one byte changed: ${mismatch[$tool]}"
    else
        fail "${tool%_} refuses SHA256SUMS with one byte changed, but not as a mismatch: $(cat "$tmp/log")"
    fi
done
for release in "$dist"/dists/*/Release; do
    suite=${release%/Release}
    suite=${suite##*/}
    if gpgv_ "$release.gpg" "$release" >"$tmp/log" 2>&1 && gpgv_ "${release%Release}InRelease" >>"$tmp/log" 2>&1; then
        pass "gpgv accepts dists/$suite's Release.gpg and InRelease"
    else
        fail "dists/$suite's signatures do not verify: $(cat "$tmp/log")"
    fi
done
finish
