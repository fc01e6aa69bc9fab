#!/usr/bin/env python3
"""Draws the tool-bar button strips (84 x 28, 16 colours: up, pressed and disabled
pictures of 28 x 28 side by side) and the program's icon, into this folder and its parent.
Run it again after changing a drawing; the files it writes are kept in the repository."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# The 16 standard colours, by index.
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, DRED, DGREEN, OLIVE, NAVY, PURPLE, TEAL, LGREY, GREY, RED, GREEN, YELLOW, BLUE, \
    MAGENTA, CYAN, WHITE = range(16)
SIZE = 28
LIGHT = (WHITE, LGREY, YELLOW, CYAN, GREEN)

# A 5 x 7 font for the few letters the pictures carry.
FONT = {
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'B': ["11110", "10001", "11110", "10001", "10001", "10001", "11110"],
    'N': ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    'S': ["01111", "10000", "01110", "00001", "00001", "10001", "01110"],
    '$': ["00100", "01111", "10100", "01110", "00101", "11110", "00100"],
    '+': ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
    '-': ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    '=': ["00000", "11111", "00000", "11111", "00000", "00000", "00000"],
}


class Glyph:
    """A 28 x 28 picture of colour indexes; None is the button face."""

    def __init__(self):
        self.px = [[None] * SIZE for _ in range(SIZE)]

    def dot(self, x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c, fill=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                if edge:
                    self.dot(x, y, c)
                elif fill is not None:
                    self.dot(x, y, fill)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.dot(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def ellipse(self, cx, cy, rx, ry, c, fill=None):
        for y in range(SIZE):
            for x in range(SIZE):
                d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
                if fill is not None and d < 0.75:
                    self.dot(x, y, fill)
                if 0.75 <= d <= 1.15:
                    self.dot(x, y, c)

    def text(self, x, y, s, c, scale=1):
        for ch in s:
            rows = FONT[ch]
            for ry, row in enumerate(rows):
                for rx, bit in enumerate(row):
                    if bit == '1':
                        for sy in range(scale):
                            for sx in range(scale):
                                self.dot(x + rx * scale + sx, y + ry * scale + sy, c)
            x += 6 * scale


def folder(g):
    g.rect(5, 9, 20, 20, BLACK, YELLOW)
    g.rect(5, 7, 11, 9, BLACK, YELLOW)
    g.line(9, 20, 13, 13, BLACK)
    g.line(13, 13, 23, 13, BLACK)
    g.line(23, 13, 20, 20, BLACK)


def floppy(g):
    g.rect(6, 5, 21, 21, BLACK, NAVY)
    g.rect(9, 5, 18, 11, BLACK, WHITE)
    g.rect(15, 6, 17, 10, NAVY, NAVY)
    g.rect(9, 14, 18, 21, BLACK, LGREY)


def printer(g):
    g.rect(9, 4, 19, 11, BLACK, WHITE)
    g.rect(5, 11, 22, 19, BLACK, LGREY)
    g.line(7, 13, 20, 13, GREY)
    g.dot(19, 16, GREEN)
    g.rect(9, 17, 19, 22, BLACK, WHITE)


def scissors(g):
    g.line(9, 4, 16, 16, BLACK)
    g.line(18, 4, 11, 16, BLACK)
    g.ellipse(9, 19, 3, 3, NAVY)
    g.ellipse(18, 19, 3, 3, NAVY)


def copy_pages(g):
    g.rect(5, 4, 15, 17, BLACK, WHITE)
    g.rect(11, 9, 21, 22, BLACK, WHITE)
    for y in (12, 15, 18):
        g.line(13, y, 19, y, NAVY)


def clipboard(g):
    g.rect(6, 6, 19, 22, BLACK, OLIVE)
    g.rect(10, 4, 15, 7, BLACK, GREY)
    g.rect(12, 11, 22, 23, BLACK, WHITE)
    for y in (14, 17, 20):
        g.line(14, y, 20, y, NAVY)


def cross(g):
    for d in (-1, 0, 1):
        g.line(7 + d, 7, 20 + d, 20, RED)
        g.line(20 + d, 7, 7 + d, 20, RED)


def magnifier(g, sign):
    g.ellipse(11, 11, 6, 6, BLACK, WHITE)
    for d in (0, 1):
        g.line(15 + d, 16, 21 + d, 22, BLACK)
    g.text(9, 8, sign, BLUE)


def loop(g, colours=(BLUE, BLUE, BLUE, BLUE)):
    # The workflow loop: four quarters of an ellipse with an arrowhead each.
    cx, cy, rx, ry = 13.5, 13.5, 9, 7
    for y in range(SIZE):
        for x in range(SIZE):
            d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
            if 0.8 <= d <= 1.2:
                q = (0 if x < cx else 1) if y < cy else (3 if x < cx else 2)
                g.dot(x, y, colours[q])
    g.line(5, 9, 7, 11, BLACK)
    g.line(20, 18, 22, 16, BLACK)


def clock(g):
    g.ellipse(13.5, 13.5, 8, 8, BLACK, WHITE)
    g.line(13, 13, 13, 7, BLACK)
    g.line(13, 13, 18, 15, RED)


def styles(g):
    g.line(5, 8, 22, 8, BLACK)
    for x in range(5, 23, 4):
        g.line(x, 13, x + 1, 13, BLUE)
    for x in range(5, 23, 2):
        g.dot(x, 18, RED)
    g.line(18, 4, 23, 23, OLIVE)


def letter(g, ch, colour=NAVY):
    g.text(9, 7, ch, colour, 2)


def triangles(g, up):
    for i in range(7):
        y = 9 + i if up else 19 - i
        g.line(14 - i, y, 13 + i, y, NAVY)
    g.rect(7, 20 if up else 6, 20, 21 if up else 7, BLACK)


def recalc(g):
    g.rect(6, 4, 21, 23, BLACK, GREY)
    g.rect(8, 6, 19, 10, BLACK, GREEN)
    for y in (13, 17, 21):
        for x in (9, 13, 17):
            g.rect(x, y - 1, x + 2, y, BLACK, WHITE)


DRAWINGS = {
    "opn_up": folder, "sav_up": floppy, "pmp_up": printer, "cut_up": scissors,
    "cpy_up": copy_pages, "pst_up": clipboard, "del_up": cross,
    "zin_up": lambda g: magnifier(g, '+'), "zot_up": lambda g: magnifier(g, '-'),
    "grl_up": loop, "cyc_up": clock, "val_up": lambda g: letter(g, '$', DGREEN),
    "sty_up": styles,
    "vwcyc": lambda g: (loop(g, (GREY, GREY, GREY, GREY)), g.ellipse(13.5, 13.5, 4, 4, RED)),
    "vwval": lambda g: (loop(g, (GREY, GREY, GREY, GREY)), g.text(11, 10, '$', DGREEN)),
    "vwnone": lambda g: loop(g, (GREY, GREY, GREY, GREY)),
    "font": lambda g: letter(g, 'A'), "col_up": lambda g: triangles(g, True),
    "exp_up": lambda g: triangles(g, False), "recalc": recalc,
}


def face(pressed):
    """The button's own picture: a grey face with a raised or a sunken edge."""
    p = [[LGREY] * SIZE for _ in range(SIZE)]
    for i in range(SIZE):
        if pressed:
            p[0][i] = p[i][0] = BLACK
            p[1][i] = p[i][1] = GREY
            p[SIZE - 1][i] = p[i][SIZE - 1] = WHITE
        else:
            p[0][i] = p[i][0] = WHITE
            p[SIZE - 1][i] = p[i][SIZE - 1] = BLACK
            if 0 < i < SIZE - 1:
                p[SIZE - 2][i] = p[i][SIZE - 2] = GREY
    return p


