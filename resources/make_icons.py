#!/usr/bin/env python3
"""Build lumaret.ico (application) and document.ico (associated files).

Usage: make_icons.py [output folder]

Each icon holds an image for every size Windows draws at 100 % to 200 % and in
Explorer's views: up to 64 pixels as 32-bit BMPs with alpha, the layout every
Windows version reads, and 256 pixels as a PNG, which keeps the file small.
"""

import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
# Sizes from this one up are stored as PNG.
PNG_FROM = 256

NAVY = (28, 44, 100)
NAVY_EDGE = (12, 20, 52)
GLYPH_GREY = (214, 218, 226)
BYTE_BLUE = (120, 140, 196)
CURSOR_AMBER = (255, 176, 0)
PAGE_WHITE = (255, 255, 255)
PAGE_EDGE = (118, 118, 118)
FOLD_GREY = (214, 214, 214)
TEXT_GREY = (176, 184, 204)

SUBSAMPLES = 4


class Canvas:
    def __init__(self, size):
        self.size = size
        self.px = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]

    def fill(self, inside, colour, alpha=1.0, bounds=None):
        """Paint the region where inside(x, y) holds, antialiased by coverage.

        bounds (x0, y0, x1, y1), when given, holds the whole region: only the
        pixels it touches are sampled, which keeps the 256 pixel images quick.
        """
        n = SUBSAMPLES
        xs, ys = range(self.size), range(self.size)
        if bounds is not None:
            x0, y0, x1, y1 = bounds
            xs = range(max(0, math.floor(x0)), min(self.size, math.ceil(x1)))
            ys = range(max(0, math.floor(y0)), min(self.size, math.ceil(y1)))
        for py in ys:
            for px in xs:
                hits = sum(inside(px + (i + 0.5) / n, py + (j + 0.5) / n)
                           for i in range(n) for j in range(n))
                if hits:
                    self._over(px, py, colour, alpha * hits / (n * n))

    def _over(self, x, y, colour, a):
        r, g, b, da = self.px[y][x]
        out_a = a + da * (1 - a)
        mix = [(c * a + d * da * (1 - a)) / out_a
               for c, d in zip(colour, (r, g, b))]
        self.px[y][x] = (mix[0], mix[1], mix[2], out_a)

    def rect(self, x0, y0, x1, y1, colour):
        self.fill(lambda x, y: x0 <= x < x1 and y0 <= y < y1, colour,
                  bounds=(x0, y0, x1, y1))

    def rounded(self, x0, y0, x1, y1, radius, colour):
        def inside(x, y):
            if not (x0 <= x < x1 and y0 <= y < y1):
                return False
            cx = min(max(x, x0 + radius), x1 - radius)
            cy = min(max(y, y0 + radius), y1 - radius)
            return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
        self.fill(inside, colour, bounds=(x0, y0, x1, y1))

    def polygon(self, points, colour):
        def inside(x, y):
            hit = False
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                    hit = not hit
            return hit
        xs = [x for x, _ in points]
        ys = [y for _, y in points]
        self.fill(inside, colour, bounds=(min(xs), min(ys), max(xs), max(ys)))


def draw_mark(c, x0, y0, side):
    """Lumaret's mark: a navy tile with a block 'L' and an amber cursor.

    Coordinates are sixteenths of the tile, snapped to whole pixels so the
    letter stays as crisp as the bitmap font it stands for.
    """
    def p(units):
        return round(units * side / 16)

    c.rounded(x0, y0, x0 + side, y0 + side, side / 7, NAVY_EDGE)
    edge = max(1, p(0.75))
    c.rounded(x0 + edge, y0 + edge, x0 + side - edge, y0 + side - edge,
              side / 7 - edge, NAVY)

    def box(ux0, uy0, ux1, uy1, colour):
        c.rect(x0 + p(ux0), y0 + p(uy0), x0 + max(p(ux1), p(ux0) + 1),
               y0 + max(p(uy1), p(uy0) + 1), colour)

    box(3, 3, 6, 13, GLYPH_GREY)
    box(3, 10, 10, 13, GLYPH_GREY)
    box(11, 11, 13, 13, CURSOR_AMBER)
    # Rows of "bytes" beside the letter; on smaller tiles they only add noise.
    if side >= 32:
        for row, runs in enumerate(((7, 9, 10, 13), (7, 8, 9, 12), (7, 10, 11, 12))):
            uy = 3.5 + row * 2.0
            for ux0, ux1 in zip(runs[::2], runs[1::2]):
                box(ux0, uy, ux1, uy + 1, BYTE_BLUE)


def app_icon(size):
    c = Canvas(size)
    draw_mark(c, 0, 0, size)
    return c


def document_icon(size):
    c = Canvas(size)
    u = size / 16
    left, right, top, bottom = round(2 * u), round(14 * u), 0, size
    fold = round(4 * u)
    outline = [(left, top), (right - fold, top), (right, top + fold),
               (right, bottom), (left, bottom)]
    c.polygon(outline, PAGE_EDGE)
    inset = 1
    c.polygon([(left + inset, top + inset), (right - fold - 0.42, top + inset),
               (right - inset, top + fold + 0.42), (right - inset, bottom - inset),
               (left + inset, bottom - inset)], PAGE_WHITE)
    c.polygon([(right - fold, top), (right - fold, top + fold), (right, top + fold)],
              PAGE_EDGE)
    c.polygon([(right - fold + 1, top + 1.42), (right - fold + 1, top + fold - 1),
               (right - 1.42, top + fold - 1)], FOLD_GREY)
    if size >= 32:
        for row in range(2):
            y = round((2.5 + 2 * row) * u)
            c.rect(left + round(2 * u), y, right - fold - round(u), y + round(u),
                   TEXT_GREY)
    mark = round(9 * u)
    draw_mark(c, (left + right - mark) // 2, bottom - mark - round(1.5 * u), mark)
    return c


def ico_image(canvas):
    size = canvas.size
    xor = bytearray()
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for y in reversed(range(size)):  # BMP rows run bottom-up
        bits = bytearray(mask_stride)
        for x in range(size):
            r, g, b, a = canvas.px[y][x]
            alpha = round(a * 255)
            if alpha == 0:
                r = g = b = 0
                bits[x // 8] |= 0x80 >> (x % 8)
            xor += bytes((round(b), round(g), round(r), alpha))
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    return header + bytes(xor) + bytes(mask)


def png_image(canvas):
    rows = bytearray()
    for y in range(canvas.size):
        rows.append(0)  # no filter
        for r, g, b, a in canvas.px[y]:
            alpha = round(a * 255)
            rows += bytes((round(r), round(g), round(b), alpha) if alpha else (0, 0, 0, 0))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data)))

    header = struct.pack(">IIBBBBB", canvas.size, canvas.size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def write_ico(path, canvases):
    images = [png_image(c) if c.size >= PNG_FROM else ico_image(c) for c in canvases]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for c, data in zip(canvases, images):
        dim = c.size if c.size < 256 else 0
        out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


def main(argv):
    out_dir = argv[1] if len(argv) > 1 else HERE
    for name, draw in (("lumaret.ico", app_icon), ("document.ico", document_icon)):
        path = os.path.join(out_dir, name)
        write_ico(path, [draw(s) for s in SIZES])
        print("wrote %s" % path)


if __name__ == "__main__":
    main(sys.argv)
