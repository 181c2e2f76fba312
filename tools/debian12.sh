#!/usr/bin/env bash
# Runs a command in a fresh Debian 12 ("bookworm") system: tools/debian13.sh
# with the suite set, so everything it says holds here too. DEBIAN12_ROOT and
# DEBIAN12_OUTPUT are its DEBIAN13_ROOT and DEBIAN13_OUTPUT (a kept Debian 13
# system is never taken for this one). Needs root.
#   debian12.sh COMMAND...
set -euo pipefail
cd "$(dirname "$0")/.."
exec env -u DEBIAN13_ROOT -u DEBIAN13_OUTPUT AXES_DEBIAN_SUITE=bookworm \
    ${DEBIAN12_ROOT:+DEBIAN13_ROOT=$DEBIAN12_ROOT} ${DEBIAN12_OUTPUT:+DEBIAN13_OUTPUT=$DEBIAN12_OUTPUT} \
    bash tools/debian13.sh "$@"
