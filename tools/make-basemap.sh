#!/usr/bin/env bash
# Cuts the base map of the "Map" page (data/basemap.txt) from the Natural Earth countries of
# the world map GeoPackage that Debian's qgis-common package carries (public domain data,
# Natural Earth 1:10m Admin 0 countries, generalised by the packagers). Norway's land is kept
# whole; the neighbours' land only inside a box around Norway. Run it once after installing
# qgis-common (or give the GeoPackage's path); the program and its build never need it.
#
#   tools/make-basemap.sh [WORLD_MAP.gpkg] [OUTPUT]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source="${1:-/usr/share/qgis/resources/data/world_map.gpkg}"
output="${2:-$root/data/basemap.txt}"
if [ ! -r "$source" ]; then
    echo "make-basemap.sh: $source not found (sudo apt-get install qgis-common, or name the file)" >&2
    exit 1
fi
python3 - "$source" "$output" <<'PYTHON'
import sqlite3, struct, sys

source, output = sys.argv[1], sys.argv[2]
# lon/lat boxes (west, south, east, north): Norway without Jan Mayen and Bouvet Island, and the
# neighbours as far as the map shows them.
NORWAY_BOX = (-1.0, 57.0, 36.0, 82.0)
NEIGHBOUR_BOX = (-2.0, 53.5, 42.0, 72.5)
NEIGHBOURS = ("SE", "FI", "RU", "DK", "DE", "GB", "EE", "LV", "LT", "PL", "AX", "BY")

def rings_of(blob):
    """The rings of a GeoPackage (multi)polygon blob, as lists of (lon, lat)."""
    if blob[:2] != b"GP":
        raise ValueError("not a GeoPackage geometry")
    flags = blob[3]
    envelope = (0, 32, 48, 48, 64)[(flags >> 1) & 7]
    wkb = blob[8 + envelope:]
    rings = []

    def read(offset):
        order = "<" if wkb[offset] == 1 else ">"
        kind = struct.unpack_from(order + "I", wkb, offset + 1)[0] % 1000
        offset += 5
        if kind == 6:
            (count,) = struct.unpack_from(order + "I", wkb, offset)
            offset += 4
            for _ in range(count):
                offset = read(offset)
            return offset
        if kind != 3:
            raise ValueError("unexpected geometry type %d" % kind)
        (ring_count,) = struct.unpack_from(order + "I", wkb, offset)
        offset += 4
        for _ in range(ring_count):
            (n,) = struct.unpack_from(order + "I", wkb, offset)
            offset += 4
            points = [struct.unpack_from(order + "dd", wkb, offset + 16 * i) for i in range(n)]
            offset += 16 * n
            rings.append(points)
        return offset

    read(0)
    return rings

def clip(ring, box):
    """The ring cut to the box (Sutherland-Hodgman: a convex window keeps a polygon whole)."""
    west, south, east, north = box
    edges = ((0, west, True), (0, east, False), (1, south, True), (1, north, False))
    points = ring
    for axis, limit, keep_above in edges:
        if not points:
            break
        inside = lambda p: p[axis] >= limit if keep_above else p[axis] <= limit
        out = []
        previous = points[-1]
        for point in points:
            if inside(point):
                if not inside(previous):
                    out.append(cross(previous, point, axis, limit))
                out.append(point)
            elif inside(previous):
                out.append(cross(previous, point, axis, limit))
            previous = point
        points = out
    return points

def cross(a, b, axis, limit):
    t = (limit - a[axis]) / (b[axis] - a[axis])
    return tuple(a[i] + t * (b[i] - a[i]) if i != axis else limit for i in range(2))

def tidy(ring):
    """Rounded to 1/10000 degree (about 11 m), repeated points and the closing point dropped."""
    out = []
    for lon, lat in ring:
        point = (round(lon, 4), round(lat, 4))
        if not out or out[-1] != point:
            out.append(point)
    while len(out) > 1 and out[0] == out[-1]:
        out.pop()
    return out if len(out) >= 3 else []

db = sqlite3.connect("file:%s?mode=ro" % source, uri=True)
layers = []
for iso, geom in db.execute("SELECT iso_a2, geom FROM countries WHERE iso_a2 IN (%s) ORDER BY iso_a2"
                            % ",".join("?" * (len(NEIGHBOURS) + 1)), ("NO",) + NEIGHBOURS):
    layer, box = ("norway", NORWAY_BOX) if iso == "NO" else ("neighbour", NEIGHBOUR_BOX)
    for ring in rings_of(geom):
        lons = [p[0] for p in ring]
        lats = [p[1] for p in ring]
        if max(lons) < box[0] or min(lons) > box[2] or max(lats) < box[1] or min(lats) > box[3]:
            continue
        ring = tidy(clip(ring, box))
        if ring:
            layers.append((layer, iso, ring))

with open(output, "w", encoding="ascii", newline="\n") as out:
    out.write("# Tundravik base map 1\n")
    out.write("# Land of Norway and its neighbours, longitude and latitude in degrees (WGS84).\n")
    out.write("# Made by tools/make-basemap.sh from Natural Earth 1:10m Admin 0 countries (public domain)\n")
    out.write("# as carried by Debian's qgis-common (world_map.gpkg).\n")
    out.write("# ring LAYER COUNTRY POINTS, then POINTS lines \"LON LAT\"; the ring closes by itself.\n")
    for layer, iso, ring in layers:
        out.write("ring %s %s %d\n" % (layer, iso, len(ring)))
        for lon, lat in ring:
            out.write("%.4f %.4f\n" % (lon, lat))
print("%s: %d rings" % (output, len(layers)))
PYTHON
