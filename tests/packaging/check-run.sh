#!/usr/bin/env bash
# The README's run command, tools/run.sh, where XDG_RUNTIME_DIR is not set (as
# for root): it builds the program in BUILD_DIR and starts it on a private
# Xvfb; the window shows up, closing it ends everything with status 0, nothing
# at all is printed on stderr (no compiler warning, no Qt warning) and the
# runtime directory made for the run is gone afterwards.
#   check-run.sh BUILD_DIR X11_CLOSE_WINDOW
set -uo pipefail
build=$1 close_window=$2
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
source "$here/common.sh"
need Xvfb

tmp=$(mktemp -d)
mkdir "$tmp/tmp"
pids=()
cleanup() {
    ((${#pids[@]})) && kill -KILL "${pids[@]}" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

start_xvfb 1920x1080x24

# As a login without a desktop of its own (no runtime directory); run.sh's temporary files
# go to $tmp/tmp, to be looked at afterwards.
env -u XDG_RUNTIME_DIR -u WAYLAND_DISPLAY -u XAUTHORITY -u QT_QPA_PLATFORM -u SUDO_USER \
    DISPLAY="$display" TMPDIR="$tmp/tmp" AXES_BUILD_DIR="$build" \
    bash "$repo/tools/run.sh" >"$tmp/run.out" 2>"$tmp/run.err" &
run=$!
pids+=("$run")
# The build comes first, so the window may take minutes.
shown=0
while kill -0 "$run" 2>/dev/null; do
    if DISPLAY=$display "$close_window" Form1 2000 >/dev/null 2>&1; then
        shown=1
        break
    fi
    sleep 0.1
done
if ((shown)); then
    pass "run.sh built and started the program, and its window Form1 showed"
else
    fail "run.sh ended without a window Form1: $(tail -5 "$tmp/run.out") $(cat "$tmp/run.err")"
fi
for _ in $(seq 100); do
    kill -0 "$run" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$run" 2>/dev/null; then
    fail "run.sh still running 10 s after the window was asked to close"
else
    wait "$run"
    status=$?
    if ((status == 0)); then
        pass "closing the window ended run.sh with status 0"
    else
        fail "run.sh ended with status $status"
    fi
fi
if [[ -s $tmp/run.err ]]; then
    fail "run.sh printed on stderr: $(head -20 "$tmp/run.err")"
else
    pass "nothing on stderr"
fi
if [[ -z $(ls -A "$tmp/tmp") ]]; then
    pass "no runtime directory left"
else
    fail "left in TMPDIR: $(ls -A "$tmp/tmp")"
fi
finish
