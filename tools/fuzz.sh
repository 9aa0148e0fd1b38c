#!/usr/bin/env bash
# Runs the report import fuzzer for SECONDS (default 600): clang with libFuzzer and the
# sanitizers, built into build-fuzz/. New inputs collect in build-fuzz/corpus/, an input that
# fails the check is saved as build-fuzz/crash-* (replay it with the fuzzer and the file's
# path). Once the fault is mended, copy that input into tests/fuzz/corpus/, whose every file
# the normal tests replay. Further arguments go to the fuzzer (e.g. -jobs=2).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-600}"
shift || true
"$root/tools/install-deps.sh"
build="${TUNDRAVIK_FUZZ_BUILD_DIR:-$root/build-fuzz}"
"$root/tools/build.sh" --fuzz --target tundravik-import-fuzzer
source "$root/tools/sanitizer-env.sh"
mkdir -p "$build/corpus"
exec "$build/tests/fuzz/tundravik-import-fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=30 \
    -dict="$root/tests/fuzz/report.dict" -artifact_prefix="$build/" "$@" "$build/corpus" "$root/tests/fuzz/corpus"
