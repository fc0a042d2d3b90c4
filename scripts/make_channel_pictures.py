#!/usr/bin/env python3
"""Draws the 48 by 48 pictures of the shipped category file (client/majorchannels/pictures/*.ppm),
which the build's make_major_channels packs into MajorChannels.dat. Run it again after a change."""
import math
import os

SIDE = 48
OUT = os.path.join(os.path.dirname(__file__), "..", "client", "majorchannels", "pictures")


def canvas(background=(192, 192, 192)):
    return [[background for _ in range(SIDE)] for _ in range(SIDE)]


def fill(img, test, colour):
    for y in range(SIDE):
        for x in range(SIDE):
            if test(x + 0.5, y + 0.5):
                img[y][x] = colour


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r1, r2):
    return lambda x, y: r1 * r1 <= (x - cx) ** 2 + (y - cy) ** 2 <= r2 * r2


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def save(name, img):
    with open(os.path.join(OUT, name + ".ppm"), "wb") as f:
        f.write(b"P6\n48 48\n255\n")
        f.write(bytes(c for row in img for px in row for c in px))


def computer():
    img = canvas()
    fill(img, box(6, 6, 42, 32), (40, 40, 40))
    fill(img, box(9, 9, 39, 29), (0, 128, 128))
    fill(img, box(20, 32, 28, 37), (40, 40, 40))
    fill(img, box(10, 37, 38, 41), (40, 40, 40))
    return img


def bubble():
    img = canvas()
    fill(img, lambda x, y: ((x - 24) / 19) ** 2 + ((y - 20) / 13) ** 2 <= 1, (255, 255, 255))
    fill(img, lambda x, y: 12 <= x <= 22 and 28 <= y <= 42 and x - 12 <= (42 - y) * 0.8, (255, 255, 255))
    for cx in (15, 24, 33):
        fill(img, disc(cx, 20, 3), (0, 0, 128))
    return img


def lifebuoy():
    img = canvas()
    fill(img, ring(24, 24, 10, 20), (255, 255, 255))
    fill(img, lambda x, y: ring(24, 24, 10, 20)(x, y) and (abs(x - 24) < 5 or abs(y - 24) < 5), (200, 0, 0))
    return img


def gear():
    img = canvas()

    def tooth(x, y):
        a = math.atan2(y - 24, x - 24)
        r = math.hypot(x - 24, y - 24)
        return r <= (20 if math.cos(8 * a) > 0.3 else 15)

    fill(img, tooth, (80, 80, 96))
    fill(img, disc(24, 24, 6), (192, 192, 192))
    return img


def die():
    img = canvas()
    fill(img, box(8, 8, 40, 40), (255, 255, 255))
    for cx, cy in ((15, 15), (33, 15), (24, 24), (15, 33), (33, 33)):
        fill(img, disc(cx, cy, 3.5), (0, 0, 0))
    return img


def globe():
    img = canvas()
    fill(img, disc(24, 24, 20), (0, 96, 192))
    fill(img, lambda x, y: disc(24, 24, 20)(x, y) and (abs(y - 24) < 1 or abs(y - 14) < 1 or abs(y - 34) < 1
                                                    or abs(((x - 24) / 10) ** 2 + ((y - 24) / 20) ** 2 - 1) < 0.08
                                                    or abs(x - 24) < 1), (255, 255, 255))
    return img


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, draw in (("computer", computer), ("bubble", bubble), ("lifebuoy", lifebuoy), ("gear", gear),
                       ("die", die), ("globe", globe)):
        save(name, draw())
