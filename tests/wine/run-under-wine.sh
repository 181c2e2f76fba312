#!/usr/bin/env bash
# Runs a Windows program under Wine: in a Wine prefix of its own, made in a
# temporary folder, on a private Xvfb (Wine's windows are X windows). Ends the
# prefix's wineserver and the X server and removes the prefix on every way
# out; the user's ~/.wine is never touched. Exits with the program's code.
#   run-under-wine.sh PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/wine-prefix.sh"

wine_prefix_start
status=0
"$WINE_LOADER" "$@" || status=$?
exit "$status"
