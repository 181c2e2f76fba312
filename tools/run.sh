#!/usr/bin/env bash
# Sets up, builds and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DAXES_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-release --parallel "$(nproc)" --target axes_program
exec ./build-release/ui/axes
