#!/usr/bin/env bash
# Fails unless the Windows program keeps its hardening: the PE header's
# DllCharacteristics ask for ASLR anywhere in the 64-bit space
# (HIGH_ENTROPY_VA 0x20, DYNAMIC_BASE 0x40) and for NX (NX_COMPAT 0x100); its
# functions check the stack protector's guard and each of its objects was
# compiled with _FORTIFY_SOURCE at work (libssp's checks linked in); it
# imports the DLLs it imports today, no other, and no CryptoAPI function: the
# guard is seeded from rand_s
# (platform/win32/StackGuard.cpp), not by libssp's CryptAcquireContextA and
# CryptGenRandom, which load a cryptographic provider before main.
# Reads the unstripped build's symbols and code, and the commands that
# compiled the program's objects (fortified-objects.py).
#   check-hardening.sh OBJDUMP PROGRAM.exe COMPILE_COMMANDS.json OBJECT_LIST
set -euo pipefail
objdump=$1 program=$2 compile_commands=$3 object_list=$4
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
expected='gdi32.dll kernel32.dll msvcrt.dll user32.dll'
imports=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr '[:upper:]' '[:lower:]' | sort | paste -sd ' ')
if [[ $imports == "$expected" ]]; then
    echo "imports $imports"
else
    echo "FAIL: imports $imports; expected $expected" >&2
    status=1
fi

crypto=$({ grep -oE '\bCrypt[A-Za-z]+\b' <<<"$headers" || true; } | sort -u | paste -sd ' ')
if [[ -z $crypto ]]; then
    echo "imports no CryptoAPI function"
else
    echo "FAIL: imports $crypto: the stack guard is seeded through a cryptographic provider" >&2
    status=1
fi

# StackGuard.cpp's __stack_chk_fail is linked in whether or not anything is
# protected; the calls to it are what the stack protector adds.
checks=$("$objdump" -d --no-show-raw-insn "$program" | grep -cE 'call +[0-9a-f]+ <__stack_chk_fail>' || true)
if ((checks > 0)); then
    echo "calls __stack_chk_fail from $checks places: the stack protector"
else
    echo "FAIL: nothing in $program calls __stack_chk_fail: built without the stack protector" >&2
    status=1
fi

# Fortified, a copy into a buffer of known size goes to libssp's checking
# variant (__memcpy_chk and the like) unless the compiler proves it fits: which
# copies keep their check changes with the compiler, so what must hold is that
# every object was compiled with _FORTIFY_SOURCE at work.
symbols=$("$objdump" -t "$program")
fortified=$({ grep -oE ' __[a-z]+_chk$' <<<"$symbols" || true; } | tr -d ' ' | sort -u | paste -sd ' ')
echo "links ${fortified:-no fortified (__*_chk) function: no copy of the program kept its run-time check}"
python3 "$(dirname "$0")/fortified-objects.py" "$objdump" "$compile_commands" "$object_list" || status=1
exit "$status"
