#!/usr/bin/env python3
"""Writes an XPM picture of at most 16 colours as a 4-bit Windows BMP.

Usage: xpm_to_bmp.py IN.xpm OUT.bmp

Transparent pixels ("None") become light grey (C0C0C0), the colour that LoadImage's
LR_LOADMAP3DCOLORS turns into the face colour of buttons.
"""
import re
import struct
import sys

TRANSPARENT = (0xC0, 0xC0, 0xC0)


def read_xpm(path):
    strings = re.findall(r'"((?:[^"\\]|\\.)*)"', open(path, encoding="ascii").read())
    width, height, ncolors, cpp = (int(v) for v in strings[0].split()[:4])
    colours = {}
    for line in strings[1 : 1 + ncolors]:
        key, words = line[:cpp], line[cpp:].split()
        value = words[words.index("c") + 1]
        if value.lower() == "none":
            colours[key] = TRANSPARENT
        else:
            colours[key] = tuple(int(value[i : i + 2], 16) for i in (1, 3, 5))
    rows = strings[1 + ncolors : 1 + ncolors + height]
    pixels = [[colours[row[x * cpp : (x + 1) * cpp]] for x in range(width)] for row in rows]
    return width, height, pixels


def write_bmp(path, width, height, pixels):
    palette = sorted({p for row in pixels for p in row})
    if len(palette) > 16:
        sys.exit(f"{path}: {len(palette)} colours, a 4-bit bitmap holds 16")
    palette += [(0, 0, 0)] * (16 - len(palette))
    index = {p: i for i, p in enumerate(palette)}
    stride = ((width * 4 + 31) // 32) * 4
    data = bytearray()
    for row in reversed(pixels):  # bottom-up
        line = bytearray(stride)
        for x, p in enumerate(row):
            line[x // 2] |= index[p] << (4 if x % 2 == 0 else 0)
        data += line
    offset = 14 + 40 + 16 * 4
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(data), 2835, 2835, 16, 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    with open(path, "wb") as out:
        out.write(header + info + table + bytes(data))


if __name__ == "__main__":
    write_bmp(sys.argv[2], *read_xpm(sys.argv[1]))
