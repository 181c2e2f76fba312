#!/usr/bin/env bash
# Makes a throwaway Authenticode certificate for a test release: a CA of its
# own, a code-signing certificate it signs (extendedKeyUsage codeSigning) and
# that certificate's key, written into DIR, and prints the settings that
# tools/release.sh takes them from, and the CA to verify against:
#   throwaway-codesign.sh DIR
#   AXES_CODESIGN_CERT=DIR/codesign-chain.pem   (the certificate, then the CA)
#   AXES_CODESIGN_KEY=DIR/codesign-key.pem
#   AXES_CODESIGN_CA=DIR/codesign-ca.pem
# Each run makes new keys: nothing of it is ever trusted anywhere else.
set -euo pipefail
(($# == 1)) || { echo "usage: $0 DIR" >&2; exit 2; }
dir=$(realpath -m "$1")
mkdir -p "$dir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
quiet() { "$@" 2>"$work/log" || { echo "throwaway-codesign.sh: $1 failed: $(tail -1 "$work/log")" >&2; exit 1; }; }

quiet openssl req -x509 -newkey rsa:3072 -nodes -days 30 -sha256 \
    -subj "/CN=axes throwaway code-signing CA" \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign \
    -keyout "$work/ca-key.pem" -out "$dir/codesign-ca.pem"
quiet openssl req -newkey rsa:3072 -nodes -subj "/CN=axes throwaway code signing" \
    -keyout "$dir/codesign-key.pem" -out "$work/leaf.csr"
cat >"$work/leaf.ext" <<'EXT'
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=codeSigning
subjectKeyIdentifier=hash
authorityKeyIdentifier=keyid
EXT
quiet openssl x509 -req -in "$work/leaf.csr" -CA "$dir/codesign-ca.pem" -CAkey "$work/ca-key.pem" \
    -CAcreateserial -days 30 -sha256 -extfile "$work/leaf.ext" -out "$work/leaf.pem"
cat "$work/leaf.pem" "$dir/codesign-ca.pem" >"$dir/codesign-chain.pem"
chmod 600 "$dir/codesign-key.pem"
echo "AXES_CODESIGN_CERT=$dir/codesign-chain.pem"
echo "AXES_CODESIGN_KEY=$dir/codesign-key.pem"
echo "AXES_CODESIGN_CA=$dir/codesign-ca.pem"
