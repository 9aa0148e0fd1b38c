#!/usr/bin/env bash
# Installs what is missing, builds and starts Tundravik. Needs a graphical display.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Said before a build of several minutes rather than after it.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Tundravik is a desktop application and needs a graphical display (DISPLAY is not set)." >&2
    echo "Run it from a desktop session, or over 'ssh -X'." >&2
    exit 1
fi
"$root/tools/install-deps.sh"
"$root/tools/build.sh" --target tundravik
exec "${TUNDRAVIK_BUILD_DIR:-$root/build}/app/tundravik" "$@"
