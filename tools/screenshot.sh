#!/usr/bin/env bash
# Takes docs/screenshot.png: the end-to-end test builds a chart in the real main window under
# a virtual display and photographs the window (ImageMagick's `import`) before it closes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
command -v import >/dev/null || { echo "needs ImageMagick's import: apt-get install imagemagick" >&2; exit 1; }
"$root/tools/install-deps.sh"
"$root/tools/build.sh" --target test_end_to_end test_map_window
build="${TUNDRAVIK_BUILD_DIR:-$root/build}"
mkdir -p "$root/docs"
TUNDRAVIK_SCREENSHOT="$root/docs/screenshot.png" \
    xvfb-run -a -s "-screen 0 1600x1000x24" "$build/tests/app/test_end_to_end" --gtest_brief=1 2>/dev/null
# The map page, stations coloured by their trend (the test photographs the window itself).
TUNDRAVIK_MAP_SCREENSHOT="$root/docs/map.png" \
    xvfb-run -a -s "-screen 0 1600x1000x24" "$build/tests/map/test_map_window" --gtest_filter='*Screenshot' \
    --gtest_brief=1 2>/dev/null
ls -l "$root/docs/screenshot.png" "$root/docs/map.png"
