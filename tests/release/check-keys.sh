#!/usr/bin/env bash
# The signing key's check, case by case: tools/openpgp.sh accepts a secret
# key without a passphrase that can sign, and refuses, with one line naming
# why, a file that is missing, not OpenPGP, a public key only, two keys, an
# expired or revoked key, or one behind a passphrase. Then tools/release.sh
# with a refused key, in a scratch clone: it stops with status 1 before
# building anything and leaves no dist/ (not even an earlier one). The keys
# are made here in a throwaway GNUPGHOME, the expired one with gpg's clock set
# back. Needs root, as tools/release.sh does.
#   check-keys.sh
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 2
source tests/packaging/common.sh
need gpg git
tmp=$(mktemp -d)
export GNUPGHOME=$tmp/gnupg
mkdir -m 700 "$GNUPGHOME"
trap 'gpgconf --kill all 2>/dev/null; rm -rf "$tmp"' EXIT
gpg_() { gpg --batch --quiet --pinentry-mode loopback --passphrase "${passphrase:-}" "$@" 2>/dev/null; }
# NAME [GPG OPTION...]: a signing key for NAME@axes.invalid, its fingerprint on stdout.
make_key() {
    local name=$1
    shift
    gpg_ "$@" --quick-gen-key "$name <$name@axes.invalid>" ed25519 sign "${expiry:-never}"
    gpg_ --list-keys --with-colons "=$name <$name@axes.invalid>" | awk -F: '$1 == "fpr" { print $10; exit }'
}
secret() { gpg_ --armor --export-secret-keys "$@"; }

good=$(make_key good)
secret "$good" >"$tmp/good.asc"
gpg_ --armor --export "$good" >"$tmp/public.asc"
other=$(make_key other)
secret "$good" "$other" >"$tmp/two.asc"
expired=$(expiry=1d make_key expired --faked-system-time 20200101T000000)
secret "$expired" >"$tmp/expired.asc"
revoked=$(make_key revoked)
sed 's/^:-----/-----/' "$GNUPGHOME/openpgp-revocs.d/$revoked.rev" | gpg_ --import
secret "$revoked" >"$tmp/revoked.asc"
locked=$(passphrase=secret make_key locked)
passphrase=secret secret "$locked" >"$tmp/locked.asc"
echo "not a key" >"$tmp/text.asc"
[[ -s $tmp/good.asc && -s $tmp/expired.asc && -s $tmp/revoked.asc && -s $tmp/locked.asc ]] \
    || { fail "gpg did not make the keys"; finish; }
gpgconf --kill all

# file | what openpgp.sh says of it ("" for a key it takes)
cases=(
    "good.asc|"
    "missing.asc|is not a readable file"
    "text.asc|holds no OpenPGP key gpg can read"
    "public.asc|holds no secret key"
    "two.asc|holds 2 secret keys"
    "expired.asc|has expired"
    "revoked.asc|is revoked"
    "locked.asc|cannot sign (a passphrase?)"
)
for case in "${cases[@]}"; do
    file=${case%%|*} says=${case#*|}
    home=$(mktemp -d "$tmp/home.XXXXXX")
    GNUPGHOME=$home AXES_SIGNING_KEY=$tmp/$file bash tools/openpgp.sh check >"$tmp/out" 2>"$tmp/err"
    status=$?
    GNUPGHOME=$home gpgconf --kill all 2>/dev/null
    if [[ -z $says ]]; then
        if ((status == 0)) && [[ $(cat "$tmp/out") == "$good" ]]; then
            pass "$file: taken, fingerprint $good"
        else
            fail "$file: status $status, '$(cat "$tmp/out" "$tmp/err")'; should be taken with fingerprint $good"
        fi
    elif ((status == 1)) && [[ $(wc -l <"$tmp/err") -eq 1 ]] && grep -qF "$says" "$tmp/err"; then
        pass "$file: refused: $(cat "$tmp/err")"
    else
        fail "$file: status $status, '$(cat "$tmp/err")'; should be one line saying '$says'"
    fi
done

# release.sh with a refused key, in a clone with an earlier dist/.
git clone -q . "$tmp/clone"
mkdir "$tmp/clone/dist"
touch "$tmp/clone/dist/axes-earlier"
AXES_SIGNING_KEY=$tmp/expired.asc bash "$tmp/clone/tools/release.sh" >"$tmp/out" 2>"$tmp/err"
status=$?
if ((status == 1)) && grep -q "has expired" "$tmp/err" && ! grep -q '^release: .*packages' "$tmp/out"; then
    pass "release.sh stops at the expired key before building: $(tail -1 "$tmp/err")"
else
    fail "release.sh with an expired key: status $status, $(tail -3 "$tmp/out" "$tmp/err")"
fi
if [[ -e $tmp/clone/dist ]]; then
    fail "release.sh left dist/ behind: $(ls "$tmp/clone/dist")"
else
    pass "no dist/ left"
fi
finish
