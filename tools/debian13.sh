#!/usr/bin/env bash
# Runs a command in a fresh Debian 13 ("trixie") system, by default the test
# command: a minimal system made with debootstrap from the Debian mirror of
# this machine's apt sources (tools/apt-mirror.sh), through its apt proxy if it
# has one, a copy of this working tree's files (tracked and new, not ignored
# ones such as build directories) in /root/axes, and a chroot into it. Needs
# root.
#   debian13.sh [COMMAND...]          default: the test command, then
#                                     tests/packaging/apt-install.sh
#   DEBIAN13_ROOT=DIR debian13.sh ... keeps the system in DIR and reuses it
#                                     (and its build directories) next time
#   DEBIAN13_OUTPUT=DIR debian13.sh ... DIR of this machine appears in the
#                                     system as /root/output, for what the
#                                     command takes in or gives back
#   AXES_DEBIAN_SUITE=bookworm ...   a Debian 12 system instead (tools/debian12.sh)
# Without DEBIAN13_ROOT the system is made in a temporary directory and removed
# afterwards. /proc, /sys, /dev, /dev/pts and /dev/shm are mounted for the run
# and unmounted on every way out; nothing is removed while anything is still
# mounted below the system, and then only on its own file system.
set -euo pipefail
# The braces make bash read the whole script before it runs, so that editing
# this file while it runs cannot change what the running copy does.
{
cd "$(dirname "$0")/.."
repo=$PWD
suite=${AXES_DEBIAN_SUITE:-trixie}

if [[ $(id -u) -ne 0 ]]; then
    echo "debian13.sh: needs root (debootstrap, mount, chroot)" >&2
    exit 2
fi
mirror=$(bash tools/apt-mirror.sh archive) || exit 1
security=$(bash tools/apt-mirror.sh security 2>/dev/null) || {
    echo "debian13.sh: no security mirror in the apt sources; Debian 13 runs without its updates" >&2
    security=
}
# apt's proxy, for debootstrap's downloads and the system's apt.
proxy=$(apt-config dump --format '%v%n' Acquire::http::Proxy 2>/dev/null | head -1)
[[ -n $proxy && -z ${http_proxy:-} ]] && export http_proxy=$proxy
(($#)) || set -- bash -c 'bash tools/test.sh && bash tests/packaging/apt-install.sh build'

if [[ -n ${DEBIAN13_ROOT:-} ]]; then
    mkdir -p "$DEBIAN13_ROOT"
    root=$(cd "$DEBIAN13_ROOT" && pwd)
    keep=1
else
    root=$(mktemp -d /var/tmp/axes-debian13.XXXXXX)
    keep=0
fi
# mktemp makes the folder 0700; as the system's / it must let every user in
# (apt's _apt, the rebuild's nobody).
chmod 755 "$root"

# Mount points below the system, deepest first.
mounts_below() {
    awk -v root="$root" '$5 == root || index($5, root "/") == 1 { print $5 }' /proc/self/mountinfo \
        | sort -r
}

# Processes whose root directory is the system: what the command left running.
processes_inside() {
    local entry
    for entry in /proc/[0-9]*; do
        [[ $(readlink "$entry/root" 2>/dev/null) == "$root" ]] && echo "${entry#/proc/}"
    done
    return 0
}

cleanup() {
    local status=$? pid mount
    trap - EXIT INT TERM
    [[ -n ${command_pid:-} ]] && kill -TERM "$command_pid" 2>/dev/null
    for pid in $(processes_inside); do
        kill -TERM "$pid" 2>/dev/null
    done
    sleep 1
    for pid in $(processes_inside); do
        kill -KILL "$pid" 2>/dev/null
    done
    [[ -n ${command_pid:-} ]] && wait "$command_pid" 2>/dev/null
    for mount in $(mounts_below); do
        umount "$mount" 2>/dev/null || umount --lazy "$mount" \
            || echo "debian13.sh: cannot unmount $mount" >&2
    done
    if [[ -n $(mounts_below) ]]; then
        echo "debian13.sh: still mounted below $root, so it stays:" >&2
        mounts_below >&2
        ((status)) || status=1
    elif ((!keep)); then
        rm -rf --one-file-system "$root"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

started=$SECONDS
if [[ -x $root/usr/bin/apt-get ]]; then
    kept=$(. "$root/etc/os-release" && echo "$VERSION_CODENAME")
    [[ $kept == "$suite" ]] || { echo "debian13.sh: $root holds $kept, not $suite" >&2; exit 1; }
else
    bash tools/setup.sh tools/packages-debian13.txt
    echo "debian13.sh: making a Debian $suite system in $root"
    # git: the lint check lists the sources with git ls-files.
    debootstrap --variant=minbase --include=git "$suite" "$root" "$mirror" >"$root.debootstrap.log" 2>&1 || {
        tail -20 "$root.debootstrap.log" >&2
        exit 1
    }
    rm -f "$root.debootstrap.log"
fi
{
    echo "deb $mirror $suite main"
    echo "deb $mirror $suite-updates main"
    [[ -z $security ]] || echo "deb $security $suite-security main"
} >"$root/etc/apt/sources.list"
rm -f "$root/etc/apt/apt.conf.d/01proxy"
[[ -z $proxy ]] || echo "Acquire::http::Proxy \"$proxy\";" >"$root/etc/apt/apt.conf.d/01proxy"
# Packages installed into the chroot must not start services there.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
cp /etc/resolv.conf "$root/etc/resolv.conf"

# The project: this working tree's files, build directories of an earlier run
# in a kept system stay.
tree=$root/root/axes
if [[ -d $tree ]]; then
    find "$tree" -mindepth 1 -maxdepth 1 ! -name 'build*' -exec rm -rf --one-file-system {} +
fi
mkdir -p "$tree"
git ls-files -z --cached --others --exclude-standard \
    | tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null \
    | tar -C "$tree" -xf -

# A kept system may still hold the mounts of a run that was killed outright.
for mount in $(mounts_below); do
    umount "$mount" 2>/dev/null || umount --lazy "$mount"
done
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
if [[ -n ${DEBIAN13_OUTPUT:-} ]]; then
    mkdir -p "$DEBIAN13_OUTPUT" "$root/root/output"
    mount --bind "$DEBIAN13_OUTPUT" "$root/root/output"
fi

# Where this machine reaches TLS hosts through a proxy of its own, the
# certificates it trusts beyond Debian's (NODE_EXTRA_CA_CERTS) go in too, for
# npm (the web page's tests).
passed=()
if [[ -n ${NODE_EXTRA_CA_CERTS:-} && -r $NODE_EXTRA_CA_CERTS ]]; then
    mkdir -p "$root/etc/ssl/certs"
    cp "$NODE_EXTRA_CA_CERTS" "$root/etc/ssl/certs/axes-machine-extra.pem"
    passed+=(NODE_EXTRA_CA_CERTS=/etc/ssl/certs/axes-machine-extra.pem)
fi

echo "debian13.sh: running '$*' in Debian $(cat "$root/etc/debian_version")"
# shellcheck disable=SC2016  # expanded by the inner shell
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM="${TERM:-dumb}" "${passed[@]}" \
    bash -c 'cd /root/axes && git init -q && git add -A && exec "$@"' bash "$@" &
command_pid=$!
status=0
wait "$command_pid" || status=$?
command_pid=
echo "debian13.sh: '$*' ended with status $status after $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s"
exit "$status"
}
