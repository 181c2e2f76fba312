#!/usr/bin/env bash
# Runs a Windows program under Wine: in a Wine prefix of its own, made in a
# temporary folder, on a private Xvfb (Wine's windows are X windows). Ends the
# prefix's wineserver and the X server and removes the prefix on every way
# out; the user's ~/.wine is never touched. Exits with the program's code.
#   run-under-wine.sh PROGRAM.exe [ARGUMENTS...]
set -euo pipefail

wine_loader() {
    # Debian 12 has the 64-bit loader apart; later Wines have one for both.
    local candidate
    for candidate in /usr/lib/wine/wine64 /usr/lib/wine/wine "$(command -v wine64 || true)" \
        "$(command -v wine || true)"; do
        [[ -n $candidate && -x $candidate ]] && { echo "$candidate"; return; }
    done
    echo "run-under-wine.sh: no Wine found (Debian: apt-get install wine)" >&2
    exit 1
}

loader=$(wine_loader)
work=$(mktemp -d "${TMPDIR:-/tmp}/axes-wine-XXXXXX")
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb_pid=""

finish() {
    WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
    WINEPREFIX="$work/prefix" wineserver -w 2>/dev/null || true
    [[ -n $xvfb_pid ]] && { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true; }
    rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT TERM

# Xvfb picks a free display itself and writes its number when it is ready.
exec {ready}<> <(:)
Xvfb -displayfd "$ready" -screen 0 1920x1080x24 -nolisten tcp -noreset \
    >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 30 -u "$ready" display || { echo "run-under-wine.sh: Xvfb did not start" >&2; exit 1; }
exec {ready}>&-
export DISPLAY=":$display"
unset WAYLAND_DISPLAY

"$loader" wineboot -i >"$work/wineboot.log" 2>&1
status=0
"$loader" "$@" || status=$?
exit "$status"
