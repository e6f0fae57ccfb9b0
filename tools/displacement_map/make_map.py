#!/usr/bin/env python3
"""Writes assets/textures/displacement.png, the effect mixer's displacement map.

Red and green are two smooth, independent warps centred on the neutral value (128: no
offset), each a sum of waves of whole frequencies over the tile, so the map repeats
without seams and averages to no offset; blue is unused (128) and alpha is opaque. Run it
again only to change the map: the image is kept in the repository.
"""
import math
import struct
import sys
import zlib

SIZE = 128
# (frequency x, frequency y, phase, weight) of each channel's waves.
WAVES = {
    0: [(1, 2, 0.3, 1.0), (3, 1, 1.7, 0.6), (2, 5, 4.1, 0.35), (7, 3, 2.2, 0.2)],
    1: [(2, 1, 2.9, 1.0), (1, 3, 0.8, 0.6), (5, 2, 5.3, 0.35), (3, 7, 3.6, 0.2)],
}


def channel(waves, x, y):
    total = sum(w for _, _, _, w in waves)
    v = sum(w * math.sin(2 * math.pi * (fx * x + fy * y) / SIZE + p) for fx, fy, p, w in waves) / total
    return max(0, min(255, round(128 + 127 * v)))


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main(out):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            row += [channel(WAVES[0], x, y), channel(WAVES[1], x, y), 128, 255]
        rows.append(row)
    with open(out, "wb") as f:
        f.write(png(SIZE, SIZE, rows))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "assets/textures/displacement.png")
