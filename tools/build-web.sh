#!/usr/bin/env bash
# Sets up and builds the program as a web page with Debian's Emscripten
# (Debian 12 or 13, as root or with sudo for the packages): build-web/ui/ then
# holds axes.html (the page, the program and its WebAssembly inside) and axes.svg;
# harness/python/node_modules what the page's tests drive Firefox with.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh tools/packages-web.txt
cmake --preset web >/dev/null
cmake --build --preset web --parallel 2
# What the page's tests drive Firefox with, pinned by harness/python/package-lock.json.
command -v npm >/dev/null || bash tools/setup.sh tools/packages-npm.txt
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix harness/python --no-audit --no-fund --loglevel=error
echo "built $(pwd)/build-web/ui/axes.html"
