#!/usr/bin/env bash
# Builds and runs every benchmark (on demand; not part of the tests).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
build="${TUNDRAVIK_BUILD_DIR:-$root/build}"
run() { if [ -z "${DISPLAY:-}" ]; then xvfb-run -a -s "-screen 0 1600x1000x24" "$@"; else "$@"; fi; }
for b in "$build"/bench/*/bench_*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    run "$b"
done
