#!/usr/bin/env bash
# Fails unless the Windows program keeps its hardening: the PE header's
# DllCharacteristics ask for ASLR anywhere in the 64-bit space
# (HIGH_ENTROPY_VA 0x20, DYNAMIC_BASE 0x40) and for NX (NX_COMPAT 0x100), and
# the stack protector's and fortified functions' checks (libssp, linked in)
# are in the program; and it imports the DLLs it imports today, no other.
# libssp seeds the stack guard through advapi32, which comes with Windows.
# Reads the unstripped build's symbols.
#   check-hardening.sh OBJDUMP PROGRAM.exe
set -euo pipefail
objdump=$1 program=$2
status=0

headers=$("$objdump" -p "$program")
characteristics=$(sed -n 's/^DllCharacteristics\s\+\([0-9a-fA-F]\+\)$/\1/p' <<<"$headers")
[[ -n $characteristics ]] || { echo "no DllCharacteristics read from $program" >&2; exit 1; }
echo "DllCharacteristics 0x$characteristics"
for flag in 0x20:HIGH_ENTROPY_VA 0x40:DYNAMIC_BASE 0x100:NX_COMPAT; do
    if ((0x$characteristics & ${flag%%:*})); then
        echo "sets ${flag#*:}"
    else
        echo "FAIL: does not set ${flag#*:} (${flag%%:*})" >&2
        status=1
    fi
done

# A new DLL, even one that comes with Windows, is a new dependency to weigh
# (load time, what it pulls in): this list changes only on purpose.
expected='advapi32.dll gdi32.dll kernel32.dll msvcrt.dll user32.dll'
imports=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr '[:upper:]' '[:lower:]' | sort | paste -sd ' ')
if [[ $imports == "$expected" ]]; then
    echo "imports $imports"
else
    echo "FAIL: imports $imports; expected $expected" >&2
    status=1
fi

symbols=$("$objdump" -t "$program")
if grep -qE ' __stack_chk_fail$' <<<"$symbols"; then
    echo "links __stack_chk_fail: the stack protector"
else
    echo "FAIL: no __stack_chk_fail in $program: built without the stack protector" >&2
    status=1
fi
# The program copies memory into buffers of known size; fortified, these go
# to libssp's checking variants (__memcpy_chk and the like).
fortified=$(grep -oE ' __[a-z]+_chk$' <<<"$symbols" | tr -d ' ' | sort -u | paste -sd ' ')
if [[ -n $fortified ]]; then
    echo "links $fortified: _FORTIFY_SOURCE"
else
    echo "FAIL: no fortified (__*_chk) function in $program: built without _FORTIFY_SOURCE" >&2
    status=1
fi
exit "$status"
