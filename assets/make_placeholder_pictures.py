#!/usr/bin/env python3
"""Writes the placeholder pictures of the program archive (assets/qda/) and of the
default skin's archive (assets/skin/skq/): plain gradients, frames and simple glyphs at
the sizes and formats the program loads. Real artwork replaces these files one by one;
this script only exists to regenerate the placeholders.

    python3 assets/make_placeholder_pictures.py
"""
import colorsys
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def bmp24(path, w, h, pixel):
    """pixel(x, y) -> (r, g, b); y = 0 is the top row."""
    stride = (w * 3 + 3) & ~3
    rows = []
    for y in range(h - 1, -1, -1):
        row = bytearray()
        for x in range(w):
            r, g, b = pixel(x, y)
            row += bytes((b & 255, g & 255, r & 255))
        row += bytes(stride - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def bmp8(path, w, h, value):
    """value(x, y) -> 0..255, stored with a grey palette; y = 0 is the top row."""
    stride = (w + 3) & ~3
    rows = []
    for y in range(h - 1, -1, -1):
        row = bytes(value(x, y) & 255 for x in range(w))
        rows.append(row + bytes(stride - w))
    data = b"".join(rows)
    palette = b"".join(bytes((i, i, i, 0)) for i in range(256))
    offset = 54 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, len(data), 2835, 2835, 256, 0)
    with open(path, "wb") as f:
        f.write(header + info + palette + data)


def cursor(path):
    """A 32 x 32 arrow cursor (.cur, 32-bit with AND mask), hot spot at the tip."""
    size = 32
    def inside(x, y):
        return y < 20 and x <= y // 1 and x < 12 and x <= 12 - (y - 8) if y >= 8 else x <= y
    def edge(x, y):
        return inside(x, y) and not (inside(x - 1, y) and inside(x + 1, y) and inside(x, y - 1) and inside(x, y + 1))
    pixels = bytearray()
    for y in range(size - 1, -1, -1):
        for x in range(size):
            if edge(x, y):
                pixels += bytes((0, 0, 0, 255))
            elif inside(x, y):
                pixels += bytes((255, 255, 255, 255))
            else:
                pixels += bytes((0, 0, 0, 0))
    mask = bytearray()
    for y in range(size - 1, -1, -1):
        bits = 0
        for x in range(size):
            bits = (bits << 1) | (0 if inside(x, y) else 1)
        mask += struct.pack(">I", bits)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = info + pixels + mask
    head = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 0, 0, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(head + entry + image)


def glyph_box(gw, gh, first):
    """Box glyphs: a frame for every printable character, blank for the space."""
    def value(x, y):
        c = first + x // gw
        gx, gy = x % gw, y
        if c == 32 or gx == gw - 1 or gy >= gh - 1 or gy < 2:
            return 0
        return 255 if gx in (0, gw - 2) or gy in (2, gh - 2) else 0
    return value


SEGMENTS = {  # seven segments: a b c d e f g
    0: "abcdef", 1: "bc", 2: "abdeg", 3: "abcdg", 4: "bcfg", 5: "acdfg",
    6: "acdefg", 7: "abc", 8: "abcdefg", 9: "abcdfg", 10: "g", 11: "",
}


def digit_value(x, y):
    d, gx = divmod(x, 13)
    on = SEGMENTS.get(d, "")
    lit = (
        ("a" in on and y in (1, 2) and 3 <= gx <= 9)
        or ("g" in on and y in (8, 9) and 3 <= gx <= 9)
        or ("d" in on and y in (14, 15) and 3 <= gx <= 9)
        or ("f" in on and gx in (2, 3) and 2 <= y <= 8)
        or ("b" in on and gx in (9, 10) and 2 <= y <= 8)
        or ("e" in on and gx in (2, 3) and 9 <= y <= 15)
        or ("c" in on and gx in (9, 10) and 9 <= y <= 15)
    )
    return 255 if lit else 0


def gradient(top, bottom, h):
    def pixel(x, y):
        t = y / max(1, h - 1)
        return tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))
    return pixel


def framed(w, h, inner, frame=(208, 128, 128)):
    def pixel(x, y):
        if x in (0, w - 1) or y in (0, h - 1):
            return frame
        return inner(x, y)
    return pixel


def bar(w, h, lit):
    base = (208, 128, 128) if lit else (64, 40, 40)
    return framed(w, h, gradient(tuple(min(255, c + 40) for c in base), base, h))


