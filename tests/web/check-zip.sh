#!/usr/bin/env bash
# Checks the web zip as a user meets it: one folder named like the zip holding
# the page (the program inside), its icon, its manifest, icons and service
# worker, LICENSE and README.txt, and nothing else;
# unpacked, the page opened from disk draws and ends as the built one does.
#   check-zip.sh ZIP LICENSE PYTHON
set -euo pipefail
zip=$1 license=$2 python=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/axes-web-zip-XXXXXX")
trap 'rm -rf "$work"' EXIT

top=$(basename "$zip" .zip)
diff <(printf "$top/%s\n" LICENSE README.txt axes-192.png axes-512.png axes-worker.js axes.html \
          axes.svg axes.webmanifest) \
    <(unzip -Z1 "$zip" | LC_ALL=C sort) || {
    echo "FAIL: the zip should hold exactly the lines on the left" >&2
    exit 1
}
unzip -q "$zip" -d "$work"
cmp "$work/$top/LICENSE" "$license"
cd "$(dirname "$0")"
AXES_WEB_UI=$work/$top PYTHONDONTWRITEBYTECODE=1 \
    "$python" -m unittest -v test_loading.Running.test_over_http_and_from_disk_it_draws_and_ends_quietly
