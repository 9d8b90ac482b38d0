#!/usr/bin/env python3
"""Packs square PNG images into one Windows .ico: make_ico.py OUT.ico IN.png...

Each image goes in as PNG, which every Windows since Vista reads at every size; the directory
names each image's size from the PNG's own header, so nothing else needs to say it.
"""
import struct
import sys


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise SystemExit("not a PNG image")
    return struct.unpack(">II", data[16:24])


def main(out, pngs):
    images = [open(p, "rb").read() for p in pngs]
    offset = 6 + 16 * len(images)
    head = struct.pack("<HHH", 0, 1, len(images))
    for data in images:
        w, h = png_size(data)
        if w != h or w > 256:
            raise SystemExit(f"an icon image is square and at most 256 pixels, not {w}x{h}")
        # 256 is written as 0; planes 1, 32 bits a pixel.
        head += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(out, "wb") as f:
        f.write(head + b"".join(images))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        raise SystemExit("usage: make_ico.py OUT.ico IN.png...")
    main(sys.argv[1], sys.argv[2:])
