#!/usr/bin/env python3
"""Write the generated files of the test corpus, always the same bytes.

Usage: make_fixtures.py [folder]

They stand in for real scene files whose licence allows no copying:
- art.nfo: code page 437 art using every byte from 0xB0 to 0xDF, CR LF
  lines with one CR CR LF line, TAB-aligned text, a line over 200 columns
  and an end-of-file byte 0x1A after the last line end.
- line_ends.nfo: lone CR lines, a CR LF CR LF LF run, bare LF mixed into
  CR LF, NUL and control bytes, 0x1A inside the text and a tail of empty
  CR LF lines.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CRLF = b"\r\n"


def shade_band(width, phase):
    shades = b"\xb0\xb1\xb2\xdb\xb2\xb1"
    return bytes(shades[(x // 3 + phase) % len(shades)] for x in range(width))


def art():
    lines = []
    # The first rows are the ones a window shows, so each kind of byte and
    # line end appears there: the painting test compares those cells.
    lines.append(b"\xc9" + b"\xcd" * 76 + b"\xbb")
    lines.append(b"\xba" + b"  lumaret test art: every shade, box and block glyph".ljust(76) + b"\xba")
    lines.append(b"\xc8" + b"\xcd" * 76 + b"\xbc")
    lines.append(bytes(range(0xB0, 0xE0)))
    for phase in range(4):
        lines.append(b"  " + shade_band(72, phase))
    lines.append(b"\xda" + b"\xc4" * 20 + b"\xc2" + b"\xc4" * 20 + b"\xbf")
    lines.append(b"\xb3\tname\t\xb3\tvalue\t\t     \xb3")
    lines.append(b"\xc3" + b"\xc4" * 20 + b"\xc5" + b"\xc4" * 20 + b"\xb4")
    lines.append(b"\xb3\tgroup\t\xb3\tart and data\t\xb3")
    lines.append(b"\xb3\tsize\t\xb3\tall a glyph can be\xb3")
    lines.append(b"\xc0" + b"\xc4" * 20 + b"\xc1" + b"\xc4" * 20 + b"\xd9")
    lines.append(b"  \xd5\xcd\xcd\xb8  \xd6\xc4\xc4\xb7  \xd4\xcd\xcd\xbe  \xd3\xc4\xc4\xbd")
    lines.append(b"  \xdc\xdc\xdc\xdf\xdf\xdf\xde\xde\xdd\xdd  half blocks at each side")
    wide = b"\xdd" + b"".join(b"\xdb\xdb\xb2\xb1\xb0 " for _ in range(40)) + b"\xde"
    lines.append(wide)
    lines.append(b"\tindented by a tab, then\ttwo more\tcolumns")
    body = []
    for n in range(40):
        left = shade_band(8 + n % 16, n)
        body.append(left + b"\t" + (b"line %02d of the art, a quick brown fox" % n))
    lines.extend(body)
    out = b""
    for i, line in enumerate(lines):
        # One line ends CR CR LF: the first CR is a byte of the line.
        out += line + (b"\r" + CRLF if i == 8 else CRLF)
    return out + b"\x1a"


def line_ends():
    out = b"\x00\x05MACB" + b"\x00" * 16 + CRLF
    out += b"".join(b"mac line %d\r" % n for n in range(12))
    out += b"control \x01\x02\x07\x08\x0b\x0c\x1b[0m bytes" + CRLF
    for n in range(6):
        out += b"stanza %d" % n + b"\r\n\r\n\n"
    out += b"unix\nline\nends" + CRLF + b"mixed in" + CRLF + b"\n"
    out += b"end\x1aof\x1afile\x1abytes\x1ainside" + CRLF
    out += b"lone CR at the end of a line\r" + b"next" + CRLF
    out += CRLF * 27
    return out


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else HERE
    for name, data in (("art.nfo", art()), ("line_ends.nfo", line_ends())):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
