#!/usr/bin/env bash
# Makes every icon picture from the one drawing data/icons/hicolor/scalable/apps/<id>.svg:
# the file type's drawing (the thermometer on a page), the installed PNGs of both at each
# size, and the window icons app/icons/thermometer{16,32,64}.xpm. Run it after changing the
# drawing and commit what it writes, so that a build needs none of these tools.
# Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert (imagemagick).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
for tool in rsvg-convert convert; do
    command -v "$tool" >/dev/null || { echo "make-icons: needs $tool (apt-get install librsvg2-bin imagemagick)" >&2; exit 1; }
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

# XPM keeps a pixel or drops it: pixels at least half covered stay, in their own colour, exactly.
# (ImageMagick's own XPM writer changes colours, so the XPM is written from its pixel list.)
for size in 16 32 64; do
    convert "$hicolor/${size}x$size/apps/$app_id.png" txt:- | awk -v name="thermometer${size}_xpm" '
        BEGIN { codes = ".+@#$%&*=-;>,)!~{]^/(_:<[}|1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ" }
        NR == 1 { split($5, size, ","); width = size[1]; height = size[2]; next }
        {
            split($1, at, /[,:]/)
            rgba = $2; gsub(/[()]/, "", rgba); split(rgba, channel, ",")
            colour = channel[4] >= 128 ? substr($3, 1, 7) : "None"
            if (!(colour in index_of)) { index_of[colour] = colours; colour_at[colours++] = colour }
            pixel[at[1], at[2]] = index_of[colour]
        }
        function code(i) { return per_pixel == 1 ? substr(codes, i + 1, 1) : substr(codes, int(i / n) + 1, 1) substr(codes, i % n + 1, 1) }
        END {
            n = length(codes); per_pixel = colours <= n ? 1 : 2
            print "/* XPM */"
            print "static const char* const " name "[] = {"
            printf "    \"%d %d %d %d\",\n", width, height, colours, per_pixel
            for (i = 0; i < colours; ++i) printf "    \"%s c %s\",\n", code(i), colour_at[i]
            for (y = 0; y < height; ++y) {
                row = ""
                for (x = 0; x < width; ++x) row = row code(pixel[x, y])
                printf "    \"%s\"%s\n", row, y + 1 < height ? "," : ""
            }
            print "};"
        }' >"$root/app/icons/thermometer$size.xpm"
done
echo "make-icons: wrote $hicolor and app/icons"
