#!/usr/bin/env python3
"""Draws the program's icons and its link cursor and writes them as .ico and .cur files:

  client/windows/resources/icons/   the windows' icons, named by resource id: a large icon
                                    (32 x 32) and a small one (16 x 16) for each kind of window,
                                    and the program's own icon 128 in both sizes
  installer/resources/Setup.ico     the setup window's icon (resource 101), both sizes
  client/windows/resources/Link.cur the pointer over a link in a text pane (cursor 188)
  installer/resources/kestrin.png   the program's icon at 48 x 48 for the desktop's menu (hicolor)
  plugins/fractal/icons/            Fractal's window icons, large and small, for each picture

Every picture is built here from a few filled shapes (polygons, discs, rounded boxes) in one
small palette, drawn in the manner of the classic desktop: solid colours, dark outlines and a
one-bit transparency mask. Run it again after a change and commit its output:

  python3 scripts/make_icons.py
"""

import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ICONS = os.path.join(ROOT, "client", "windows", "resources", "icons")
SETUP = os.path.join(ROOT, "installer", "resources")
FRACTAL = os.path.join(ROOT, "plugins", "fractal", "icons")

OUTLINE = (0, 0, 0)
WHITE = (255, 255, 255)
PAPER = (255, 255, 240)
FACE = (192, 192, 192)
SHADOW = (128, 128, 128)
NAVY = (0, 0, 128)
BLUE = (0, 64, 192)
SKY = (64, 160, 255)
TEAL = (0, 128, 128)
GREEN = (0, 144, 48)
YELLOW = (255, 224, 32)
ORANGE = (230, 120, 24)
RUST = (168, 72, 24)
BROWN = (120, 72, 32)
RED = (208, 32, 32)
PURPLE = (128, 32, 160)

SUPER = 4  # samples per pixel along each axis


