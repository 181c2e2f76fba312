#!/usr/bin/env bash
# Runs a command as a client of a private Weston:
#   run-under-weston.sh COMMAND [ARG...]
# The command sees WAYLAND_DISPLAY, XDG_RUNTIME_DIR and QT_QPA_PLATFORM=wayland,
# and no DISPLAY, so nothing falls back to X. Settings:
#   WESTON_BACKEND  headless (default): no seat, so no keyboard focus and no
#                   window is ever activated; x11: Weston nested in a private
#                   Xvfb, which gives it a seat with keyboard and pointer.
#   WESTON_SIZE     output size, WxH (default 1024x768).
#   WESTON_DEBUG=1  enables the debug protocol, for weston-screenshooter.
#   WESTON_LOG      a file that keeps Weston's log.
# Exits with the command's status; 125 when Weston cannot be started.
set -uo pipefail

if (($# == 0)); then
    echo "usage: $0 COMMAND [ARG...]" >&2
    exit 125
fi
backend=${WESTON_BACKEND:-headless}
need=(weston)
[[ $backend == x11 ]] && need+=(Xvfb)
for tool in "${need[@]}"; do
    if ! command -v "$tool" >/dev/null; then
        echo "run-under-weston: $tool is not installed" >&2
        exit 125
    fi
done

runtime=$(mktemp -d "${TMPDIR:-/tmp}/weston-run.XXXXXX") || exit 125
chmod 700 "$runtime"
socket=wayland-axes
size=${WESTON_SIZE:-1024x768}
log=${WESTON_LOG:-$runtime/weston.log}
weston_pid='' xvfb_pid=''

stop() {
    local pid
    for pid in $weston_pid $xvfb_pid; do
        kill -0 "$pid" 2>/dev/null || continue
        kill -TERM "$pid" 2>/dev/null
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    weston_pid='' xvfb_pid=''
    rm -rf "$runtime"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

give_up() {
    echo "run-under-weston: $*; Weston's log:" >&2
    cat "$log" >&2 2>/dev/null
    exit 125
}

# No panel, so the whole output is free for windows, and no on-screen keyboard.
cat >"$runtime/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff808080
[input-method]
path=
INI
# Weston 12 renamed --use-pixman to --renderer=pixman; 14 keeps the old name
# only as a deprecated alias, and 10 (Debian 12) knows only that one.
renderer=--use-pixman
weston --help 2>&1 | grep -q -- '--renderer=' && renderer=--renderer=pixman
options=("$renderer" --config="$runtime/weston.ini" --socket="$socket"
         --width="${size%x*}" --height="${size#*x}" --log="$log")
[[ ${WESTON_DEBUG:-0} == 1 ]] && options+=(--debug)

case $backend in
headless)
    options+=(--backend=headless-backend.so)
    weston_display=
    ;;
x11)
    Xvfb -displayfd 3 -screen 0 "$((${size%x*} + 64))x$((${size#*x} + 64))x24" -nolisten tcp \
        3>"$runtime/display" </dev/null >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [[ -s $runtime/display ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    [[ -s $runtime/display ]] || give_up "Xvfb did not start"
    options+=(--backend=x11-backend.so)
    weston_display=:$(head -1 "$runtime/display")
    ;;
*)
    echo "run-under-weston: WESTON_BACKEND is headless or x11, not '$backend'" >&2
    exit 125
    ;;
esac

DISPLAY=$weston_display XDG_RUNTIME_DIR=$runtime weston "${options[@]}" </dev/null >/dev/null 2>&1 &
weston_pid=$!

# Ready once its socket is there; give up after 10 s or when Weston died.
for _ in $(seq 100); do
    [[ -S $runtime/$socket ]] && break
    kill -0 "$weston_pid" 2>/dev/null || give_up "weston exited at start"
    sleep 0.1
done
[[ -S $runtime/$socket ]] || give_up "weston made no socket in 10 s"

env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland "$@"
status=$?
if ! kill -0 "$weston_pid" 2>/dev/null; then
    echo "run-under-weston: weston died while the command ran; its log:" >&2
    cat "$log" >&2 2>/dev/null
    ((status == 0)) && status=125
fi
exit "$status"
