#!/usr/bin/env python3
"""Draws the pictures of the findings list, the About box and its credits: ERRMARKS (the
three 12 x 12 marks: warning, error, information), ABOUTBOX (155 x 100) and the two hands
HANDA and HANDB (40 x 40). Writes 24-bit .bmp files into the resources folder.

Run from anywhere: python3 resources/art/draw_dialogs2.py
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)

GREY = (192, 192, 192)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


class Canvas:
    def __init__(self, w, h, colour):
        self.w, self.h = w, h
        self.px = [[colour] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.set(x, y, c)

    def ellipse(self, cx, cy, rx, ry, c):
        for y in range(self.h):
            for x in range(self.w):
                dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
                if dx * dx + dy * dy <= 1.0:
                    self.set(x, y, c)

    def ring(self, cx, cy, rx, ry, width, c, quadrant=None):
        for y in range(self.h):
            for x in range(self.w):
                fx, fy = x + 0.5 - cx, y + 0.5 - cy
                outer = (fx / rx) ** 2 + (fy / ry) ** 2
                inner = (fx / (rx - width)) ** 2 + (fy / (ry - width)) ** 2
                if outer <= 1.0 and inner >= 1.0:
                    if quadrant is None or quadrant(fx, fy):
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
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(int(math.floor(a + 0.5)), int(math.floor(b + 0.5))):
                    self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        r = width / 2.0
        for i in range(n + 1):
            t = i / n
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for yy in range(int(y - r), int(y + r) + 1):
                for xx in range(int(x - r), int(x + r) + 1):
                    if (xx + 0.5 - x) ** 2 + (yy + 0.5 - y) ** 2 <= r * r + 0.25:
                        self.set(xx, yy, c)

    def save(self, name):
        row = (self.w * 3 + 3) & ~3
        bits = bytearray()
        for y in range(self.h - 1, -1, -1):
            line = bytearray()
            for (r, g, b) in self.px[y]:
                line += bytes((b, g, r))
            line += b"\0" * (row - len(line))
            bits += line
        header = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(bits), 2835,
                             2835, 0, 0)
        size = 14 + len(header) + len(bits)
        data = b"BM" + struct.pack("<IHHI", size, 0, 0, 14 + len(header)) + header + bits
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


def marks():
    c = Canvas(36, 12, GREY)
    # 0 warning: a yellow triangle with a black exclamation mark.
    c.polygon([(6, 0.5), (11.5, 11), (0.5, 11)], BLACK)
    c.polygon([(6, 2.2), (10.2, 10.2), (1.8, 10.2)], (255, 255, 0))
    c.rect(5, 4, 7, 8, BLACK)
    c.rect(5, 9, 7, 10, BLACK)
    # 1 error: a red disc with a white cross.
    c.ellipse(18, 6, 5.8, 5.8, (128, 0, 0))
    c.ellipse(18, 6, 5.0, 5.0, (255, 0, 0))
    c.line(15.5, 3.5, 20.5, 8.5, WHITE, 1.6)
    c.line(20.5, 3.5, 15.5, 8.5, WHITE, 1.6)
    # 2 information: a blue disc with a white "i".
    c.ellipse(30, 6, 5.8, 5.8, (0, 0, 128))
    c.ellipse(30, 6, 5.0, 5.0, (0, 0, 255))
    c.rect(29, 2, 31, 4, WHITE)
    c.rect(29, 5, 31, 10, WHITE)
    c.rect(28, 5, 29, 6, WHITE)
    c.rect(28, 9, 32, 10, WHITE)
    c.save("errmarks.bmp")


def loop(c, cx, cy, rx, ry, colours):
    """A workflow loop: four quadrant arcs, each in its colour, with gaps at the axes."""
    quads = [lambda x, y: x < -2 and y < -2, lambda x, y: x > 2 and y < -2,
             lambda x, y: x > 2 and y > 2, lambda x, y: x < -2 and y > 2]
    for q, colour in zip(quads, colours):
        c.ring(cx, cy, rx, ry, 3, colour, q)
    # Arrowheads where each quadrant starts, pointing along the loop (clockwise).
    c.polygon([(cx - rx - 4, cy - 2), (cx - rx + 7, cy - 2), (cx - rx + 1.5, cy - 9)], colours[0])
    c.polygon([(cx - 2, cy - ry - 4), (cx - 2, cy - ry + 7), (cx + 5, cy - ry + 1.5)], colours[1])
    c.polygon([(cx + rx + 4, cy + 2), (cx + rx - 7, cy + 2), (cx + rx - 1.5, cy + 9)], colours[2])
    c.polygon([(cx + 2, cy + ry + 4), (cx + 2, cy + ry - 7), (cx - 5, cy + ry - 1.5)], colours[3])


def about():
    c = Canvas(155, 100, (255, 255, 255))
    # A sky-blue band at the top and a frame.
    for y in range(100):
        shade = int(230 - y * 0.6)
        c.rect(0, y, 155, y + 1, (shade, shade, 255))
    blue, green, red, magenta = (0, 0, 255), (0, 128, 0), (128, 0, 0), (128, 0, 128)
    loop(c, 45, 40, 32, 22, [blue, green, red, magenta])
    loop(c, 118, 70, 26, 18, [green, blue, magenta, red])
    # The link from the first loop's Performance quadrant to the second loop.
    c.line(73, 52, 94, 62, BLACK, 1.5)
    c.polygon([(96, 63.5), (88.5, 63.5), (92.5, 57.5)], BLACK)
    # A conditional diamond below the first loop.
    c.polygon([(40, 74), (52, 84), (40, 94), (28, 84)], (255, 255, 0))
    c.line(40, 74, 52, 84, BLACK)
    c.line(52, 84, 40, 94, BLACK)
    c.line(40, 94, 28, 84, BLACK)
    c.line(28, 84, 40, 74, BLACK)
    c.line(40, 63, 40, 73, BLACK, 1.2)
    for x in range(155):
        c.set(x, 0, BLACK)
        c.set(x, 99, BLACK)
    for y in range(100):
        c.set(0, y, BLACK)
        c.set(154, y, BLACK)
    c.save("aboutbox.bmp")


def hand(name, spread):
    """A raised open hand; spread tilts the fingers apart (the second drawing waves)."""
    skin, edge = (255, 204, 153), (153, 102, 51)
    c = Canvas(40, 40, GREY)
    palm = [(11, 19), (29, 19), (30, 33), (26, 39), (14, 39), (10, 33)]
    fingers = [(-9, 13.5), (-3, 15), (3, 15), (9, 13)]
    for pass_colour, grow in ((edge, 1.0), (skin, 0.0)):
        for k, (dx, length) in enumerate(fingers):
            angle = math.radians((k - 1.5) * spread)
            bx, by = 20 + dx * 0.95, 21
            tx, ty = bx + math.sin(angle) * length, by - math.cos(angle) * length
            c.line(bx, by, tx, ty, pass_colour, 4.2 + grow)
        # The thumb, out to the left.
        c.line(12, 30, 5 - spread / 6, 22 - spread / 8, pass_colour, 4.6 + grow)
        if grow:
            c.polygon([(x + (1 if x > 20 else -1), y + (1 if y > 30 else -1)) for x, y in palm],
                      pass_colour)
        else:
            c.polygon(palm, pass_colour)
    # Creases of the palm.
    c.line(15, 29, 24, 27, edge)
    c.save(name)


if __name__ == "__main__":
    marks()
    about()
    hand("handa.bmp", 6)
    hand("handb.bmp", 16)
