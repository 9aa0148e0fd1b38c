#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. Without a display the whole run
# goes under xvfb-run, so that the GUI tests get a real (virtual) X server.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
build="${TUNDRAVIK_BUILD_DIR:-$root/build}"
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1600x1000x24" ctest --test-dir "$build" --output-on-failure -j2 "$@"
fi
exec ctest --test-dir "$build" --output-on-failure -j2 "$@"
