#!/usr/bin/env bash
# Runs a command and fails if anything it started outlives it:
#   check-leftovers.sh COMMAND [ARG...]
# The command gets a mark in its environment, AXES_RUN_MARK, that every
# process below it inherits (Xvfb, openbox, dbus-daemon, the accessibility
# bus, a wineserver), and a temporary directory of its own as TMPDIR. Once it
# has ended, a process still carrying the mark, or naming that directory in
# its command line or working in it, is left over; so is a file left in the
# directory. Leftovers are listed on stderr, the processes killed and the
# directory removed; the status is the command's, or 1 if it succeeded but
# left something behind.
set -uo pipefail
(($#)) || { echo "usage: $0 COMMAND [ARG...]" >&2; exit 2; }

mark="$$-$(date +%s%N)"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/axes-run.XXXXXX") || exit 2
trap 'rm -rf "$tmp"' EXIT

# The processes of the command still running: pids, one a line. Bash alone
# reads /proc here, so nothing this script starts shows up.
leftover_processes() {
    local dir pid entry cwd
    for dir in /proc/[0-9]*; do
        pid=${dir#/proc/}
        [[ $pid == "$$" || $pid == "$BASHPID" ]] && continue
        while IFS= read -r -d '' entry; do
            if [[ $entry == "AXES_RUN_MARK=$mark" ]]; then
                echo "$pid"
                continue 2
            fi
        done 2>/dev/null <"$dir/environ"
        while IFS= read -r -d '' entry; do
            if [[ $entry == *"$tmp"* ]]; then
                echo "$pid"
                continue 2
            fi
        done 2>/dev/null <"$dir/cmdline"
        cwd=$(readlink "$dir/cwd" 2>/dev/null) || continue
        [[ $cwd == "$tmp" || $cwd == "$tmp"/* ]] && echo "$pid"
    done
    return 0
}

describe() {
    local pid=$1 args
    args=$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)
    echo "  $pid (parent $(awk '{ print $4 }' "/proc/$pid/stat" 2>/dev/null)): ${args:-?}"
}

status=0
AXES_RUN_MARK=$mark TMPDIR=$tmp "$@" || status=$?

# A process killed as the command ended may take a moment to go.
mapfile -t pids < <(leftover_processes)
for ((round = 0; ${#pids[@]} && round < 20; round++)); do
    sleep 0.1
    mapfile -t pids < <(leftover_processes)
done
left=0
if ((${#pids[@]})); then
    echo "check-leftovers: '$*' left ${#pids[@]} process(es) running:" >&2
    for pid in "${pids[@]}"; do
        describe "$pid" >&2
    done
    kill -KILL "${pids[@]}" 2>/dev/null
    left=1
fi
mapfile -t files < <(find "$tmp" -mindepth 1 2>/dev/null)
if ((${#files[@]})); then
    echo "check-leftovers: '$*' left ${#files[@]} file(s) in its TMPDIR:" >&2
    printf '  %s\n' "${files[@]:0:20}" >&2
    left=1
fi
if ((status == 0 && left)); then
    status=1
fi
exit "$status"