def main():
    qda = os.path.join(HERE, "qda")
    skq = os.path.join(HERE, "skin", "skq")
    os.makedirs(qda, exist_ok=True)
    os.makedirs(skq, exist_ok=True)

    # Program archive.
    bmp8(os.path.join(qda, "X68kAnkFont.bmp"), 96 * 8, 16, glyph_box(8, 16, 32))
    bmp8(os.path.join(qda, "SmallFont.bmp"), 96 * 5, 8, glyph_box(5, 8, 32))
    bmp24(os.path.join(qda, "HSVMap.bmp"), 256, 64,
          lambda x, y: tuple(int(v * 255) for v in colorsys.hsv_to_rgb(x / 256, 1 - y / 64, 1)))
    bmp24(os.path.join(qda, "PickHBar.bmp"), 16, 256,
          lambda x, y: tuple(int(v * 255) for v in colorsys.hsv_to_rgb(y / 256, 1, 1)))
    bmp24(os.path.join(qda, "PickBtn.bmp"), 20, 20,
          lambda x, y: (0, 255, 0) if (x - 10) ** 2 + (y - 10) ** 2 > 64
          else ((255, 255, 255) if abs(x - y) <= 1 else (96, 96, 96)))
    cursor(os.path.join(qda, "Hibiki.cur"))

    # Default skin archive.
    dark = gradient((40, 30, 38), (8, 6, 10), 480)
    bmp24(os.path.join(skq, "BG.bmp"), 640, 480, dark)
    bmp8(os.path.join(skq, "Grip.bmp"), 16, 16, lambda x, y: 255 if (x + y) >= 16 and (x + y) % 4 == 0 else 0)
    bmp8(os.path.join(skq, "MathDig.bmp"), 156, 17, digit_value)
    bmp8(os.path.join(skq, "Panpot.bmp"), 64, 16, lambda x, y: 255 if x % 16 in (7, 8) or y in (7, 8) else 0)
    bmp24(os.path.join(skq, "FuncBG.bmp"), 640, 40, framed(640, 40, gradient((48, 36, 44), (16, 12, 16), 40)))
    bmp24(os.path.join(skq, "CompactBG.bmp"), 640, 24, framed(640, 24, gradient((48, 36, 44), (16, 12, 16), 24)))
    bmp24(os.path.join(skq, "CompactButton.bmp"), 115, 36,
          lambda x, y: (240, 176, 176) if y < 18 and x % 23 not in (0, 22) else
          ((96, 64, 64) if x % 23 not in (0, 22) else (0, 0, 0)))
    bmp24(os.path.join(skq, "TitleBar_BG.bmp"), 636, 16, gradient((64, 40, 48), (24, 16, 20), 16))
    bmp8(os.path.join(skq, "TitleBar_Icon.bmp"), 16, 16, lambda x, y: 255 if (x - 8) ** 2 + (y - 8) ** 2 <= 36 else 0)
    bmp8(os.path.join(skq, "TitleBar_Text.bmp"), 564, 16, lambda x, y: 0)
    bmp24(os.path.join(skq, "TitleBar_SysBtn.bmp"), 56, 16,
          lambda x, y: (0, 255, 0) if x % 14 in (0, 13) or y in (0, 15) else
          ((255, 255, 255) if abs((x % 14) - y) <= 0 or abs((x % 14) + y - 14) <= 0 else (64, 40, 48)))
    for name, w in (("SeekBar", 640), ("VolumeBar", 64), ("TempoBar", 64), ("NetPrgBar", 384)):
        bmp24(os.path.join(skq, name + "Nega.bmp"), w, 16, bar(w, 16, False))
        bmp24(os.path.join(skq, name + "Posi.bmp"), w, 16, bar(w, 16, True))
    bmp24(os.path.join(skq, "Preview.bmp"), 256, 128, framed(256, 128, dark))
    bmp24(os.path.join(skq, "SB_BG.bmp"), 14, 16, lambda x, y: (24, 18, 22) if 0 < x < 13 else (96, 64, 64))
    bmp24(os.path.join(skq, "SB_GripTop.bmp"), 14, 4, lambda x, y: (208, 128, 128) if y == 0 or x in (0, 13) else (160, 96, 96))
    bmp24(os.path.join(skq, "SB_GripBG.bmp"), 14, 4, lambda x, y: (208, 128, 128) if x in (0, 13) else (160, 96, 96))
    bmp24(os.path.join(skq, "SB_GripBottom.bmp"), 14, 4, lambda x, y: (208, 128, 128) if y == 3 or x in (0, 13) else (160, 96, 96))
    arrow = lambda up: (lambda x, y: (255, 192, 192) if (abs(x - 7) <= ((y - 3) if up else (10 - y)) and 3 <= y <= 10)
                        else (48, 36, 44))
    bmp24(os.path.join(skq, "SB_UpBtn.bmp"), 14, 14, arrow(True))
    bmp24(os.path.join(skq, "SB_DownBtn.bmp"), 14, 14, arrow(False))


if __name__ == "__main__":
    main()
