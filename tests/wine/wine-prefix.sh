# shellcheck shell=bash
# A Wine prefix of its own, made in a temporary folder, on a private Xvfb
# (Wine's windows are X windows). Sourced by the scripts that run Windows
# programs; wine_prefix_start sets WINE_LOADER, WINEPREFIX, DISPLAY and
# WINE_WORK (the temporary folder, for the caller's files too) and, on every
# way out, ends the prefix's wineserver and the X server and removes the
# folder. The user's ~/.wine is never touched.

wine_loader() {
    # Debian 12 has the 64-bit loader apart; later Wines have one for both.
    local candidate
    for candidate in /usr/lib/wine/wine64 /usr/lib/wine/wine "$(command -v wine64 || true)" \
        "$(command -v wine || true)"; do
        [[ -n $candidate && -x $candidate ]] && { echo "$candidate"; return; }
    done
    echo "$(basename "$0"): no Wine found (Debian: apt-get install wine)" >&2
    exit 1
}

# The folder Debian's Wine keeps the prefix's wineserver socket in: a
# wine-XXXXXX in /tmp, named in the prefix's file "wineserver". Wine leaves it
# behind.
wine_server_folder() {
    local name
    name=$(cat "$WINE_WORK/prefix/wineserver" 2>/dev/null) || return 0
    [[ $name == wine-?????? ]] && echo "/tmp/$name"
    return 0
}

wine_prefix_finish() {
    WINEPREFIX="$WINE_WORK/prefix" wineserver -k 2>/dev/null || true
    WINEPREFIX="$WINE_WORK/prefix" wineserver -w 2>/dev/null || true
    local server
    server=$(wine_server_folder)
    [[ -n $server ]] && rm -rf "$server"
    [[ -n $wine_xvfb_pid ]] && { kill "$wine_xvfb_pid" 2>/dev/null; wait "$wine_xvfb_pid" 2>/dev/null || true; }
    rm -rf "$WINE_WORK"
}

wine_prefix_start() {
    WINE_LOADER=$(wine_loader)
    WINE_WORK=$(mktemp -d "${TMPDIR:-/tmp}/axes-wine-XXXXXX")
    export WINEPREFIX="$WINE_WORK/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    # Debian's Wine 10 aborts at its start (free(): invalid pointer) when
    # TMPDIR is set, whatever it names; the wineserver's folder then goes to
    # /tmp, and is removed at the end (wine_server_folder).
    unset TMPDIR
    wine_xvfb_pid=""
    trap wine_prefix_finish EXIT
    trap 'exit 130' INT TERM

    # Xvfb picks a free display itself and writes its number when it is ready.
    local ready display
    exec {ready}<> <(:)
    Xvfb -displayfd "$ready" -screen 0 1920x1080x24 -nolisten tcp -noreset \
        >"$WINE_WORK/xvfb.log" 2>&1 &
    wine_xvfb_pid=$!
    read -r -t 30 -u "$ready" display || { echo "$(basename "$0"): Xvfb did not start" >&2; exit 1; }
    exec {ready}>&-
    export DISPLAY=":$display"
    unset WAYLAND_DISPLAY

    "$WINE_LOADER" wineboot -i >"$WINE_WORK/wineboot.log" 2>&1
}
