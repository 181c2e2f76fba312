#!/usr/bin/env bash
# Starts the program as a native Wayland client of a headless Weston and
# reads its side of the protocol: a toplevel titled Form1 whose app_id is the
# desktop entry's id (that is how Wayland shells find our icon and name), and
# a buffer attached and committed, that is a drawn window.
#   check-wayland.sh PROGRAM APP_ID
set -uo pipefail
program=$1 id=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"
need weston

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# WAYLAND_DEBUG names an object interface@id up to libwayland 1.22 (Debian 12)
# and interface#id from 1.23 on (Debian 13), so the patterns take either.

# Runs inside run-under-weston.sh: start, wait for the first committed
# buffer, check the program still runs, then end it.
client() {
    local log=$1 pid
    WAYLAND_DEBUG=1 "$program" 2>"$log" &
    pid=$!
    for _ in $(seq 100); do
        grep -q 'wl_surface[@#][0-9]*\.attach(wl_buffer[@#]' "$log" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    sleep 0.5
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        echo "ended on its own with status $?" >"$log.status"
        return 0
    fi
    echo running >"$log.status"
    kill -TERM "$pid"
    wait "$pid"
    return 0
}
export -f client
export program

# shellcheck disable=SC2016  # $1 is for the inner shell
if ! "$here/run-under-weston.sh" bash -c 'client "$1"' client "$tmp/wayland.log"; then
    fail "run-under-weston.sh failed"
    finish
fi

log=$tmp/wayland.log
if [[ $(cat "$log.status" 2>/dev/null) == running ]]; then
    pass "still running on Wayland after its first frame"
else
    fail "on Wayland the program $(cat "$log.status" 2>/dev/null): $(grep -v '^\[' "$log" | head -5)"
fi
if grep -q 'wl_registry[@#][0-9]*\.global([0-9]*, "xdg_wm_base"' "$log"; then
    pass "talked to the compositor"
else
    fail "no Wayland protocol traffic: not a native Wayland client"
fi
if grep -q 'xdg_toplevel[@#][0-9]*\.set_title("Form1")' "$log"; then
    pass "toplevel titled Form1"
else
    fail "no toplevel titled Form1"
fi
app_id=$(sed -n 's/.*xdg_toplevel[@#][0-9]*\.set_app_id("\([^"]*\)").*/\1/p' "$log" | tail -1)
if [[ $app_id == "$id" ]]; then
    pass "app_id is $id"
else
    fail "app_id is '$app_id', not the desktop entry's id $id"
fi
if grep -q 'xdg_surface[@#][0-9]*\.configure(' "$log" \
    && grep -q 'wl_surface[@#][0-9]*\.attach(wl_buffer[@#]' "$log" \
    && grep -q 'wl_surface[@#][0-9]*\.commit()' "$log"; then
    pass "configured, and a buffer attached and committed"
else
    fail "the window was never drawn (no configure, attach or commit)"
fi

finish
