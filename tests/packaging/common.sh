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

# Fails unless the ELF program is built as Debian hardens its packages:
# position-independent, relocations resolved at start and then read-only
# (BIND_NOW, GNU_RELRO), the stack protector's and fortified functions' checks
# linked in. readelf reads any architecture's binaries.
check_hardening() {
    local binary=$1 header dynamic segments symbols
    header=$(readelf -h "$binary") dynamic=$(readelf -d "$binary")
    segments=$(readelf -l -W "$binary") symbols=$(readelf --dyn-syms -W "$binary")
    if grep -q 'Type: *DYN' <<<"$header" && grep -qE '\(FLAGS_1\).* PIE\b' <<<"$dynamic"; then
        pass "$binary is position-independent"
    else
        fail "$binary is not a PIE: $(grep Type: <<<"$header"); $(grep FLAGS_1 <<<"$dynamic")"
    fi
    if grep -q GNU_RELRO <<<"$segments" \
        && grep -qE '\(BIND_NOW\)|\(FLAGS\).*BIND_NOW|\(FLAGS_1\).* NOW\b' <<<"$dynamic"; then
        pass "$binary has full RELRO (GNU_RELRO, BIND_NOW)"
    else
        fail "$binary lacks full RELRO: $(grep -c GNU_RELRO <<<"$segments") GNU_RELRO, flags: $(grep FLAGS <<<"$dynamic")"
    fi
    if grep -qw '__stack_chk_fail' <<<"$symbols"; then
        pass "$binary calls __stack_chk_fail: stack protector"
    else
        fail "$binary has no stack protector (no __stack_chk_fail)"
    fi
    # The program copies and formats strings; fortified, these calls go to
    # glibc's checking variants.
    if grep -qE ' __[a-z_]+_chk(@|$)' <<<"$symbols"; then
        pass "$binary calls fortified functions: $(grep -oE ' __[a-z_]+_chk(@|$)' <<<"$symbols" | tr -d ' @' | sort -u | tr '\n' ' ')"
    else
        fail "$binary calls no fortified (__*_chk) function: built without _FORTIFY_SOURCE"
    fi
}

# Fails on any web or mail address in the given text files that a release
# did not set (AXES_RELEASE_ADDRESSES, separated by spaces): the packages must
# not send users to a made-up place. Addresses under .invalid reach no one,
# and the Debian copyright format names its own definition.
check_addresses() {
    local file found address allowed release
    for file in "$@"; do
        found=$(grep -ohE 'https?://[^ "<>)]+|[[:alnum:]._%+-]+@[[:alnum:].-]+\.[[:alpha:]]+' "$file" | sort -u)
        for address in $found; do
            allowed=no
            for release in ${AXES_RELEASE_ADDRESSES:-} https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/; do
                [[ $address == "$release" ]] && allowed=yes
            done
            [[ $address == *@*.invalid ]] && allowed=yes
            if [[ $allowed == yes ]]; then
                pass "${file##*/} names $address"
            else
                fail "${file##*/} names $address, which no release set"
            fi
        done
    done
}
