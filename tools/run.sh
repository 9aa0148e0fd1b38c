#!/usr/bin/env bash
# Installs what is missing, builds and starts Tundravik. Needs a graphical display.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
"$root/tools/build.sh" --target tundravik
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Tundravik is a desktop application and needs a graphical display (DISPLAY is not set)." >&2
    exit 1
fi
exec "${TUNDRAVIK_BUILD_DIR:-$root/build}/app/tundravik" "$@"
