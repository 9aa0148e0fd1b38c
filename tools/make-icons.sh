#!/usr/bin/env bash
# Makes every icon picture from the one drawing data/icons/hicolor/scalable/apps/<id>.svg:
# the file type's drawing (the thermometer on a page), the installed PNGs of both at each
# size (the program compiles the 16, 32 and 64 pixel ones in as its window icons). Run it after
# changing the drawing and commit what it writes, so that a build needs none of these tools.
# Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
for tool in rsvg-convert; do
    command -v "$tool" >/dev/null || { echo "make-icons: needs $tool (apt-get install librsvg2-bin)" >&2; exit 1; }
done

app_id=example.varnholt.Tundravik
file_type_icon=application-x-tundravik-clo
hicolor="$root/data/icons/hicolor"
drawing="$hicolor/scalable/apps/$app_id.svg"
file_type_drawing="$hicolor/scalable/mimetypes/$file_type_icon.svg"

# The file type: a page with a folded corner and the application's thermometer on it, smaller.
mkdir -p "$(dirname "$file_type_drawing")"
{
    cat <<'HEAD'
<?xml version="1.0" encoding="UTF-8"?>
<!-- Made by tools/make-icons.sh from the application's drawing; edit that one. -->
<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <path d="M11 2h30l12 12v48H11z" fill="#FFFFFF" stroke="#6B7B8C" stroke-width="2" stroke-linejoin="round"/>
  <path d="M41 2v12h12z" fill="#D5DDE5" stroke="#6B7B8C" stroke-width="2" stroke-linejoin="round"/>
  <g transform="translate(9.6 17) scale(0.7)">
HEAD
    sed -n '/<g id="thermometer">/,/<!-- end thermometer -->/p' "$drawing" | sed '$d'
    printf '  </g>\n</svg>\n'
} >"$file_type_drawing"

for size in 16 32 48 64 128 256; do
    for pair in "apps:$drawing:$app_id" "mimetypes:$file_type_drawing:$file_type_icon"; do
        IFS=: read -r context svg name <<<"$pair"
        mkdir -p "$hicolor/${size}x$size/$context"
        rsvg-convert -w "$size" -h "$size" "$svg" -o "$hicolor/${size}x$size/$context/$name.png"
    done
done

echo "make-icons: wrote $hicolor"
