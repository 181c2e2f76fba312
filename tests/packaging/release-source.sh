# The release folder as an apt source, for the apt tests; sourced, not run
# (after common.sh, with $tmp set). Root only: it writes apt's configuration.

sources=/etc/apt/sources.list.d/axes.sources
keyring=/usr/share/keyrings/axes-archive-keyring.gpg
www=$tmp/www
server=''

# Publishes the release folder DIR: the served folder's contents are replaced
# by it (the server stays in the folder it was started in).
publish() {
    mkdir -p "$www"
    find "$www" -mindepth 1 -delete
    cp -r "$1/." "$www/"
    chmod -R a+rX "$www"
}

# Serves the published folder on 127.0.0.1 with busybox httpd, at $url; a
# free port, since httpd ends at once on one that is taken. The server is
# known for ours by a file only this run has, as another run's may hold the
# port and serve a release too.
serve() {
    local port token
    token=.served-$(basename "$tmp")-$$
    : >"$www/$token"
    for port in $(seq 8641 8690); do
        busybox httpd -f -p "127.0.0.1:$port" -h "$www" 2>"$tmp/httpd.log" &
        server=$!
        for _ in $(seq 100); do
            busybox wget -q -O /dev/null "http://127.0.0.1:$port/$token" 2>/dev/null && break 2
            kill -0 "$server" 2>/dev/null || break
            sleep 0.1
        done
        kill "$server" 2>/dev/null
        wait "$server" 2>/dev/null
        server=''
    done
    rm -f "$www/$token"
    [[ -n $server ]] || { fail "busybox httpd did not serve on any port of 127.0.0.1:8641-8690: $(cat "$tmp/httpd.log")"; finish; }
    url=http://127.0.0.1:$port/
    pass "the release folder served at $url"
}

# The README's steps: the keyring, and the .sources file with the address
# and this system's suite.
add_source() {
    install -m 644 "$www/axes-archive-keyring.gpg" "$keyring"
    sed -e "s|^URIs: .*|URIs: $url|" -e "s|^Suites: .*|Suites: $(. /etc/os-release && echo "$VERSION_CODENAME")|" \
        "$www/axes.sources" >"$sources"
}

# apt update of the release's source alone, so that what it refuses can only
# be ours; its output in $tmp/update.log.
apt_update() {
    apt-get update -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=/etc/apt/sources.list.d \
        -o APT::Get::List-Cleanup=false >"$tmp/update.log" 2>&1
}

# Stops the server and takes the source away again.
remove_source() {
    [[ -n $server ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    server=''
    rm -f "$sources" "$keyring" /var/lib/apt/lists/127.0.0.1:*
}
