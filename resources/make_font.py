#!/usr/bin/env python3
"""Build font437.bmp, the 8 x 16 code page 437 glyph sheet Lumaret draws text with.

Usage: make_font.py [unifont.hex] [output.bmp]

The glyphs come from GNU Unifont's .hex file. The sheet is 256 x 128 pixels,
1 bit per pixel, 32 glyphs across and 8 down; glyph n sits at cell column
n % 32 and cell row n // 32, counted from the top of the displayed image.
Palette index 1 (white) is ink.
"""

import os
import struct
import sys
import unicodedata

DEFAULT_HEX = "/usr/share/unifont/unifont.hex"
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(HERE, "font437.bmp")

CELL_W, CELL_H = 8, 16
COLS, ROWS = 32, 8

# The IBM PC showed symbols, not control codes, for 0x01..0x1F and 0x7F; the
# cp437 codec decodes those bytes as controls, so they are listed here.
LOW_SYMBOLS = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"

# NUL, space and NBSP all draw as an empty cell; Unifont's U+0000 is a
# dashed "control picture" box which would make NUL-padded files unreadable.
BLANK_BYTES = (0x00, 0x20, 0xFF)


def code_points():
    """The Unicode character drawn for each byte value 0..255."""
    chars = ["\u0000"] + list(LOW_SYMBOLS)
    chars += [chr(b) for b in range(0x20, 0x7F)]
    chars.append("\u2302")
    chars += [bytes([b]).decode("cp437") for b in range(0x80, 0x100)]
    assert len(chars) == 256
    return [ord(c) for c in chars]


def load_hex(path, wanted):
    glyphs = {}
    with open(path, "r", encoding="ascii") as f:
        for line in f:
            line = line.strip()
            if not line or ":" not in line:
                continue
            cp_text, data = line.split(":", 1)
            cp = int(cp_text, 16)
            if cp in wanted:
                glyphs[cp] = data
    return glyphs


def is_block_or_shade(cp):
    return 0x2580 <= cp <= 0x259F


def hex_to_rows(cp, data, scaled):
    """Return 16 row bytes (MSB = leftmost pixel) for one Unifont glyph."""
    if len(data) == 32:
        return [int(data[i:i + 2], 16) for i in range(0, 32, 2)]
    if len(data) != 64:
        raise ValueError("U+%04X: unexpected glyph length %d" % (cp, len(data)))
    wide = [int(data[i:i + 4], 16) for i in range(0, 64, 4)]
    if is_block_or_shade(cp) or all((w & 0xFF) == 0 for w in wide):
        return [w >> 8 for w in wide]
    # Squeeze 16 columns into 8; OR keeps one-pixel strokes from vanishing.
    scaled.append(cp)
    rows = []
    for w in wide:
        r = 0
        for x in range(8):
            pair = (w >> (14 - 2 * x)) & 3
            r = (r << 1) | (1 if pair else 0)
        rows.append(r)
    return rows


# Box drawing ---------------------------------------------------------------
#
# Lines must meet their neighbours exactly, so every box glyph is checked
# against a fixed grid: single verticals on column 4, double on columns 3 and
# 5; single horizontals on row 7, double on rows 6 and 8.  Unifont follows
# this grid; a glyph that does not is redrawn from its Unicode name.

V_COLS = {1: (4,), 2: (3, 5)}
H_ROWS = {1: (7,), 2: (6, 8)}
WEIGHTS = {"LIGHT": 1, "SINGLE": 1, "DOUBLE": 2}
DIRS = {
    "UP": ("up",), "DOWN": ("down",), "LEFT": ("left",), "RIGHT": ("right",),
    "VERTICAL": ("up", "down"), "HORIZONTAL": ("left", "right"),
}


def box_arms(cp):
    """Map arm -> weight (1 single, 2 double) from the character's name."""
    name = unicodedata.name(chr(cp))
    assert name.startswith("BOX DRAWINGS "), name
    words = name[len("BOX DRAWINGS "):].split()
    overall = WEIGHTS.get(words[0])
    arms = {}
    for clause in " ".join(words).split(" AND "):
        pw = [w for w in clause.split() if w in WEIGHTS]
        weight = WEIGHTS[pw[-1]] if pw else overall
        for w in clause.split():
            for arm in DIRS.get(w, ()):
                arms[arm] = weight
    if not arms or None in arms.values():
        raise ValueError("cannot read box drawing name %r" % name)
    return arms


def pixel(rows, x, y):
    return (rows[y] >> (7 - x)) & 1


def box_fits_grid(rows, arms):
    """True if every edge of the cell is crossed exactly where the grid says."""
    def cols_on_row(y):
        return tuple(x for x in range(8) if pixel(rows, x, y))

    def rows_on_col(x):
        return tuple(y for y in range(16) if pixel(rows, x, y))

    want = {
        "up": V_COLS.get(arms.get("up"), ()),
        "down": V_COLS.get(arms.get("down"), ()),
        "left": H_ROWS.get(arms.get("left"), ()),
        "right": H_ROWS.get(arms.get("right"), ()),
    }
    # Check the first and last two rows/columns so that a line merely
    # touching the edge with a jog does not pass.
    return (cols_on_row(0) == want["up"] and cols_on_row(1) == want["up"]
            and cols_on_row(15) == want["down"] and cols_on_row(14) == want["down"]
            and rows_on_col(0) == want["left"] and rows_on_col(1) == want["left"]
            and rows_on_col(7) == want["right"] and rows_on_col(6) == want["right"])


