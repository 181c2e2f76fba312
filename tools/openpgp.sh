#!/usr/bin/env bash
# The release's OpenPGP half, for tools/release.sh. The key is a file named by
# AXES_SIGNING_KEY (a secret key without a passphrase), imported into a
# throwaway GNUPGHOME that release.sh makes and removes: the user's own
# keyring is never read or written.
#   GNUPGHOME=DIR openpgp.sh check         imports the key; one line and
#                                          status 1 unless it can sign; prints
#                                          its fingerprint
#   GNUPGHOME=DIR openpgp.sh keyring DIST  the public key as
#                                          axes-archive-keyring.gpg and .asc
#   GNUPGHOME=DIR openpgp.sh repo DIST     InRelease and Release.gpg of each
#                                          suite in DIST/dists
#   GNUPGHOME=DIR openpgp.sh sums DIST     SHA256SUMS.asc
# A keyless rebuild gives FROM, a published signed release, after DIST: then
# keyring, repo and sums copy FROM's keyring and signatures and verify each
# over DIST's files (gpgv, with the published keyring alone), or fail.
# Signatures hold their time and a random salt, so they differ on every run;
# a rebuild takes the published ones instead of making its own, and they
# verify only over the same bytes.
set -euo pipefail

die() {
    echo "openpgp.sh: $*" >&2
    exit 1
}
gpg_() { gpg --batch --quiet --no-tty --pinentry-mode loopback --passphrase '' "$@"; }

# The signing key's fingerprint, from the throwaway keyring.
fingerprint() {
    gpg_ --list-secret-keys --with-colons | awk -F: '$1 == "fpr" { print $10; exit }'
}

# The suites of the repository in DIST (dists/*), in C order.
suites() {
    [[ -d $1/dists ]] || return 0
    find "$1/dists" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | LC_ALL=C sort
}

# Fails unless SIGNATURE (detached, or a cleartext one when DATA is empty)
# verifies with DIST's keyring: gpgv, which trusts that keyring alone.
verify() {
    local signature=$1 data=${2:-}
    gpgv --homedir "$scratch" --keyring "$keyring" "$signature" ${data:+"$data"} >"$scratch/gpgv.log" 2>&1 \
        || die "${signature#"$dist"/} does not verify${data:+ over ${data#"$dist"/}} with the published key: $(grep -m1 -E 'BAD|bad|No public key|not' "$scratch/gpgv.log" || tail -1 "$scratch/gpgv.log")"
}

command=${1:?usage: openpgp.sh check | keyring DIST [FROM] | repo DIST [FROM] | sums DIST [FROM]}
dist=${2:-} from=${3:+$(realpath "$3")}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# FILE...: copies each from FROM into DIST.
put_back() {
    local file
    for file in "$@"; do
        [[ -f $from/$file ]] || die "$from has no $file: not a signed release"
        cp "$from/$file" "$dist/$file"
    done
}
keyring=$dist/axes-archive-keyring.gpg
case $command in
check)
    : "${GNUPGHOME:?openpgp.sh: set GNUPGHOME to a throwaway folder}"
    key=${AXES_SIGNING_KEY:?}
    [[ -f $key && -r $key ]] || die "AXES_SIGNING_KEY=$key is not a readable file"
    gpg_ --import "$key" >"$scratch/import.log" 2>&1 \
        || die "AXES_SIGNING_KEY=$key holds no OpenPGP key gpg can read: $(tail -1 "$scratch/import.log")"
    # sec: field 2 is the validity (e expired, r revoked), field 12 the
    # capabilities of the whole key, upper case where usable (S: sign).
    mapfile -t secret < <(gpg_ --list-secret-keys --with-colons | awk -F: '$1 == "sec"')
    ((${#secret[@]})) || die "AXES_SIGNING_KEY=$key holds no secret key (a public key only?)"
    ((${#secret[@]} == 1)) || die "AXES_SIGNING_KEY=$key holds ${#secret[@]} secret keys; give the one to sign with"
    IFS=: read -ra sec <<<"${secret[0]}"
    case ${sec[1]} in
    e) die "AXES_SIGNING_KEY=$key has expired" ;;
    r) die "AXES_SIGNING_KEY=$key is revoked" ;;
    esac
    [[ ${sec[11]} == *S* ]] || die "AXES_SIGNING_KEY=$key has no key that can sign now (expired or revoked subkeys?)"
    echo axes >"$scratch/probe"
    gpg_ --detach-sign -o "$scratch/probe.sig" "$scratch/probe" >"$scratch/sign.log" 2>&1 \
        || die "AXES_SIGNING_KEY=$key cannot sign (a passphrase?): $(tail -1 "$scratch/sign.log")"
    fingerprint
    ;;
keyring)
    if [[ -n $from ]]; then
        put_back axes-archive-keyring.gpg axes-archive-keyring.asc
    else
        gpg_ --export -o "$keyring"
        gpg_ --export --armor -o "$dist/axes-archive-keyring.asc"
    fi
    ;;
repo)
    for suite in $(suites "$dist"); do
        release=dists/$suite/Release
        if [[ -n $from ]]; then
            put_back "dists/$suite/InRelease" "$release.gpg"
            verify "$dist/$release.gpg" "$dist/$release"
            verify "$dist/dists/$suite/InRelease"
            # InRelease carries the text it signs: it must be this Release.
            gpgv --homedir "$scratch" --keyring "$keyring" --output "$scratch/Release" \
                "$dist/dists/$suite/InRelease" 2>/dev/null
            cmp -s "$scratch/Release" "$dist/$release" \
                || die "the published dists/$suite/InRelease signs another Release than this one"
        else
            gpg_ --digest-algo SHA512 --clearsign -o "$dist/dists/$suite/InRelease" "$dist/$release"
            gpg_ --digest-algo SHA512 --detach-sign --armor -o "$dist/$release.gpg" "$dist/$release"
        fi
    done
    ;;
sums)
    if [[ -n $from ]]; then
        put_back SHA256SUMS.asc
        verify "$dist/SHA256SUMS.asc" "$dist/SHA256SUMS"
    else
        gpg_ --digest-algo SHA512 --detach-sign --armor -o "$dist/SHA256SUMS.asc" "$dist/SHA256SUMS"
    fi
    ;;
*) die "no command '$command'" ;;
esac
