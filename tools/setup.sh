#!/usr/bin/env bash
# Installs the Debian packages that are missing from the lists given (files of
# one package a line, NAME or NAME:ARCHITECTURE), by default tools/packages.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

(($#)) || set -- tools/packages.txt
mapfile -t wanted < <(cat "$@" | grep -v '^#' | sed '/^$/d')
missing=()
for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
        || missing+=("$package")
done
if ((${#missing[@]})); then
    sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    # A package of another architecture (qt6-base-dev:arm64) needs that
    # architecture added first.
    for arch in $(printf '%s\n' "${missing[@]}" | sed -n 's/.*:\(.*\)/\1/p' | sort -u); do
        [[ $arch == "$(dpkg --print-architecture)" ]] || dpkg --print-foreign-architectures | grep -qx "$arch" \
            || $sudo dpkg --add-architecture "$arch"
    done
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
