#!/usr/bin/env bash
# tools/apt-mirror.sh on sample apt sources in both forms: the Debian archive
# and security mirrors are found past disabled, source-only, commented-out,
# other-suite and third-party entries, in apt's order of files.
set -uo pipefail
script=$(dirname "$0")/../tools/apt-mirror.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME KIND WANTED: WANTED is the printed mirror, or "fails".
expect() {
    local name=$1 kind=$2 wanted=$3 got status
    got=$(bash "$script" "$kind" "$work/$name" bookworm 2>"$work/stderr")
    status=$?
    if [[ $wanted == fails ]]; then
        if ((status == 0)) || [[ -n $got || $(wc -l <"$work/stderr") -ne 1 ]]; then
            echo "FAIL $name $kind: wanted one line on stderr and a failure, got status $status," \
                "'$got', stderr: $(cat "$work/stderr")"
            failures=$((failures + 1))
        fi
    elif ((status != 0)) || [[ $got != "$wanted" ]]; then
        echo "FAIL $name $kind: wanted '$wanted', got '$got' (status $status): $(cat "$work/stderr")"
        failures=$((failures + 1))
    fi
}

# deb822, as Debian 12 and 13 install it, with a key block whose lines look
# like fields and stanzas that must be passed over.
mkdir -p "$work/deb822/sources.list.d"
cat >"$work/deb822/sources.list.d/debian.sources" <<'EOF'
# Passed over: disabled.
Types: deb
URIs: http://disabled.example/debian
Suites: bookworm
Components: main
Enabled: no

Types: deb
URIs: http://security.example/debian-security/
Suites: bookworm-security
Components: main

Types: deb-src
URIs: http://sources-only.example/debian
Suites: bookworm
Components: main

Types: deb deb-src
URIs: http://archive.example:3142/debian/ http://second.example/debian
Suites: bookworm-updates bookworm
Components: contrib main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 URIs: http://in-key.example/debian
 .
 -----END PGP PUBLIC KEY BLOCK-----
EOF
# Third-party, without main, read later.
cat >"$work/deb822/sources.list.d/tool.sources" <<'EOF'
Types: deb
URIs: https://tool.example/debian
Suites: bookworm
Components: stable
EOF
expect deb822 archive http://archive.example:3142/debian
expect deb822 security http://security.example/debian-security

# One-line form in sources.list, which apt reads before sources.list.d.
mkdir -p "$work/one-line/sources.list.d"
cat >"$work/one-line/sources.list" <<'EOF'
# deb http://commented.example/debian bookworm main
deb https://tool.example/linux/debian bookworm stable
deb-src http://sources-only.example/debian bookworm main
deb http://other-suite.example/debian bullseye main
deb [ arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg ] http://archive.example/debian bookworm main contrib # local
deb http://archive.example/debian-security bookworm/updates main
EOF
cat >"$work/one-line/sources.list.d/after.sources" <<'EOF'
Types: deb
URIs: http://after.example/debian
Suites: bookworm
Components: main
EOF
expect one-line archive http://archive.example/debian
expect one-line security http://archive.example/debian-security

# Parts in name order, .list and .sources mixed; other names are not read.
mkdir -p "$work/parts/sources.list.d"
printf 'deb http://ignored.example/debian bookworm main\n' \
    >"$work/parts/sources.list.d/a.list.disabled"
printf 'Types: deb\nURIs: file:///srv/mirror/debian\nSuites: bookworm\nComponents: main\n' \
    >"$work/parts/sources.list.d/b.sources"
printf 'deb http://later.example/debian bookworm main\n' >"$work/parts/sources.list.d/c.list"
expect parts archive file:///srv/mirror/debian
expect parts security fails

# Nothing usable: one clear line and a failure.
mkdir -p "$work/none/sources.list.d"
printf 'deb cdrom:[Debian 12]/ bookworm main\n' >"$work/none/sources.list"
expect none archive fails
expect missing archive fails

((failures == 0)) && echo "apt-mirror.sh: all cases pass"
((failures == 0))
