#!/usr/bin/env bash
# Holds the layer's two boundaries, which no compiler holds: the cross
# compilers find windows.h and emscripten.h on their default include paths,
# and a header in the source tree is found by a relative include. Fails,
# naming the file and line of each offending #include, where
#   - a toolkit's header is included outside its backend: Qt's and the X
#     window system's outside platform/qt/, the Windows SDK's outside
#     platform/win32/, Emscripten's outside platform/web/;
#   - a backend's own header (platform/<backend>/*.h) is included outside it;
#   - the program (ui/, axes/, geometry/) includes a header only the
#     backends use (platform/backend/*.h).
# tests/, bench/ and the harness under both reach into any layer and may
# include anything. Reads the sources lint.sh reads, given as arguments
# (paths from the top of the tree).
#   check-boundary.sh FILE...
set -euo pipefail
cd "$(dirname "$0")/.."
(($#)) || { echo "check-boundary.sh: no sources given" >&2; exit 2; }

# Each toolkit's headers, as extended regular expressions on the included
# name (matched without regard to case: Windows' file systems ignore it).
qt='^(Q[A-Za-z0-9_]*|Qt[A-Za-z0-9_]*/.*|qpa/.*|private/q.*|X11/.*|xcb/.*|xkbcommon/.*|wayland-.*)$'
winsdk='^(windows|winbase|windef|winnt|winuser|wingdi|winerror|winreg|winver|winsock2?|ws2tcpip|wininet|winhttp|winternl|wincrypt|wincodec|winioctl|winspool|windowsx|ole2|oleacc|oleauto|olectl|objbase|objidl|oaidl|ocidl|unknwn|combaseapi|commctrl|commdlg|shellapi|shlobj|shlwapi|shellscalingapi|shtypes|dwmapi|uxtheme|mmsystem|tchar|imm|richedit|prsht|psapi|tlhelp32|dbghelp|userenv|wtsapi32|uiautomation[a-z]*|d2d1[a-z0-9_]*|dwrite[a-z0-9_]*|d3d[a-z0-9_]*|dxgi[a-z0-9_]*|(processthreads|processenv|libloader|synch|errhandling|file|handle|memory|heap|sysinfo|debug|io|job|namedpipe|realtime|securitybase|threadpool|wow64)api[a-z0-9]*|winapifamily|stringapiset)\.h$'
emscripten='^(emscripten\.h|emscripten/.*|html5\.h|webgl/.*)$'
declare -A toolkit=([qt]="$qt" [win32]="$winsdk" [web]="$emscripten")
declare -A kit_name=([qt]="Qt's or the X window system's" [win32]="the Windows SDK's"
                     [web]="Emscripten's")

# The headers only a backend uses: each backend's own, and the shared ones
# beside them in platform/backend/.
declare -A owner
for backend in qt win32 web; do
    for header in platform/"$backend"/*.h; do
        [[ -e $header ]] && owner[${header##*/}]+=" $backend"
    done
done
backend_only=()
for header in platform/backend/*.h; do
    backend_only+=("${header##*/}")
done

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"]'
status=0
fail() {
    echo "$1: includes $2, $3" >&2
    status=1
}
for file in "$@"; do
    case $file in
    tests/* | bench/* | harness/*) continue ;;
    esac
    # The folder of the backend the file belongs to, if any.
    here=
    [[ $file =~ ^platform/(qt|win32|web)/ ]] && here=${BASH_REMATCH[1]}
    while IFS=: read -r line text; do
        [[ $text =~ $include ]] || continue
        delimiter=${BASH_REMATCH[1]}
        name=${BASH_REMATCH[2]}
        shown="$delimiter$name$([[ $delimiter == '<' ]] && echo '>' || echo '"')"
        lower=${name,,}
        for backend in qt win32 web; do
            [[ $backend == "$here" ]] && continue
            if [[ $name =~ ${toolkit[$backend]} || $lower =~ ${toolkit[$backend]} ]]; then
                fail "$file:$line" "$shown" "${kit_name[$backend]}, which only platform/$backend/ may include"
            fi
        done
        base=${name##*/}
        owners=${owner[$base]:-}
        if [[ -n $owners ]] && ! [[ -n $here && " $owners " == *" $here "* ]]; then
            folders=$(printf 'platform/%s/ ' $owners)
            fail "$file:$line" "$shown" "a backend's own header (${folders% }), which only its backend may include"
        fi
        if [[ $file =~ ^(ui|axes|geometry)/ ]] && [[ " ${backend_only[*]} " == *" $base "* ]]; then
            fail "$file:$line" "$shown" "which only the backends use (platform/backend/); the program has the seam's headers in platform/"
        fi
    done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done
if ((status)); then
    echo "check-boundary.sh: the layer's boundaries are crossed (see docs/architecture.md, Invariants)" >&2
fi
exit "$status"
