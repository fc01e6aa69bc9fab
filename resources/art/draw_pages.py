#!/usr/bin/env python3
"""Draws the pictures of the workflow dialog's page list: GEN (the definition, a form),
CYC (cycle times, a clock), VAL (values, a stack of coins) and STY (styles, a loop in four
colours), each 80 x 52 pixels, plain on light grey and selected (the _S pictures) on dark
blue. The bottom rows stay free for the page's name, which the dialog writes over them.
Writes 16-colour .bmp files into resources/pages.

Run from anywhere: python3 resources/art/draw_pages.py
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(os.path.dirname(HERE), "pages")

# The sixteen colours of the standard palette.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)

W, H = 80, 52
# Rows kept free at the bottom for the caption.
CAPTION = 10


class Canvas:
    def __init__(self, background):
        self.px = [[background] * W for _ in range(H)]

    def set(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1):
            self.set(x, y0, c)
            self.set(x, y1 - 1, c)
        for y in range(y0, y1):
            self.set(x0, y, c)
            self.set(x1 - 1, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.set(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def ellipse(self, cx, cy, rx, ry, c, test=None):
        for y in range(H):
            for x in range(W):
                dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
                if dx * dx + dy * dy <= 1.0 and (test is None or test(x + 0.5 - cx, y + 0.5 - cy)):
                    self.set(x, y, c)

    def ring(self, cx, cy, rx, ry, width, c, test=None):
        for y in range(H):
            for x in range(W):
                fx, fy = x + 0.5 - cx, y + 0.5 - cy
                outer = (fx / rx) ** 2 + (fy / ry) ** 2
                inner = (fx / (rx - width)) ** 2 + (fy / (ry - width)) ** 2
                if outer <= 1.0 and inner >= 1.0 and (test is None or test(fx, fy)):
                    self.set(x, y, c)

    def polygon(self, pts, c):
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(math.ceil(max(ys))) + 1):
            yc = y + 0.5
            xs = []
            for i in range(len(pts)):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(int(round(a)), int(round(b))):
                    self.set(x, y, c)


def form(c, ink):
    """A filled-in form: a sheet with a folded corner, a title and lines of text."""
    x0, y0, x1, y1 = 25, 3, 55, H - CAPTION - 1
    c.rect(x0 + 2, y0 + 2, x1 + 2, y1 + 2, GREY if ink == BLACK else BLACK)
    c.rect(x0, y0, x1, y1, WHITE)
    c.frame(x0, y0, x1, y1, BLACK)
    fold = 7
    c.polygon([(x1 - fold, y0), (x1, y0 + fold), (x1 - fold, y0 + fold)], SILVER)
    c.line(x1 - fold, y0, x1 - fold, y0 + fold, BLACK)
    c.line(x1 - fold, y0 + fold, x1 - 1, y0 + fold, BLACK)
    c.rect(x1 - fold + 1, y0, x1, y0 + 1, ink if ink != BLACK else SILVER)
    c.rect(x0 + 4, y0 + 4, x0 + 18, y0 + 7, NAVY)
    for k, length in enumerate((22, 18, 22, 14, 20)):
        y = y0 + 11 + 5 * k
        if y + 1 < y1 - 2:
            c.rect(x0 + 4, y, x0 + 4 + length, y + 1, GREY)
    c.ring(x0 + 20, y1 - 6, 5, 3.5, 1.2, RED)


def clock(c, ink):
    """A clock face at ten past two."""
    cx, cy, r = 40, 21, 17
    c.ellipse(cx + 2, cy + 2, r, r, GREY if ink == BLACK else BLACK)
    c.ellipse(cx, cy, r, r, BLACK)
    c.ellipse(cx, cy, r - 2, r - 2, WHITE)
    for hour in range(12):
        a = math.radians(hour * 30)
        inner = r - 5 if hour % 3 == 0 else r - 4
        c.line(round(cx + math.sin(a) * inner), round(cy - math.cos(a) * inner),
               round(cx + math.sin(a) * (r - 3)), round(cy - math.cos(a) * (r - 3)), BLACK)
    for angle, length, colour in ((70, 8, BLACK), (60, 12, BLACK), (190, 13, RED)):
        a = math.radians(angle)
        c.line(cx, cy, round(cx + math.sin(a) * length), round(cy - math.cos(a) * length), colour)
        if colour == BLACK:
            c.line(cx + 1, cy, round(cx + 1 + math.sin(a) * length),
                   round(cy - math.cos(a) * length), colour)
    c.rect(cx - 1, cy - 1, cx + 2, cy + 2, BLACK)


def coins(c, ink):
    """A stack of gold coins with one lying beside it."""
    def coin(cx, cy):
        c.ellipse(cx, cy + 1.5, 11, 4, OLIVE)
        c.rect(cx - 11, int(cy), cx + 11, int(cy + 2), OLIVE)
        c.ellipse(cx, cy, 11, 4, YELLOW)
        c.ring(cx, cy, 11, 4, 1, OLIVE)
    for k in range(6):
        coin(34, 36 - 4 * k)
    coin(56, 36)
    c.ring(34, 16, 6, 2, 1, OLIVE)
    # The sign of money on the coin on top.
    c.line(34, 14, 34, 18, OLIVE)


def loop(c, ink):
    """A workflow loop whose four quadrants have four colours, with an arrowhead each."""
    cx, cy, rx, ry = 40, 21, 24, 15
    colours = [BLUE, RED, GREEN, PURPLE]
    tests = [lambda x, y: x < 0 and y < 0, lambda x, y: x >= 0 and y < 0,
             lambda x, y: x >= 0 and y >= 0, lambda x, y: x < 0 and y >= 0]
    for colour, test in zip(colours, tests):
        c.ring(cx, cy, rx, ry, 2.2, colour, test)
    # Arrowheads where each quadrant begins.
    c.polygon([(cx - 1, cy - ry - 3), (cx + 5, cy - ry + 1), (cx - 1, cy - ry + 4)], RED)
    c.polygon([(cx + rx + 3, cy - 1), (cx + rx - 1, cy + 5), (cx + rx - 4, cy - 1)], GREEN)
    c.polygon([(cx + 1, cy + ry + 3), (cx - 5, cy + ry - 1), (cx + 1, cy + ry - 4)], PURPLE)
    c.polygon([(cx - rx - 3, cy + 1), (cx - rx + 1, cy - 5), (cx - rx + 4, cy + 1)], BLUE)
    c.line(cx - 8, cy - 2, cx + 8, cy - 2, GREY if ink == BLACK else SILVER)
    c.line(cx - 6, cy + 2, cx + 6, cy + 2, GREY if ink == BLACK else SILVER)


def write_bmp(path, canvas):
    stride = ((W * 4 + 31) // 32) * 4
    rows = []
    for y in reversed(range(H)):
        row = bytearray()
        for x in range(0, W, 2):
            row.append((canvas.px[y][x] << 4) | canvas.px[y][x + 1])
        row.extend(b"\0" * (stride - len(row)))
        rows.append(bytes(row))
    bits = b"".join(rows)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 4, 0, len(bits), 0, 0, 16, 0)
    offset = 14 + len(header) + len(palette)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset)
    with open(path, "wb") as f:
        f.write(file_header + header + palette + bits)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw in (("gen", form), ("cyc", clock), ("val", coins), ("sty", loop)):
        for suffix, background, ink in (("", SILVER, BLACK), ("_s", NAVY, WHITE)):
            c = Canvas(background)
            draw(c, ink)
            write_bmp(os.path.join(OUT, name + suffix + ".bmp"), c)


if __name__ == "__main__":
    main()
