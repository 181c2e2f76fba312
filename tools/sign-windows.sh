#!/usr/bin/env bash
# Authenticode signatures on the Windows files of a release, with osslsigncode:
# axes.exe before the zip and the installer take it, the uninstaller while
# makensis builds it, the installer once written (packaging/windows). The keys
# come from settings only:
#   AXES_CODESIGN_CERT   PEM: the code-signing certificate, then its chain
#   AXES_CODESIGN_KEY    PEM: its private key, unencrypted
#   AXES_TIMESTAMP_URL   optional: an RFC 3161 timestamp service
# A rebuild without the keys puts a release's published signatures back on
# the same bytes instead, from the folder AXES_SIGNATURES_FROM; that gives the
# signed files again, byte for byte. AXES_SIGNATURES_OUT, if set, receives
# the signature each file got, as a file of its own (what is published).
#   sign-windows.sh check            the settings, before anything is built
#   sign-windows.sh file FILE NAME   signs FILE in place; NAME is its signature's
#                                    file name in the folders above
# Without any of these settings, file does nothing: the files stay unsigned.
set -euo pipefail
me=$(basename "$0")
die() { echo "$me: $*" >&2; exit 1; }
cert=${AXES_CODESIGN_CERT:-} key=${AXES_CODESIGN_KEY:-} from=${AXES_SIGNATURES_FROM:-}

check() {
    if [[ -n $from ]]; then
        [[ -z $cert && -z $key ]] || die "AXES_SIGNATURES_FROM puts published signatures back; it takes no AXES_CODESIGN_CERT or AXES_CODESIGN_KEY"
        [[ -d $from ]] || die "AXES_SIGNATURES_FROM: $from is not a folder"
        echo "release: Windows files: the signatures published in $from put back (osslsigncode attach-signature)"
        return
    fi
    if [[ -z $cert && -z $key ]]; then
        echo "release: unsigned: the Windows files (AXES_CODESIGN_CERT and AXES_CODESIGN_KEY are not set)"
        return
    fi
    [[ -n $cert ]] || die "AXES_CODESIGN_KEY is set but AXES_CODESIGN_CERT is not"
    [[ -n $key ]] || die "AXES_CODESIGN_CERT is set but AXES_CODESIGN_KEY is not"
    local leaf
    leaf=$work/leaf.pem
    openssl x509 -in "$cert" -out "$leaf" 2>/dev/null \
        || die "AXES_CODESIGN_CERT ($cert) is not a readable PEM certificate"
    openssl pkey -in "$key" -passin pass: -pubout -out "$work/key.pub" 2>/dev/null \
        || die "AXES_CODESIGN_KEY ($key) is not a readable, unencrypted PEM private key"
    openssl x509 -in "$leaf" -noout -pubkey >"$work/cert.pub"
    cmp -s "$work/key.pub" "$work/cert.pub" \
        || die "AXES_CODESIGN_KEY ($key) is not the key of AXES_CODESIGN_CERT's certificate ($(openssl x509 -in "$leaf" -noout -subject))"
    openssl x509 -in "$leaf" -noout -ext extendedKeyUsage 2>/dev/null | grep -q 'Code Signing' \
        || die "AXES_CODESIGN_CERT's certificate is not for code signing (no extendedKeyUsage codeSigning)"
    openssl x509 -in "$leaf" -noout -checkend 0 >/dev/null \
        || die "AXES_CODESIGN_CERT's certificate has expired ($(openssl x509 -in "$leaf" -noout -enddate))"
    # The chain as given: each certificate issued by the next, each valid
    # today, up to the last one (trusted here only to check the links).
    awk '/-BEGIN CERTIFICATE-/ { n++ } n { print > (dir "/" n ".pem") }' dir="$work" "$cert"
    local last
    last=$(find "$work" -name '[0-9]*.pem' | sort -V | tail -1)
    openssl verify -no-CAfile -no-CApath -partial_chain -CAfile "$last" -untrusted "$cert" "$leaf" \
        >"$work/verify" 2>&1 \
        || die "AXES_CODESIGN_CERT's chain does not hold: $(grep -m1 -i error "$work/verify")"
    echo "release: Windows files: signed with $(openssl x509 -in "$leaf" -noout -subject)${AXES_TIMESTAMP_URL:+, timestamped by $AXES_TIMESTAMP_URL}"
}

# FILE NAME: signs FILE in place, or puts the published signature NAME back.
sign_file() {
    local file=$1 name=$2
    [[ -n $from || -n $cert ]] || return 0
    if [[ -n $from ]]; then
        [[ -f $from/$name ]] || die "no published signature $from/$name for $file"
        # attach-signature checks that the signature is over these bytes.
        # No trust is at stake here, only whether the rebuild is what was
        # signed: the chain is checked against the certificates the signature
        # carries, at a time they were all valid (the latest start of
        # validity among them), not today's or the rebuilder's clock.
        openssl pkcs7 -in "$from/$name" -print_certs -out "$work/certs.pem" 2>/dev/null \
            || die "$from/$name is not a signature (PEM PKCS #7)"
        local start valid=0
        while read -r start; do
            start=$(date -u -d "${start#notBefore=}" +%s)
            if ((start > valid)); then valid=$start; fi
        done < <(awk '/-BEGIN CERTIFICATE-/ { n++ } n { print > (dir "/cert-" n ".pem") }' dir="$work" "$work/certs.pem" \
            && for c in "$work"/cert-*.pem; do openssl x509 -in "$c" -noout -startdate; done)
        osslsigncode attach-signature -sigin "$from/$name" -CAfile "$work/certs.pem" -time "$valid" \
            -in "$file" -out "$work/signed" >"$work/log" 2>&1 \
            || die "the signature $from/$name does not fit $file (not the bytes that were signed): $(grep -m1 -i -e mismatch -e error "$work/log")"
    else
        # The signing time from SOURCE_DATE_EPOCH, so that a second signing
        # gives the same bytes; a timestamp, where one is asked for, is the
        # service's.
        local time=()
        [[ -n ${SOURCE_DATE_EPOCH:-} ]] && time=(-time "$SOURCE_DATE_EPOCH")
        osslsigncode sign -certs "$cert" -key "$key" -h sha256 -n axes "${time[@]}" \
            ${AXES_TIMESTAMP_URL:+-ts "$AXES_TIMESTAMP_URL"} \
            -in "$file" -out "$work/signed" >"$work/log" 2>&1 \
            || die "signing $file failed: $(grep -m1 -v '^$' "$work/log")"
    fi
    cat "$work/signed" >"$file"
    if [[ -n ${AXES_SIGNATURES_OUT:-} ]]; then
        # PEM: the PKCS #7 signature alone, as every osslsigncode writes it
        # (2.5 writes the file's whole certificate entry as DER).
        osslsigncode extract-signature -pem -in "$file" -out "$work/signature" >/dev/null 2>&1 \
            || die "no signature to take from $file"
        mkdir -p "$AXES_SIGNATURES_OUT"
        mv "$work/signature" "$AXES_SIGNATURES_OUT/$name"
        chmod 644 "$AXES_SIGNATURES_OUT/$name"
    fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case ${1:-} in
check) check ;;
file) sign_file "${2:?}" "${3:?}" ;;
*)
    echo "usage: $me check | file FILE NAME" >&2
    exit 2
    ;;
esac
