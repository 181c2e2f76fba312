#!/usr/bin/env bash
# Prints the Debian mirror this machine's apt uses, as its sources name it, so
# that a machine behind a local mirror or proxy is used as it is.
#   apt-mirror.sh archive|security [APT_DIR [CODENAME]]
# APT_DIR: default /etc/apt (sources.list, sources.list.d/*.list and *.sources,
# read in apt's order). CODENAME: default this machine's (/etc/os-release).
# archive: the URI of the first enabled `deb` entry for the release itself
# (suite CODENAME) with component main; security: of the one for
# CODENAME-security (or CODENAME/updates). Other suites and third-party entries
# without main are passed over. Fails with one line when there is none.
set -euo pipefail
kind=${1:-}
apt_dir=${2:-/etc/apt}
codename=${3:-}
if [[ $kind != archive && $kind != security ]]; then
    echo "usage: $0 archive|security [APT_DIR [CODENAME]]" >&2
    exit 2
fi
if [[ -z $codename ]]; then
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
fi
suites=$codename
[[ $kind == security ]] && suites="$codename-security $codename/updates"

files=()
[[ -f $apt_dir/sources.list ]] && files+=("$apt_dir/sources.list")
for file in "$apt_dir"/sources.list.d/*; do
    [[ $file == *.list || $file == *.sources ]] && files+=("$file")
done

mirror=
for file in "${files[@]}"; do
    mirror=$(awk -v deb822="$([[ $file == *.sources ]] && echo 1)" -v suites="$suites" '
        function wanted(types, uri, suite, components,    i, n, t, s, c, ok) {
            if (uri !~ /^(https?|ftp|file):\/\//)
                return 0
            n = split(types, t, " ")
            ok = 0
            for (i = 1; i <= n; ++i)
                ok = ok || t[i] == "deb"
            if (!ok || !index(" " suites " ", " " suite " "))
                return 0
            n = split(components, c, " ")
            for (i = 1; i <= n; ++i)
                if (c[i] == "main")
                    return 1
            return 0
        }
        # deb822: stanzas of "Field: value", continued on lines that start
        # with white space, separated by blank lines.
        function stanza(    i, n, s, u) {
            if (!found && tolower(field["enabled"]) !~ /^ *no *$/ && split(field["uris"], u, " ") >= 1) {
                n = split(field["suites"], s, " ")
                for (i = 1; i <= n; ++i)
                    if (wanted(field["types"], u[1], s[i], field["components"])) {
                        print u[1]
                        found = 1
                        exit
                    }
            }
            delete field
        }
        deb822 && /^#/ { next }
        deb822 && /^[ \t]*$/ { stanza(); name = ""; next }
        deb822 && /^[ \t]/ { if (name != "") field[name] = field[name] " " $0; next }
        deb822 {
            name = tolower(substr($0, 1, index($0, ":") - 1))
            field[name] = substr($0, index($0, ":") + 1)
            next
        }
        # One-line form: deb [options] uri suite component...
        {
            sub(/#.*/, "")
            gsub(/\[[^]]*\]/, "")
            components = ""
            for (i = 4; i <= NF; ++i)
                components = components " " $i
            if (wanted($1, $2, $3, components)) {
                print $2
                exit
            }
        }
        END { if (deb822) stanza() }
    ' "$file")
    [[ -n $mirror ]] && break
done
if [[ -z $mirror ]]; then
    echo "apt-mirror.sh: no enabled 'deb' entry for $suites with main in $apt_dir's sources" >&2
    exit 1
fi
echo "${mirror%/}"
