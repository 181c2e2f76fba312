# Helpers shared by the packaging checks; sourced, not run.

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
pass() {
    echo "ok: $*"
}
need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
    done
}
finish() {
    if ((failures)); then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}

# The value of KEY in the [Desktop Entry] group of a desktop file.
desktop_value() {
    awk -F= -v key="$2" '
        /^\[/ { group = $0 }
        group == "[Desktop Entry]" && $1 == key { sub(/^[^=]*=/, ""); print; exit }
    ' "$1"
}

# A program built for another processor runs under AXES_EMULATOR (e.g.
# "qemu-aarch64 -L /"), one built for this one directly.
read -ra emulator <<<"${AXES_EMULATOR:-}"

# Fails unless the binary finds every shared library it needs. Under the
# emulator the program's own loader lists them, as ldd has it do here.
check_libraries() {
    local binary=$1 missing listing
    if ((${#emulator[@]})); then
        listing=$("${emulator[@]}" -E LD_TRACE_LOADED_OBJECTS=1 "$binary" 2>&1)
        [[ $listing == *"=> /"* ]] || listing="not a dynamic executable: $listing"
    else
        listing=$(ldd "$binary" 2>&1)
    fi
    missing=$(grep -E 'not found|not a dynamic' <<<"$listing")
    if [[ -n $missing ]]; then
        fail "$binary is missing libraries: $missing"
    else
        pass "$binary finds all its libraries"
    fi
}

# Starts a private Xvfb of the given size, which picks a free display itself,
# adds it to pids and sets display to ":N"; fails the check if it does not
# come up. Needs $tmp.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
    pids+=("$!")
    for _ in $(seq 100); do
        [[ -s $tmp/display ]] && break
        sleep 0.1
    done
    if [[ ! -s $tmp/display ]]; then
        fail "Xvfb did not start"
        finish
    fi
    display=:$(head -1 "$tmp/display")
}