class Canvas:
    """Shapes in a 32-unit square, drawn at `size` pixels with SUPER x SUPER samples each."""

    def __init__(self, size):
        self.size = size
        self.n = size * SUPER
        self.scale = self.n / 32.0
        self.samples = [None] * (self.n * self.n)

    def _fill(self, inside, colour, box):
        x0, y0, x1, y1 = box
        s = self.scale
        lo_x, lo_y = max(0, int(x0 * s) - 1), max(0, int(y0 * s) - 1)
        hi_x, hi_y = min(self.n, int(math.ceil(x1 * s)) + 1), min(self.n, int(math.ceil(y1 * s)) + 1)
        for sy in range(lo_y, hi_y):
            y = (sy + 0.5) / s
            for sx in range(lo_x, hi_x):
                if inside((sx + 0.5) / s, y):
                    self.samples[sy * self.n + sx] = colour

    def polygon(self, points, colour):
        xs, ys = [p[0] for p in points], [p[1] for p in points]

        def inside(x, y):
            hit = False
            j = len(points) - 1
            for i in range(len(points)):
                (xi, yi), (xj, yj) = points[i], points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit

        self._fill(inside, colour, (min(xs), min(ys), max(xs), max(ys)))

    def disc(self, cx, cy, r, colour):
        self._fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour, (cx - r, cy - r, cx + r, cy + r))

    def box(self, x0, y0, x1, y1, colour, radius=0.0):
        def inside(x, y):
            if not (x0 <= x <= x1 and y0 <= y <= y1):
                return False
            dx = max(x0 + radius - x, 0, x - (x1 - radius))
            dy = max(y0 + radius - y, 0, y - (y1 - radius))
            return dx * dx + dy * dy <= radius * radius

        self._fill(inside, colour, (x0, y0, x1, y1))

    def line(self, ax, ay, bx, by, width, colour):
        length = math.hypot(bx - ax, by - ay) or 1.0
        nx, ny = -(by - ay) / length * width / 2, (bx - ax) / length * width / 2
        self.polygon([(ax + nx, ay + ny), (bx + nx, by + ny), (bx - nx, by - ny), (ax - nx, ay - ny)], colour)

    def outlined(self, draw, colour, grow):
        """Draws a shape in the outline colour grown by `grow`, then the shape in its colour."""
        draw(grow, OUTLINE)
        draw(0.0, colour)

    def pixels(self):
        """Rows of (colour or None): a pixel is drawn when most of its samples are."""
        out = []
        for y in range(self.size):
            row = []
            for x in range(self.size):
                seen = [self.samples[(y * SUPER + j) * self.n + x * SUPER + i] for j in range(SUPER) for i in range(SUPER)]
                drawn = [c for c in seen if c is not None]
                if len(drawn) * 2 < len(seen):
                    row.append(None)
                    continue
                row.append(tuple(sum(c[k] for c in drawn) // len(drawn) for k in range(3)))
            out.append(row)
        return out


# ---------------------------------------------------------------------------------------------
# Shapes shared by several pictures.

def bubble(c, x0, y0, x1, y1, colour, tail_left=True):
    """A speech bubble with a dark outline; its tail points down."""
    def draw(g, fill):
        c.box(x0 - g, y0 - g, x1 + g, y1 + g, fill, radius=4 + g)
        tx = x0 + 4 if tail_left else x1 - 4
        d = 1 if tail_left else -1
        c.polygon([(tx - d * g, y1 - 2), (tx - d * 2 - d * g, y1 + 6 + g * 1.5), (tx + d * 7 + d * g, y1 - 2)], fill)
    c.outlined(draw, colour, 1.2)


def page(c, x0, y0, x1, y1):
    """A sheet of paper with its top right corner folded."""
    fold = 6

    def draw(g, fill):
        c.polygon([(x0 - g, y0 - g), (x1 - fold + g * 0.4, y0 - g), (x1 + g, y0 + fold - g * 0.4), (x1 + g, y1 + g),
                   (x0 - g, y1 + g)], fill)
    c.outlined(draw, PAPER, 1.2)
    c.polygon([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], FACE)


def hash_mark(c, cx, cy, size, width, colour):
    h = size / 2
    for dx in (-h / 3, h / 3):
        c.line(cx + dx + 1, cy - h, cx + dx - 1, cy + h, width, colour)
    for dy in (-h / 3, h / 3):
        c.line(cx - h, cy + dy, cx + h, cy + dy, width, colour)


def kestrel(c, cx, cy, span, colour=RUST, tips=BROWN):
    """The bird seen from below, wings spread: the program's mark."""
    s = span / 26.0

    def p(x, y):
        return (cx + x * s, cy + y * s)

    wing = [p(0, -2), p(-5, -5), p(-10, -5.5), p(-13, -3.5), p(-8, -1.5), p(-4, 1.5), p(-1.5, 3)]
    mirror = [(2 * cx - x, y) for (x, y) in wing]
    body = [p(-1.8, -4), p(1.8, -4), p(2.2, 3), p(3.2, 9), p(0, 10), p(-3.2, 9), p(-2.2, 3)]

    def draw(g, fill):
        for shape in (wing, mirror, body):
            cxs = sum(x for x, _ in shape) / len(shape)
            cys = sum(y for _, y in shape) / len(shape)
            grown = []
            for x, y in shape:
                d = math.hypot(x - cxs, y - cys) or 1.0
                grown.append((x + (x - cxs) / d * g, y + (y - cys) / d * g))
            c.polygon(grown, fill)
        c.disc(cx, cy - 5 * s, 2.6 * s + g, fill)
    c.outlined(draw, colour, 1.0)
    for side in (-1, 1):
        c.polygon([p(side * 10, -5.5), p(side * 13, -3.5), p(side * 10.5, -3)], tips)
    c.disc(cx, cy - 5 * s, 1.2 * s, YELLOW)


# ---------------------------------------------------------------------------------------------
# The pictures, each drawn at a given size.

def program(size):
    c = Canvas(size)
    c.outlined(lambda g, f: c.disc(16, 15, 14 + g, f), SKY, 1.2)
    c.disc(16, 15, 10.5, (112, 192, 255))
    kestrel(c, 16, 15, 27)
    return c


def channel(size):
    c = Canvas(size)
    bubble(c, 2, 3, 30, 23, WHITE)
    hash_mark(c, 16, 13, 14, 2.6 if size > 16 else 3.4, NAVY)
    return c


def private(size):
    c = Canvas(size)
    bubble(c, 10, 2, 30, 17, YELLOW, tail_left=False)
    bubble(c, 2, 10, 22, 25, SKY)
    for x in (7, 12, 17):
        c.disc(x, 17.5, 1.6 if size > 16 else 2.0, NAVY)
    return c


def plugin(size):
    c = Canvas(size)

    def draw(g, fill):
        c.box(5 - g, 9 - g, 21 + g, 25 + g, fill, radius=2 + g)
        c.box(21 - g, 12 - g, 29 + g, 15 + g, fill)
        c.box(21 - g, 19 - g, 29 + g, 22 + g, fill)
        c.box(1 - g, 15 - g, 5 + g, 19 + g, fill)
    c.outlined(draw, FACE, 1.2)
    c.box(8, 12, 18, 22, GREEN, radius=1)
    c.box(22, 12, 29, 15, WHITE)
    c.box(22, 19, 29, 22, WHITE)
    return c


def script(size):
    c = Canvas(size)
    page(c, 5, 2, 27, 30)
    rows = [(8, 18, BLUE), (11, 22, GREEN), (11, 20, PURPLE), (8, 15, BLUE), (8, 21, RED)]
    step = 4.4 if size > 16 else 5.2
    for i, (x0, x1, colour) in enumerate(rows[: 5 if size > 16 else 4]):
        y = 9 + i * step
        c.box(x0, y, x1, y + 2.2, colour)
    return c


def preferences(size):
    c = Canvas(size)
    c.outlined(lambda g, f: c.box(2 - g, 3 - g, 30 + g, 29 + g, f, radius=2), FACE, 1.2)
    knobs = (20, 10, 16) if size > 16 else (20, 10)
    for i, knob in enumerate(knobs):
        y = 8 + i * (8 if size > 16 else 12)
        c.box(6, y - 0.8, 26, y + 0.8, SHADOW)
        c.outlined(lambda g, f: c.box(knob - 2.5 - g, y - 3.5 - g, knob + 2.5 + g, y + 3.5 + g, f), BLUE, 1.0)
    return c


def join(size):
    c = Canvas(size)
    c.outlined(lambda g, f: c.box(14 - g, 2 - g, 29 + g, 30 + g, f), BROWN, 1.2)
    c.box(16, 4, 27, 28, (200, 136, 72))
    c.disc(24, 16, 1.5, YELLOW)

    def arrow(g, fill):
        c.polygon([(1 - g, 12 - g), (11, 12 - g), (11, 6 - g * 1.6), (20 + g * 1.6, 16), (11, 26 + g * 1.6),
                   (11, 20 + g), (1 - g, 20 + g)], fill)
    c.outlined(arrow, GREEN, 1.2)
    return c


def generic(size):
    c = Canvas(size)
    c.outlined(lambda g, f: c.box(2 - g, 4 - g, 30 + g, 28 + g, f), WHITE, 1.2)
    c.box(2, 4, 30, 10, NAVY)
    c.box(26, 5.5, 29, 8.5, FACE)
    rows = (14, 19, 24) if size > 16 else (15, 22)
    for i, y in enumerate(rows):
        c.box(5, y, 27 - 6 * (i % 2), y + 2, SHADOW if size > 16 else (96, 96, 96))
    return c


def text(size):
    c = Canvas(size)
    page(c, 5, 2, 27, 30)
    rows = 5 if size > 16 else 4
    for i in range(rows):
        y = 9 + i * (4.4 if size > 16 else 5.2)
        c.box(8, y, 24 - 5 * (i == rows - 1), y + 2, SHADOW if size > 16 else (80, 80, 80))
    return c


def scheme(size):
    c = Canvas(size)

    def palette(g, fill):
        c.disc(16, 16, 14 + g, fill)
    c.outlined(palette, (222, 184, 135), 1.2)
    c.disc(21, 22, 3.2, (0, 0, 0))
    c.disc(21, 22, 2.4, WHITE)
    for (x, y, colour) in ((9, 10, RED), (16, 7, YELLOW), (23, 10, GREEN), (8, 18, BLUE), (14, 24, PURPLE)):
        c.disc(x, y, 3.0 if size > 16 else 3.6, colour)
    return c


def setup(size):
    c = Canvas(size)

    def carton(g, fill):
        c.polygon([(3 - g, 14 - g), (16, 9 - g), (29 + g, 14 - g), (29 + g, 29 + g), (3 - g, 29 + g)], fill)
    c.outlined(carton, (200, 150, 90), 1.2)
    c.polygon([(3, 14), (16, 9), (29, 14), (16, 19)], (230, 190, 130))
    c.line(16, 19, 16, 29, 1.0, BROWN)

    def arrow(g, fill):
        c.polygon([(12 - g, 1 - g), (20 + g, 1 - g), (20 + g, 8), (25 + g * 1.6, 8), (16, 17 + g * 1.6),
                   (7 - g * 1.6, 8), (12 - g, 8)], fill)
    c.outlined(arrow, BLUE, 1.2)
    return c


def link_cursor():
    """An arrow pointer with a link of chain at its tail: the pointer over a web address."""
    c = Canvas(32)
    arrow = [(1, 1), (1, 21), (6, 16.5), (9.5, 24), (12.5, 22.6), (9.2, 15.5), (15.5, 15.5)]
    c.polygon([(x, y) for x, y in arrow], OUTLINE)
    inner = [(2.2, 3.8), (2.2, 18.4), (6.3, 14.6), (10.1, 22.3), (11.1, 21.9), (7.4, 14.1), (12.7, 14.1)]
    c.polygon(inner, WHITE)
    for (cx, cy) in ((17.5, 23.5), (23.5, 23.5)):
        c.box(cx - 4.5, cy - 3, cx + 4.5, cy + 3, OUTLINE, radius=3)
        c.box(cx - 3, cy - 1.5, cx + 3, cy + 1.5, WHITE, radius=1.5)
    c.box(17.5, 22, 23.5, 25, BLUE)
    return c


# ---------------------------------------------------------------------------------------------
# Files: each image a bitmap header, 24-bit rows bottom up and a one-bit mask (1 = transparent).

def image_bytes(rows):
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 24, 0, 0, 0, 0, 0, 0)
    stride = (size * 3 + 3) // 4 * 4
    mask_stride = (size + 31) // 32 * 4
    colour, mask = bytearray(), bytearray()
    for row in reversed(rows):
        line = bytearray()
        bits = bytearray(mask_stride)
        for x, px in enumerate(row):
            r, g, b = px if px is not None else (0, 0, 0)
            line += bytes((b, g, r))
            if px is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        colour += line + bytes(stride - len(line))
        mask += bits
    return header + bytes(colour) + bytes(mask)


def write_icon(path, pictures, hot_spot=None):
    """pictures: canvases, largest first; a hot spot makes a cursor file."""
    cursor = hot_spot is not None
    images = [image_bytes(p.pixels()) for p in pictures]
    out = bytearray(struct.pack("<HHH", 0, 2 if cursor else 1, len(images)))
    offset = 6 + 16 * len(images)
    for picture, data in zip(pictures, images):
        size = picture.size
        planes, bits = hot_spot if cursor else (1, 24)
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, planes, bits, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(out)


def write_png(path, picture):
    """An 8-bit RGBA PNG; undrawn pixels are transparent."""
    raw = bytearray()
    for row in picture.pixels():
        raw.append(0)  # no filter
        for px in row:
            raw += bytes(px + (255,)) if px is not None else bytes(4)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    size = picture.size
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    out += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(out)


def mandelbrot(size):
    c = Canvas(size)
    c.box(0, 0, 32, 32, YELLOW)
    c.disc(19, 16, 9, (7, 7, 248))
    c.disc(8.5, 16, 4.5, (7, 7, 248))
    c.disc(19, 5.5, 2.5, (7, 7, 248))
    c.disc(19, 26.5, 2.5, (7, 7, 248))
    c.line(0, 16, 6, 16, 1.2, (7, 7, 248))
    return c


def newton(size):
    c = Canvas(size)
    c.polygon([(16, 16), (32, 0), (32, 32)], RED)
    c.polygon([(16, 16), (0, 32), (32, 32)], GREEN)
    c.polygon([(16, 16), (0, 0), (0, 32)], BLUE)
    c.polygon([(16, 16), (0, 0), (32, 0)], GREEN)
    c.disc(16, 16, 3, OUTLINE)
    return c


def koch(size):
    c = Canvas(size)
    c.box(0, 0, 32, 32, OUTLINE)
    star = []
    for i in range(12):
        r = 14 if i % 2 == 0 else 8.2
        a = math.pi / 2 + i * math.pi / 6
        star.append((16 + r * math.cos(a), 16 - r * math.sin(a)))
    c.polygon(star, (0, 255, 255))
    c.disc(16, 16, 5, OUTLINE)
    return c


# Fractal's pictures: (file name stem, drawing); each gets <stem>Big.ico and <stem>Small.ico.
FRACTAL_ICONS = [("Mandel", mandelbrot), ("Newton", newton), ("Koch", koch)]

# Each kind of window: (large icon id, small icon id, drawing).
WINDOWS = [
    (168, 159, channel),
    (169, 156, private),
    (167, 166, plugin),
    (170, 171, script),
    (172, 173, preferences),
    (186, 187, join),
    (188, 189, generic),
    (190, 191, text),
    (193, 192, scheme),
]


def main():
    write_icon(os.path.join(ICONS, "128.ico"), [program(32), program(16)])
    for large, small, draw in WINDOWS:
        write_icon(os.path.join(ICONS, "%d.ico" % large), [draw(32)])
        write_icon(os.path.join(ICONS, "%d.ico" % small), [draw(16)])
    write_icon(os.path.join(SETUP, "Setup.ico"), [setup(32), setup(16)])
    write_png(os.path.join(SETUP, "kestrin.png"), program(48))
    write_icon(os.path.join(os.path.dirname(ICONS), "Link.cur"), [link_cursor()], hot_spot=(1, 1))
    for stem, draw in FRACTAL_ICONS:
        write_icon(os.path.join(FRACTAL, stem + "Big.ico"), [draw(32)])
        write_icon(os.path.join(FRACTAL, stem + "Small.ico"), [draw(16)])


if __name__ == "__main__":
    main()
