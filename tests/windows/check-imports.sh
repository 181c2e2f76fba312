#!/usr/bin/env bash
# Fails when the Windows program imports a DLL that Windows does not ship: a
# MinGW runtime (libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll) or
# anything else that would have to be carried along; or one of the
# accessibility DLLs, which the program loads only when a screen reader first
# asks (platform/win32/Accessibility.cpp): most starts meet none.
#   check-imports.sh OBJDUMP PROGRAM.exe
set -euo pipefail
objdump=$1 program=$2
# DLLs of every Windows 10 and 11 installation.
shipped='^(kernel32|user32|gdi32|msvcrt|advapi32|shell32|ole32|oleaut32|oleacc|comctl32|uxtheme|shcore)\.dll$'
on_request='^(oleacc|ole32|oleaut32)\.dll$'

mapfile -t imports < <("$objdump" -p "$program" | sed -n 's/^\s*DLL Name: //p')
((${#imports[@]})) || { echo "no import table read from $program" >&2; exit 1; }
status=0
for dll in "${imports[@]}"; do
    if [[ ${dll,,} =~ $on_request ]]; then
        echo "imports $dll, which the program is to load only when a screen reader asks" >&2
        status=1
    elif [[ ${dll,,} =~ $shipped ]]; then
        echo "imports $dll"
    else
        echo "imports $dll, which does not come with Windows" >&2
        status=1
    fi
done
exit "$status"
