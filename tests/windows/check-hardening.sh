#!/usr/bin/env bash
# Fails unless the Windows program keeps its hardening: the PE header's
# DllCharacteristics ask for ASLR anywhere in the 64-bit space
# (HIGH_ENTROPY_VA 0x20, DYNAMIC_BASE 0x40) and for NX (NX_COMPAT 0x100), and
# the stack protector's and fortified functions' checks (libssp, linked in)
# are in the program. Reads the unstripped build's symbols.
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

symbols=$("$objdump" -t "$program")
for check in __stack_chk_fail:"the stack protector" __chk_fail:"_FORTIFY_SOURCE's checked functions"; do
    if grep -qE " ${check%%:*}$" <<<"$symbols"; then
        echo "links ${check%%:*}: ${check#*:}"
    else
        echo "FAIL: no ${check%%:*} in $program: built without ${check#*:}" >&2
        status=1
    fi
done
exit "$status"
