# Runs the installed uninstaller silently and fails (the caller's fail) for
# whatever it leaves behind: the program's folder, its Start menu entry, its
# uninstall and vendor keys (64-bit view), or any registry line naming it.
# Sourced by the installer's tests, which set name, publisher, drive_c,
# folder, uninstall_key and vendor_key.
#   uninstall_and_check_nothing_left
uninstall_and_check_nothing_left() {
    local left key
    # The uninstaller copies itself away and returns at once; wineserver -w
    # waits for the copy.
    wine "C:\\Program Files\\$name\\Uninstall.exe" /S || fail "the uninstaller exited with $?"
    wineserver -w
    [[ -e $folder ]] && fail "left behind: $(find "$folder" | sed "s|$drive_c/||")"
    left=$(find "$drive_c" -ipath "*Start Menu*" -iname "*$name*" | sed "s|$drive_c/||")
    [[ -n $left ]] && fail "left in the Start menu: $left"
    for key in "$uninstall_key" "$vendor_key"; do
        wine reg query "$key" /reg:64 >/dev/null 2>&1 && fail "left in the registry: $key"
    done
    grep -i -F -e "\\\\$name]" -e "$publisher" "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" \
        && fail "left in the registry (above)"
    return 0
}
