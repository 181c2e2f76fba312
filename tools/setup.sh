#!/usr/bin/env bash
# Installs the Debian packages that are missing from the lists given (files of
# one package a line, NAME or NAME:ARCHITECTURE), by default tools/packages.txt.
#
# Only what is named, for the architecture it is named for: packages of
# another architecture (qt6-base-dev:arm64) come without their recommends, and
# the machine's own packages never pull in one of another architecture. Once
# arm64 and armhf are added, apt would otherwise satisfy wine's recommended
# wine32 with wine32:armhf, and /usr/bin/wine would start the ARM loader.
set -euo pipefail
cd "$(dirname "$0")/.."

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

sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
# A package of another architecture needs that architecture added first.
for arch in $(printf '%s\n' "${foreign[@]}" | sed -n 's/.*:\(.*\)/\1/p' | sort -u); do
    dpkg --print-foreign-architectures | grep -qx "$arch" || $sudo dpkg --add-architecture "$arch"
done
$sudo apt-get update -qq
install() {
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$@"
}
if ((${#native[@]})); then
    # Whatever of another architecture apt would bring along (only ever a
    # recommendation) is named with a trailing '-', which keeps it out.
    mapfile -t stray < <(apt-get install -s "${native[@]}" 2>/dev/null \
        | awk '$1 == "Inst" && $2 ~ /:/ { print $2 "-" }')
    install "${native[@]}" "${stray[@]}"
fi
if ((${#foreign[@]})); then
    install --no-install-recommends "${foreign[@]}"
fi
