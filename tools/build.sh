#!/usr/bin/env bash
# Configures and builds the project (optimised, with tests and benchmarks) into build/, or
# with --sanitize into build-asan/ (every target checked by AddressSanitizer and
# UndefinedBehaviorSanitizer, no benchmarks), or with --fuzz into build-fuzz/ (clang, for the
# import fuzzer). Further arguments go to `cmake --build`, e.g. `--target tundravik-import`.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TUNDRAVIK_BUILD_DIR:-$root/build}"
options=(-DCMAKE_BUILD_TYPE=Release)
case "${1:-}" in
--sanitize)
    shift
    build="${TUNDRAVIK_ASAN_BUILD_DIR:-$root/build-asan}"
    options+=(-DTUNDRAVIK_SANITIZE=ON -DTUNDRAVIK_BENCH=OFF)
    ;;
--fuzz)
    shift
    build="${TUNDRAVIK_FUZZ_BUILD_DIR:-$root/build-fuzz}"
    options+=(-DTUNDRAVIK_FUZZ=ON -DTUNDRAVIK_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++)
    ;;
esac
# Files compiled with a precompiled header (cmake/Precompiled.cmake) are cached only when ccache
# leaves the header's checks to the compiler.
if [[ "${CMAKE_CXX_COMPILER_LAUNCHER:-}" == *ccache* ]]; then
    export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros,include_file_mtime,include_file_ctime"
fi
cmake -S "$root" -B "$build" "${options[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" "$@"
