#!/usr/bin/env bash
# Checks the C++ sources: `lint.sh format` against .clang-format, `lint.sh tidy
# BUILD_DIR` against .clang-tidy with that build's compile_commands.json.
# `lint.sh all` installs what is missing, configures and builds the program in
# build/ (tidy needs its generated sources) and runs both; in Debian 13:
# `bash tools/debian13.sh bash tools/lint.sh all`.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files '*.cpp' '*.h')

case "${1:-}" in
format)
    clang-format --dry-run --Werror "${sources[@]}"
    ;;
tidy)
    build="${2:?the build directory with compile_commands.json}"
    mapfile -t program < <(printf '%s\n' "${sources[@]}" | grep -E '^(geometry|axes|platform|ui)/.*\.cpp$' | grep -v '^platform/win32/')
    printf '%s\n' "${program[@]}" | xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet
    ;;
all)
    bash tools/setup.sh
    cmake --preset default >/dev/null
    cmake --build --preset default --parallel "$(nproc)" --target axes_program >/dev/null
    clang-format --version
    bash tools/lint.sh format
    bash tools/lint.sh tidy build
    echo "format and tidy: clean"
    ;;
*)
    echo "usage: $0 format | tidy BUILD_DIR | all" >&2
    exit 2
    ;;
esac
