#!/usr/bin/env bash
# Makes a throwaway OpenPGP signing key for one CI run, with no passphrase and
# no expiry, as a secret key file in DIR, and prints the setting that gives it
# to tools/release.sh. It is made in a temporary GNUPGHOME, removed again.
#   throwaway-openpgp-key.sh DIR [NAME]   NAME: the file's name, by default
#                                         axes-signing-key.asc
set -euo pipefail
dir=$(realpath -m "${1:?usage: throwaway-openpgp-key.sh DIR [NAME]}")
key=$dir/${2:-axes-signing-key.asc}
mkdir -p "$dir"
GNUPGHOME=$(mktemp -d)
export GNUPGHOME
trap 'gpgconf --kill all 2>/dev/null; rm -rf "$GNUPGHOME"' EXIT
gpg --batch --quiet --pinentry-mode loopback --passphrase '' \
    --quick-gen-key "axes release, throwaway ($(date -u +%FT%TZ)) <release@axes.invalid>" ed25519 sign never \
    2>/dev/null || { echo "throwaway-openpgp-key.sh: gpg could not make a key" >&2; exit 1; }
(umask 077 && gpg --batch --quiet --armor --export-secret-keys >"$key")
echo "AXES_SIGNING_KEY=$key"
