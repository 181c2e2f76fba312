#!/usr/bin/env bash
# Sets up and cross-builds the Windows program, build-windows/ui/axes.exe, with
# MinGW-w64 (Debian 12 or 13, as root or with sudo for the packages).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh tools/packages-windows.txt
cmake --preset windows >/dev/null
cmake --build --preset windows --parallel "$(nproc)" --target axes_program
echo "built $(pwd)/build-windows/ui/axes.exe"
