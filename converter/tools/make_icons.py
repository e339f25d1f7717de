#!/usr/bin/python3
"""Writes the point icons of the converter: OUTDIR/{,2_,4_,5_}N.png for N = 0..99.

Each icon is a light shape (circle: fix, square: differential, diamond: RTK fixed,
triangle: RTK float) with the number of satellites used; Google Earth tints it with the
point colour. Standard library only.
"""
import os
import struct
import sys
import zlib

SIZE = 32

# 3x5 digits, one string per row.
DIGITS = {
    "0": ["111", "101", "101", "101", "111"],
    "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"],
    "3": ["111", "001", "111", "001", "111"],
    "4": ["101", "101", "111", "001", "001"],
    "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"],
    "7": ["111", "001", "010", "010", "010"],
    "8": ["111", "101", "111", "101", "111"],
    "9": ["111", "101", "111", "001", "111"],
}


def inside(shape, x, y):
    cx = cy = (SIZE - 1) / 2.0
    dx, dy = x - cx, y - cy
    if shape == "circle":
        return dx * dx + dy * dy <= 14.5 * 14.5
    if shape == "square":
        return abs(dx) <= 13.5 and abs(dy) <= 13.5
    if shape == "diamond":
        return abs(dx) + abs(dy) <= 15.5
    # triangle, point up
    top, bottom = 1.0, SIZE - 2.0
    if y < top or y > bottom:
        return False
    half = (y - top) / (bottom - top) * 15.0
    return abs(dx) <= half


def icon(shape, text):
    px = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            if inside(shape, x, y):
                edge = not all(inside(shape, x + ox, y + oy) for ox, oy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                px[y][x] = (40, 40, 40, 255) if edge else (255, 255, 255, 255)
    scale = 2
    width = len(text) * 3 * scale + (len(text) - 1) * scale
    x0 = (SIZE - width) // 2
    y0 = (SIZE - 5 * scale) // 2 + (3 if shape == "triangle" else 0)
    for i, ch in enumerate(text):
        for r, row in enumerate(DIGITS[ch]):
            for c, bit in enumerate(row):
                if bit == "1":
                    for sy in range(scale):
                        for sx in range(scale):
                            px[y0 + r * scale + sy][x0 + i * 4 * scale + c * scale + sx] = (0, 0, 0, 255)
    return px


def png(pixels):
    raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_icons.py OUTDIR")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for prefix, shape in (("", "circle"), ("2_", "square"), ("4_", "diamond"), ("5_", "triangle")):
        for n in range(100):
            path = os.path.join(out, "%s%d.png" % (prefix, n))
            data = png(icon(shape, str(n)))
            tmp = path + ".tmp"
            with open(tmp, "wb") as f:
                f.write(data)
            os.replace(tmp, path)


if __name__ == "__main__":
    main()
