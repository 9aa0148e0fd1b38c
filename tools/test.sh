#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. The run always goes under its own
# virtual X server (xvfb-run), display or not: GUI tests then never show a window to the
# person at the screen nor touch their clipboard, and they see the same screen every time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
build="${TUNDRAVIK_BUILD_DIR:-$root/build}"
xvfb-run -a -s "-screen 0 1600x1000x24" ctest --test-dir "$build" --output-on-failure -j2 "$@"
[ $# -ne 0 ] || "$root/tools/check-install.sh" "$build" # the whole suite also checks installing
