#!/usr/bin/env python3
"""Build about_logo.bmp, the picture at the top of the About box.

Usage: make_logo.py [output path]

320 x 88 pixels, 8 bits per pixel with a palette of the colours used. The
product name is drawn with the program's own built-in font (font437.bmp)
scaled up, so the logo shows text the way the editor does: every character
a cell of the same bitmap font. Crisp pixels, no antialiasing, to match.
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH, HEIGHT = 320, 88
CELL_W, CELL_H, COLS = 8, 16, 32

WHITE = (255, 255, 255)
NAVY = (28, 44, 100)
NAVY_EDGE = (12, 20, 52)
GLYPH_GREY = (214, 218, 226)
BYTE_BLUE = (120, 140, 196)
CURSOR_AMBER = (255, 176, 0)
GRID_TINT = (236, 240, 248)


def load_font(path):
    """The font bitmap as rows of booleans, top down, True where ink is."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if bits != 1:
        raise SystemExit("font bitmap must have 1 bit per pixel")
    palette = data[54:62]
    ink_index = 1 if palette[4:7] == b"\xff\xff\xff" else 0
    stride = (width + 31) // 32 * 4
    rows = []
    for y in range(abs(height)):
        source_row = abs(height) - 1 - y if height > 0 else y
        start = offset + source_row * stride
        row = data[start:start + stride]
        rows.append([((row[x // 8] >> (7 - x % 8)) & 1) == ink_index for x in range(width)])
    return rows


class Picture:
    def __init__(self):
        self.px = [[WHITE] * WIDTH for _ in range(HEIGHT)]

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(HEIGHT, y1)):
            for x in range(max(0, x0), min(WIDTH, x1)):
                self.px[y][x] = colour

    def rounded(self, x0, y0, x1, y1, radius, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                cx = min(max(x + 0.5, x0 + radius), x1 - radius)
                cy = min(max(y + 0.5, y0 + radius), y1 - radius)
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius * radius:
                    self.px[y][x] = colour

    def text(self, font, x, y, text, scale, colour, shadow=None):
        for i, ch in enumerate(text.encode("cp437")):
            gx0, gy0 = (ch % COLS) * CELL_W, (ch // COLS) * CELL_H
            for gy in range(CELL_H):
                for gx in range(CELL_W):
                    if not font[gy0 + gy][gx0 + gx]:
                        continue
                    left = x + (i * CELL_W + gx) * scale
                    top = y + gy * scale
                    if shadow:
                        self.rect(left + 1, top + 1, left + scale + 1, top + scale + 1, shadow)
                    self.rect(left, top, left + scale, top + scale, colour)


def draw(font):
    pic = Picture()
    # A faint grid of glyph cells behind everything: the editor's view of text.
    for y in range(0, HEIGHT, CELL_H):
        pic.rect(0, y, WIDTH, y + 1, GRID_TINT)
    for x in range(0, WIDTH, CELL_W * 2):
        pic.rect(x, 0, x + 1, HEIGHT, GRID_TINT)

    # The emblem: a page of text lines with the caret, as on the program icon.
    pic.rounded(14, 14, 74, 74, 9, NAVY_EDGE)
    pic.rounded(16, 16, 72, 72, 8, NAVY)
    for row, (start, length) in enumerate(((0, 5), (1, 3), (1, 4), (0, 2))):
        top = 24 + row * 11
        for cell in range(length):
            left = 24 + (start + cell) * 8
            pic.rect(left, top, left + 6, top + 7, GLYPH_GREY if row != 2 else BYTE_BLUE)
    pic.rect(42, 56, 45, 66, CURSOR_AMBER)

    pic.text(font, 92, 10, "Lumaret", 3, NAVY, shadow=BYTE_BLUE)
    pic.rect(92, 60, 92 + 7 * CELL_W * 3, 62, CURSOR_AMBER)
    pic.text(font, 92, 66, "every byte a glyph", 1, BYTE_BLUE)
    return pic


def write_bmp(path, pic):
    colours = []
    for row in pic.px:
        for c in row:
            if c not in colours:
                colours.append(c)
    if len(colours) > 256:
        raise SystemExit("too many colours for 8 bits per pixel")
    index = {c: i for i, c in enumerate(colours)}
    stride = (WIDTH + 3) // 4 * 4
    rows = []
    for row in reversed(pic.px):  # positive height = bottom-up rows
        line = bytes(index[c] for c in row)
        rows.append(line + bytes(stride - len(line)))
    pixels = b"".join(rows)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0,
                       len(pixels), 2835, 2835, len(colours), len(colours))
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    with open(path, "wb") as f:
        f.write(header + info + palette + pixels)


def main(argv):
    out_path = argv[1] if len(argv) > 1 else os.path.join(HERE, "about_logo.bmp")
    font = load_font(os.path.join(HERE, "font437.bmp"))
    write_bmp(out_path, draw(font))
    print("wrote %s" % out_path)


if __name__ == "__main__":
    main(sys.argv)
