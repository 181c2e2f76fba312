#!/usr/bin/env bash
# Installs the Debian packages that are missing from the lists given (files of
# one package a line, NAME or NAME:ARCHITECTURE), by default tools/packages.txt.
# With --check it installs nothing: it names what is missing and fails.
#
# Only what is named, without recommends (as Debian's CI images install):
# whatever a recommendation would bring that the project uses is named in a
# list. Packages of another architecture (qt6-base-dev:arm64) are named with
# it; once arm64 and armhf are added, a recommendation could otherwise satisfy
# wine's wine32 with wine32:armhf, and /usr/bin/wine would start the ARM
# loader (tools/check-architectures.sh guards that).
set -euo pipefail
cd "$(dirname "$0")/.."

check=no
[[ ${1:-} == --check ]] && { check=yes; shift; }
(($#)) || set -- tools/packages.txt
mapfile -t wanted < <(cat "$@" | grep -v '^#' | sed '/^$/d')
native=()
foreign=()
for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' && continue
    if [[ $package == *:* && ${package#*:} != "$(dpkg --print-architecture)" ]]; then
        foreign+=("$package")
    else
        native+=("$package")
    fi
done
((${#native[@]} + ${#foreign[@]})) || exit 0
if [[ $check == yes ]]; then
    echo "setup.sh: missing Debian packages, install them with: sudo bash tools/setup.sh $* (${native[*]} ${foreign[*]})" >&2
    exit 1
fi

sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
# A package of another architecture needs that architecture added first.
for arch in $(printf '%s\n' "${foreign[@]}" | sed -n 's/.*:\(.*\)/\1/p' | sort -u); do
    dpkg --print-foreign-architectures | grep -qx "$arch" || $sudo dpkg --add-architecture "$arch"
done
$sudo apt-get update -qq
# One apt run for the machine's packages and those of other architectures.
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${native[@]}" "${foreign[@]}"
