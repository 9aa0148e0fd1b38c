#!/usr/bin/env python3
"""Crops a 24/32-bit TrueColor XWD screen dump (as Xvfb -fbdir keeps it) to a rectangle and
writes it as PNG, with the standard library alone: xwd2png.py SCREEN.xwd X Y W H OUT.png"""
import struct
import sys
import zlib


def main():
    source, x, y, width, height, target = sys.argv[1], *map(int, sys.argv[2:6]), sys.argv[6]
    data = open(source, "rb").read()
    header = struct.unpack(">25I", data[:100])
    header_size, ncolors = header[0], header[19]
    image_width, image_height, bits_per_pixel, bytes_per_line = header[4], header[5], header[11], header[12]
    byte_order = header[7]  # 0 LSBFirst
    if bits_per_pixel != 32:
        sys.exit("only 32 bits per pixel")
    offset = header_size + ncolors * 12
    width = min(width, image_width - x)
    height = min(height, image_height - y)
    rows = []
    for row in range(y, y + height):
        start = offset + row * bytes_per_line + x * 4
        line = data[start:start + width * 4]
        out = bytearray(b"\x00")
        for i in range(0, len(line), 4):
            b, g, r = (line[i], line[i + 1], line[i + 2]) if byte_order == 0 else (line[i + 3], line[i + 2], line[i + 1])
            out += bytes((r, g, b))
        rows.append(bytes(out))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    open(target, "wb").write(png)


main()
