#!/usr/bin/env bash
# Installs what is missing, builds and runs every test twice: in the optimised build (build/),
# then in the build checked by AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/),
# where any report of theirs, a leak included, fails the test. Both runs go under their own
# virtual X server (xvfb-run), display or not: GUI tests then never show a window to the
# person at the screen nor touch their clipboard, and they see the same screen every time.
# Arguments go to both ctest runs (e.g. -R import).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
run_tests() { xvfb-run -a -s "-screen 0 1600x1000x24" ctest --test-dir "$@" --output-on-failure -j2; }

"$root/tools/install-deps.sh"

"$root/tools/build.sh"
build="${TUNDRAVIK_BUILD_DIR:-$root/build}"
run_tests "$build" "$@"
[ $# -ne 0 ] || "$root/tools/check-install.sh" "$build" # the whole suite also checks installing

source "$root/tools/sanitizer-env.sh"
"$root/tools/build.sh" --sanitize
run_tests "${TUNDRAVIK_ASAN_BUILD_DIR:-$root/build-asan}" "$@"
