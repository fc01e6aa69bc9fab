#!/usr/bin/env python3
"""Draws the tool palette's button pictures and the map window's icon as 16-colour files.

Each tool gets a strip of three 24 x 24 pictures (up, pressed, disabled) under its _UP name,
which is what the palette's buttons show, and the single pictures _DN (pressed), _DA
(disabled) and _DP (disabled and pressed). Run from this folder; it rewrites the files.
"""
import struct

# The 16 standard colours, by index.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, NAVY, SILVER, GREY, RED, WHITE, BLUE, DARKRED = 0, 4, 7, 8, 9, 15, 12, 1
CELL = 24


class Canvas:
    def __init__(self, w, h, fill=SILVER):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def get(self, x, y):
        return self.px[y][x]

    def line(self, x0, y0, x1, y1, c, dash=0):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err, n = dx + dy, 0
        while True:
            if not dash or (n // dash) % 2 == 0:
                self.set(x0, y0, c)
            n += 1
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def rect(self, l, t, r, b, c):
        for x in range(l, r + 1):
            self.set(x, t, c)
            self.set(x, b, c)
        for y in range(t, b + 1):
            self.set(l, y, c)
            self.set(r, y, c)

    def fill(self, l, t, r, b, c):
        for y in range(t, b + 1):
            for x in range(l, r + 1):
                self.set(x, y, c)

    def polygon(self, pts, c):
        ys = [p[1] for p in pts]
        for y in range(min(ys), max(ys) + 1):
            xs = []
            for i in range(len(pts)):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
                if y0 == y1:
                    continue
                if min(y0, y1) <= y < max(y0, y1):
                    xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(int(round(a)), int(round(b)) + 1):
                    self.set(x, y, c)
        for i in range(len(pts)):
            self.line(*pts[i], *pts[(i + 1) % len(pts)], c)

    def ellipse(self, cx, cy, rx, ry, c):
        import math
        steps = 4 * (rx + ry) * 2
        last = None
        for i in range(steps + 1):
            a = 2 * math.pi * i / steps
            p = (int(round(cx + rx * math.cos(a))), int(round(cy + ry * math.sin(a))))
            if last:
                self.line(*last, *p, c)
            last = p

    def blit(self, other, ox, oy, transparent=None):
        for y in range(other.h):
            for x in range(other.w):
                c = other.get(x, y)
                if c != transparent:
                    self.set(ox + x, oy + y, c)


def symbol(name):
    """The tool's picture on a transparent ground (None), 18 x 18."""
    s = Canvas(18, 18, None)
    if name == "PTR":
        s.polygon([(5, 2), (5, 15), (8, 12), (11, 17), (13, 16), (10, 11), (14, 11)], BLACK)
        s.polygon([(6, 4), (6, 12), (8, 10), (11, 15), (11, 14), (9, 10), (12, 10)], WHITE)
    elif name == "WFT":
        s.ellipse(9, 9, 8, 5, NAVY)
        s.polygon([(9, 1), (12, 4), (9, 7)], NAVY)
        s.polygon([(9, 11), (6, 14), (9, 17)], NAVY)
    elif name == "CND":
        s.polygon([(9, 1), (17, 9), (9, 17), (1, 9)], BLACK)
        s.polygon([(9, 3), (15, 9), (9, 15), (3, 9)], WHITE)
    elif name == "NRM":
        s.line(1, 15, 13, 4, BLACK)
        s.line(2, 15, 14, 4, BLACK)
        s.polygon([(16, 2), (9, 4), (14, 9)], BLACK)
    elif name == "EXC":
        s.line(1, 15, 13, 4, DARKRED, dash=2)
        s.line(2, 15, 14, 4, DARKRED, dash=2)
        s.polygon([(16, 2), (9, 4), (14, 9)], DARKRED)
    elif name == "TXT":
        # A letter over two lines of text.
        for dx in (0, 1):
            s.line(3 + dx, 11, 8 + dx, 1, BLACK)
            s.line(8 + dx, 1, 13 + dx, 11, BLACK)
        s.line(6, 7, 11, 7, BLACK)
        for y in (14, 16):
            s.line(2, y, 16, y, GREY)
    return s


def button(name, pressed, disabled):
    c = Canvas(CELL, CELL, SILVER)
    if pressed:
        c.line(0, 0, CELL - 1, 0, GREY)
        c.line(0, 0, 0, CELL - 1, GREY)
        c.line(1, 1, CELL - 2, 1, BLACK)
        c.line(1, 1, 1, CELL - 2, BLACK)
        c.line(0, CELL - 1, CELL - 1, CELL - 1, WHITE)
        c.line(CELL - 1, 0, CELL - 1, CELL - 1, WHITE)
        # A latched button shows a lighter, dotted face.
        for y in range(2, CELL - 1):
            for x in range(2, CELL - 1):
                if (x + y) % 2 == 0:
                    c.set(x, y, WHITE)
    else:
        c.line(0, 0, CELL - 1, 0, WHITE)
        c.line(0, 0, 0, CELL - 1, WHITE)
        c.line(0, CELL - 1, CELL - 1, CELL - 1, BLACK)
        c.line(CELL - 1, 0, CELL - 1, CELL - 1, BLACK)
        c.line(1, CELL - 2, CELL - 2, CELL - 2, GREY)
        c.line(CELL - 2, 1, CELL - 2, CELL - 2, GREY)
    s = symbol(name)
    off = 3 + (1 if pressed else 0)
    if disabled:
        shape = Canvas(s.w, s.h, None)
        for y in range(s.h):
            for x in range(s.w):
                if s.get(x, y) is not None and s.get(x, y) != WHITE:
                    shape.set(x, y, GREY)
        emboss = Canvas(s.w, s.h, None)
        for y in range(s.h):
            for x in range(s.w):
                if shape.get(x, y) is not None:
                    emboss.set(x, y, WHITE)
        c.blit(emboss, off + 1, off + 1, None)
        c.blit(shape, off, off, None)
    else:
        c.blit(s, off, off, None)
    return c


def write_bmp(path, canvas):
    w, h = canvas.w, canvas.h
    stride = ((w + 7) // 8) * 4
    rows = b""
    for y in range(h - 1, -1, -1):
        row = bytearray()
        for x in range(0, w, 2):
            hi = canvas.get(x, y)
            lo = canvas.get(x + 1, y) if x + 1 < w else 0
            row.append((hi << 4) | lo)
        rows += bytes(row) + b"\0" * (stride - len(row))
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 4, 0, len(rows), 0, 0, 16, 0)
    offset = 14 + len(info) + len(colours)
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    with open(path, "wb") as f:
        f.write(header + info + colours + rows)


def write_ico(path, canvas, transparent):
    w, h = canvas.w, canvas.h
    stride = ((w + 7) // 8) * 4
    xor = b""
    for y in range(h - 1, -1, -1):
        row = bytearray()
        for x in range(0, w, 2):
            a = canvas.get(x, y)
            b = canvas.get(x + 1, y)
            a = 0 if a == transparent else a
            b = 0 if b == transparent else b
            row.append((a << 4) | b)
        xor += bytes(row) + b"\0" * (stride - len(row))
    mask_stride = ((w + 31) // 32) * 4
    mask = b""
    for y in range(h - 1, -1, -1):
        row = bytearray(mask_stride)
        for x in range(w):
            if canvas.get(x, y) == transparent:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(row)
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    info = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    image = info + colours + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", w, h, 16, 0, 1, 4, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(directory + entry + image)


def map_icon():
    c = Canvas(32, 32, 99)
    c.fill(1, 3, 30, 28, WHITE)
    c.rect(1, 3, 30, 28, BLACK)
    c.ellipse(9, 11, 7, 4, BLUE)
    c.ellipse(22, 21, 7, 4, RED)
    c.line(14, 14, 18, 17, BLACK)
    c.polygon([(19, 18), (15, 18), (18, 15)], BLACK)
    c.polygon([(15, 22), (11, 25), (15, 28), (19, 25)], BLACK)
    return c


def main():
    for name in ("PTR", "WFT", "CND", "NRM", "EXC", "TXT"):
        up, down = button(name, False, False), button(name, True, False)
        dis, dis_down = button(name, False, True), button(name, True, True)
        strip = Canvas(3 * CELL, CELL)
        for i, picture in enumerate((up, down, dis)):
            strip.blit(picture, i * CELL, 0)
        write_bmp(name.lower() + "_up.bmp", strip)
        write_bmp(name.lower() + "_dn.bmp", down)
        write_bmp(name.lower() + "_da.bmp", dis)
        write_bmp(name.lower() + "_dp.bmp", dis_down)
    write_ico("wfmap.ico", map_icon(), 99)


if __name__ == "__main__":
    main()
