#!/usr/bin/env bash
# Sets up, builds and starts the program. Run with sudo, it installs what is
# missing as root, then builds and starts the program as the user who ran sudo,
# in a build directory of theirs. Where XDG_RUNTIME_DIR is not set (as for
# root), the program gets a private runtime directory for the run.
#   AXES_BUILD_DIR=DIR run.sh   builds in DIR instead of build-release/ (the
#                               release preset's)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
bash tools/setup.sh

# Under sudo the rest runs as the user, on the user's own display.
if [[ $(id -u) -eq 0 && -n ${SUDO_USER:-} && $SUDO_USER != root ]]; then
    if sudo -u "$SUDO_USER" test -r "$repo/tools/run.sh" -a -x "$repo"; then
        exec sudo -u "$SUDO_USER" --preserve-env=DISPLAY,XAUTHORITY,WAYLAND_DISPLAY,XDG_RUNTIME_DIR \
            bash "$repo/tools/run.sh"
    fi
    echo "run.sh: $SUDO_USER cannot read $repo, so the program is built and started as root" >&2
fi

# The release preset (the program alone) in its build directory: AXES_BUILD_DIR
# if set, else the preset's build-release in the working tree, else (not ours
# to write) one in our cache.
build=${AXES_BUILD_DIR:-$repo/build-release}
if [[ -z ${AXES_BUILD_DIR:-} && (! -w $repo || (-e $build && ! -w $build)) ]]; then
    build=${XDG_CACHE_HOME:-$HOME/.cache}/axes/build-release
fi
cmake --preset release -S "$repo" -B "$build" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target axes_program

# Qt wants a runtime directory owned by the user with mode 0700, and says so
# on stderr when there is none: the login's, else one for this run.
if [[ -z ${XDG_RUNTIME_DIR:-} || ! -d $XDG_RUNTIME_DIR || ! -O $XDG_RUNTIME_DIR ]]; then
    if [[ -d /run/user/$(id -u) && -O /run/user/$(id -u) ]]; then
        export XDG_RUNTIME_DIR=/run/user/$(id -u)
    else
        runtime=$(mktemp -d)
        trap 'rm -rf "$runtime"' EXIT
        export XDG_RUNTIME_DIR=$runtime
    fi
fi
"$build/ui/axes"
