#!/usr/bin/env python3
"""Draws the maker's mark (a ring around a T monogram) as resources/logo.png.

Plain Python: each pixel is sampled 6 x 6 times against the shapes and the coverage
becomes its alpha; the colour runs from lilac at the top to blue at the bottom.
"""
import math
import struct
import sys
import zlib

SIZE = 128
SAMPLES = 6
TOP = (0xd8, 0xcc, 0xff)
BOTTOM = (0x9e, 0xc0, 0xff)


def rounded_box(x, y, cx, cy, half_w, half_h, radius):
    dx = max(abs(x - cx) - (half_w - radius), 0.0)
    dy = max(abs(y - cy) - (half_h - radius), 0.0)
    return dx * dx + dy * dy <= radius * radius


def inside(x, y):
    """The mark on the unit square: a ring, and a T whose stem leans into its bar."""
    r = math.hypot(x - 0.5, y - 0.5)
    ring = 0.395 <= r <= 0.47
    bar = rounded_box(x, y, 0.5, 0.34, 0.22, 0.055, 0.05)
    stem_half = 0.05 - 0.012 * (y - 0.34) / 0.36
    stem = 0.34 <= y <= 0.74 and abs(x - 0.5) <= stem_half
    foot = math.hypot(x - 0.5, y - 0.74) <= 0.038
    return ring or bar or stem or foot


def pixel(px, py):
    hits = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = (px + (sx + 0.5) / SAMPLES) / SIZE
            y = (py + (sy + 0.5) / SAMPLES) / SIZE
            hits += inside(x, y)
    alpha = round(255 * hits / (SAMPLES * SAMPLES))
    t = py / (SIZE - 1)
    colour = [round(a + (b - a) * t) for a, b in zip(TOP, BOTTOM)]
    return bytes(colour + [alpha])


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)


def main(path):
    rows = b"".join(b"\0" + b"".join(pixel(x, y) for x in range(SIZE)) for y in range(SIZE))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources/logo.png")
