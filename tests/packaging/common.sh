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

# Fails unless the binary finds every shared library it needs.
check_libraries() {
    local binary=$1 missing
    missing=$(ldd "$binary" 2>&1 | grep -E 'not found|not a dynamic')
    if [[ -n $missing ]]; then
        fail "$binary is missing libraries: $missing"
    else
        pass "$binary finds all its libraries"
    fi
}