def draw_box(arms):
    """Draw a box-drawing glyph on the grid from its arms."""
    grid = [[0] * 8 for _ in range(16)]
    up, down = arms.get("up", 0), arms.get("down", 0)
    left, right = arms.get("left", 0), arms.get("right", 0)
    v_cross, h_cross = max(left, right), max(up, down)

    # Each line of an arm runs from the cell edge to a stop.  Against a double
    # crossing line it stops at the near line where something continues on
    # its side (a tee, or the inside of a corner), otherwise at the far line
    # so the corner closes.
    for _arm, weight, edge, near, far, centre in (
            ("up", up, 0, 6, 8, 7), ("down", down, 15, 8, 6, 8)):
        for x in V_COLS.get(weight, ()):
            if v_cross == 2:
                if x == 4:  # a single line runs straight on through a crossing
                    side = left and right and not (up and down)
                else:
                    side = left if x < 4 else right
                stop = near if side else far
            else:
                stop = 7 if v_cross else centre
            for y in range(min(edge, stop), max(edge, stop) + 1):
                grid[y][x] = 1
    for _arm, weight, edge, near, far, centre in (
            ("left", left, 0, 3, 5, 3), ("right", right, 7, 5, 3, 4)):
        for y in H_ROWS.get(weight, ()):
            if h_cross == 2:
                if y == 7:
                    side = up and down and not (left and right)
                else:
                    side = up if y < 7 else down
                stop = near if side else far
            else:
                stop = 4 if h_cross else centre
            for x in range(min(edge, stop), max(edge, stop) + 1):
                grid[y][x] = 1
    return [int("".join(str(v) for v in row), 2) for row in grid]


def fixed_block_rows(cp):
    """The exact IBM PC block and shade cells, which must tile edge to edge."""
    full = [0xFF] * 16
    table = {
        0x2588: full,                             # full block
        0x2584: [0x00] * 8 + [0xFF] * 8,          # lower half
        0x2580: [0xFF] * 8 + [0x00] * 8,          # upper half
        0x258C: [0xF0] * 16,                      # left half
        0x2590: [0x0F] * 16,                      # right half
        0x2591: [0x88, 0x22] * 8,                 # light shade
        0x2592: [0xAA, 0x55] * 8,                 # medium shade
        0x2593: [0xEE, 0xBB] * 8,                 # dark shade
    }
    return table.get(cp)


def build_glyphs(hex_path, log):
    cps = code_points()
    unifont = load_hex(hex_path, set(cps))
    scaled, generated = [], []
    glyphs = []
    for byte, cp in enumerate(cps):
        if byte in BLANK_BYTES:
            glyphs.append([0] * 16)
            continue
        data = unifont.get(cp)
        rows = hex_to_rows(cp, data, scaled) if data else None
        want = fixed_block_rows(cp)
        if want is not None and rows != want:
            rows = want
            generated.append((byte, cp))
        elif 0x2500 <= cp <= 0x257F:
            arms = box_arms(cp)
            if rows is None or not box_fits_grid(rows, arms):
                rows = draw_box(arms)
                generated.append((byte, cp))
            assert box_fits_grid(rows, arms), "U+%04X" % cp
        if rows is None:
            raise SystemExit("U+%04X (byte 0x%02X) is missing from %s" % (cp, byte, hex_path))
        glyphs.append(rows)
    log("blank by design: " + ", ".join("0x%02X" % b for b in BLANK_BYTES))
    log("wide glyphs scaled to 8 columns: " +
        (", ".join("U+%04X" % cp for cp in scaled) or "none"))
    log("glyphs drawn by this script instead of Unifont: " +
        (", ".join("0x%02X (U+%04X)" % g for g in generated) or "none"))
    return glyphs


def write_bmp(path, glyphs):
    width, height = CELL_W * COLS, CELL_H * ROWS
    stride = width // 8  # 32 bytes, already a multiple of 4
    top_down = []
    for y in range(height):
        row = bytearray(stride)
        cell_row, gy = divmod(y, CELL_H)
        for cell_col in range(COLS):
            row[cell_col] = glyphs[cell_row * COLS + cell_col][gy]
        top_down.append(bytes(row))
    pixels = b"".join(reversed(top_down))  # positive height = bottom-up rows
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])  # B, G, R, reserved
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 1, 0,
                       len(pixels), 2835, 2835, 2, 2)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    with open(path, "wb") as f:
        f.write(header + info + palette + pixels)


def main(argv):
    hex_path = argv[1] if len(argv) > 1 else DEFAULT_HEX
    out_path = argv[2] if len(argv) > 2 else DEFAULT_OUT
    glyphs = build_glyphs(hex_path, print)
    write_bmp(out_path, glyphs)
    print("wrote %s" % out_path)


if __name__ == "__main__":
    main(sys.argv)