def picture(glyph, frame):
    p = face(frame == 1)
    shift = 1 if frame == 1 else 0
    for y in range(SIZE):
        for x in range(SIZE):
            c = glyph.px[y][x]
            if c is None:
                continue
            tx, ty = x + shift, y + shift
            if not (1 < tx < SIZE - 2 and 1 < ty < SIZE - 2):
                continue
            if frame == 2:
                # Disabled: the dark lines of the drawing embossed in grey on the face.
                if c in LIGHT:
                    continue
                if tx + 1 < SIZE - 2 and ty + 1 < SIZE - 2:
                    p[ty + 1][tx + 1] = WHITE
                p[ty][tx] = GREY
            else:
                p[ty][tx] = c
    return p


def write_bmp(path, rows):
    """A 4-bit BMP, bottom-up, rows padded to 4 bytes."""
    h, w = len(rows), len(rows[0])
    stride = ((w + 1) // 2 + 3) & ~3
    bits = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for x in range(0, w, 2):
            hi = row[x]
            lo = row[x + 1] if x + 1 < w else 0
            line.append((hi << 4) | lo)
        line += bytes(stride - len(line))
        bits += line
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in PALETTE)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 4, 0, len(bits), 2835, 2835, 16, 16)
    offset = 14 + len(info) + len(palette)
    header = struct.pack('<2sIHHI', b'BM', offset + len(bits), 0, 0, offset)
    with open(path, 'wb') as f:
        f.write(header + info + palette + bits)


def strip(name):
    g = Glyph()
    DRAWINGS[name](g)
    pictures = [picture(g, f) for f in range(3)]
    return [pictures[0][y] + pictures[1][y] + pictures[2][y] for y in range(SIZE)]


def write_icon(path):
    """A 32 x 32 icon of 32-bit colour: the workflow loop on a white page."""
    n = 32
    colours = [(0, 0, 255), (0, 128, 0), (255, 0, 0), (128, 0, 128)]
    pixels = []
    for y in range(n):
        row = []
        for x in range(n):
            r, g, b, a = 255, 255, 255, 255
            if x in (1, n - 2) or y in (1, n - 2):
                r, g, b = 0, 0, 0
            if x in (0, n - 1) or y in (0, n - 1):
                a = 0
            d = ((x - 15.5) / 11) ** 2 + ((y - 15.5) / 8) ** 2
            if 0.78 <= d <= 1.22:
                q = (0 if x < 15.5 else 1) if y < 15.5 else (3 if x < 15.5 else 2)
                r, g, b = colours[q]
            row.append((b, g, r, a))
        pixels.append(row)
    bits = b''.join(bytes(p) for row in reversed(pixels) for p in row)
    mask = bytes(4 * n)
    info = struct.pack('<IiiHHIIiiII', 40, n, 2 * n, 1, 32, 0, len(bits) + len(mask), 0, 0, 0, 0)
    image = info + bits + mask
    header = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', n, n, 0, 0, 1, 32, len(image), 6 + 16)
    with open(path, 'wb') as f:
        f.write(header + entry + image)


if __name__ == '__main__':
    for name in DRAWINGS:
        write_bmp(os.path.join(HERE, name + '.bmp'), strip(name))
    write_icon(os.path.join(HERE, '..', 'tessaly.ico'))
