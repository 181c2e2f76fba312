#!/usr/bin/env bash
# Checks the C++ sources: `lint.sh format` against .clang-format, `lint.sh
# boundary` that each toolkit's headers stay in its backend and the
# backends' headers out of the program (tools/check-boundary.sh), `lint.sh tidy
# BUILD_DIR` against .clang-tidy with that build's compile_commands.json,
# `lint.sh warnings BUILD_DIR` that the program builds without a compiler
# warning in Release and in Debug (as a first build does: tools/run.sh makes a
# Release build), in BUILD_DIR/warnings-release and -debug with warnings as
# errors. `lint.sh all` installs what is missing, configures and builds the
# program in build/ (tidy needs its generated sources) and runs all three; in
# Debian 13: `bash tools/debian13.sh bash tools/lint.sh all`.
set -euo pipefail
cd "$(dirname "$0")/.."

# The committed sources; unpacked from the source archive (no git), every
# source outside the build folders, which is the same list.
if [[ $(git rev-parse --show-toplevel 2>/dev/null) == "$PWD" ]]; then
    mapfile -t sources < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t sources < <(find . -path './build*' -prune -o -path ./harness/python/node_modules -prune \
        -o -type f \( -name '*.cpp' -o -name '*.h' \) -printf '%P\n' | LC_ALL=C sort)
fi
# With no file, clang-format would read its standard input.
((${#sources[@]})) || { echo "lint.sh: no C++ sources found" >&2; exit 1; }

case "${1:-}" in
format)
    clang-format --dry-run --Werror "${sources[@]}"
    ;;
boundary)
    bash tools/check-boundary.sh "${sources[@]}"
    ;;
tidy)
    build="${2:?the build directory with compile_commands.json}"
    mapfile -t program < <(printf '%s\n' "${sources[@]}" | grep -E '^(geometry|axes|platform|ui)/.*\.cpp$' | grep -v -E '^platform/(win32|web)/')
    printf '%s\n' "${program[@]}" | xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet
    ;;
warnings)
    build="${2:?the build directory to build in}"
    # Only the program: the tests and benchmarks are built with the rest of
    # the suite.
    for type in Release Debug; do
        cmake -S . -B "$build/warnings-${type,,}" -DCMAKE_BUILD_TYPE="$type" \
            -DBUILD_TESTING=OFF -DAXES_BUILD_BENCHMARKS=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
        cmake --build "$build/warnings-${type,,}" --parallel "$(nproc)" --target axes_program >/dev/null
    done
    ;;
all)
    bash tools/setup.sh tools/packages.txt tools/packages-test.txt
    cmake --preset default >/dev/null
    cmake --build --preset default --parallel "$(nproc)" --target axes_program >/dev/null
    clang-format --version
    "${CXX:-c++}" --version | head -1
    bash tools/lint.sh format
    bash tools/lint.sh boundary
    bash tools/lint.sh tidy build
    bash tools/lint.sh warnings build
    echo "format, boundary, tidy and warnings: clean"
    ;;
*)
    echo "usage: $0 format | boundary | tidy BUILD_DIR | warnings BUILD_DIR | all" >&2
    exit 2
    ;;
esac
