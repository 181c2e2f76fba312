#!/usr/bin/env bash
# Checks the C++ sources: `lint.sh format` against .clang-format, `lint.sh tidy
# BUILD_DIR` against .clang-tidy with that build's compile_commands.json.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files '*.cpp' '*.h')

case "${1:-}" in
format)
    clang-format --dry-run --Werror "${sources[@]}"
    ;;
tidy)
    build="${2:?the build directory with compile_commands.json}"
    mapfile -t program < <(printf '%s\n' "${sources[@]}" | grep -E '^(geometry|axes|platform|ui)/.*\.cpp$')
    printf '%s\n' "${program[@]}" | xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet
    ;;
*)
    echo "usage: $0 format | tidy BUILD_DIR" >&2
    exit 2
    ;;
esac
