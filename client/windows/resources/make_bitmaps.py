#!/usr/bin/env python3
"""Draws the client's pictures and writes them as resources beside this script:

  GlobalPalette.pal   the palette record (version 0x300, 256 entries, no-collapse) of the
                      3-3-2 colour cube, entry i holding the code 255 - i
  *.bmp               8-bit bitmap files in the program's run-length code (compression 99):
                      TitleScreen (600 x 420), PW-Chan* (100 x 79), PW-Ctrl* (211 x 45),
                      PW-Help* (20 x 20), PW-DCC* (126 x 19); each in a normal, a pressed
                      ("D") and a hovered ("O") look.

Everything is drawn from rectangles, bevels and a small pixel font in one colour table, so the
pictures share one look. Run it again after a change and commit its output:

  python3 client/windows/resources/make_bitmaps.py
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# ---------------------------------------------------------------------------------------------
# The colour table shared by every picture.

BLACK, WHITE, FACE, LIGHT, SHADOW, DARK, ACCENT, ACCENT_LIGHT, ACCENT_DARK, HOVER, ON, RED, \
    GREEN, AMBER, INK, GREY_TEXT, FIELD, PAPER = range(18)
# The kestrel's colours: in the title screen's table only.
CHESTNUT, CHESTNUT_DARK, PRIMARY, BLUE_GREY, BLUE_GREY_DARK, BUFF, SPOT = range(18, 25)
SKY = 32  # 64 steps from the top of the title screen's sky to its horizon

COLOURS = {
    BLACK: (0, 0, 0), WHITE: (255, 255, 255), FACE: (214, 211, 204), LIGHT: (240, 238, 232),
    SHADOW: (140, 138, 132), DARK: (72, 72, 72), ACCENT: (28, 108, 140), ACCENT_LIGHT: (120, 180, 205),
    ACCENT_DARK: (12, 58, 84), HOVER: (250, 242, 208), ON: (196, 224, 238), RED: (196, 48, 40),
    GREEN: (48, 140, 72), AMBER: (232, 160, 40), INK: (32, 32, 40), GREY_TEXT: (110, 110, 110),
    FIELD: (192, 192, 192), PAPER: (252, 252, 246),
}
KESTREL_COLOURS = {
    CHESTNUT: (184, 104, 56), CHESTNUT_DARK: (140, 72, 38), PRIMARY: (46, 34, 30), BLUE_GREY: (132, 146, 164),
    BLUE_GREY_DARK: (92, 104, 122), BUFF: (236, 212, 172), SPOT: (60, 38, 26),
}
TOP, HORIZON = (10, 28, 56), (44, 128, 156)
for i in range(64):
    COLOURS[SKY + i] = tuple(a + (b - a) * i // 63 for a, b in zip(TOP, HORIZON))


def colour_table(zero=BLACK, extra=None):
    """zero: the colour that takes index 0 (and gives index 0's place to it); extra: colours of
    a picture's own that stand in for the shared ones."""
    colours = {**COLOURS, **(extra or {})}
    table = bytearray()
    for i in range(256):
        r, g, b = colours.get({0: zero, zero: 0}.get(i, i), (0, 0, 0))
        table += bytes((b, g, r, 0))
    return bytes(table)


# ---------------------------------------------------------------------------------------------
# A proportional pixel font: 7 rows above the baseline, 2 below for descenders.

GLYPHS = {
    'A': ".###. #...# #...# ##### #...# #...# #...#",
    'B': "####. #...# #...# ####. #...# #...# ####.",
    'C': ".###. #...# #.... #.... #.... #...# .###.",
    'D': "###.. #..#. #...# #...# #...# #..#. ###..",
    'E': "##### #.... #.... ####. #.... #.... #####",
    'F': "##### #.... #.... ####. #.... #.... #....",
    'G': ".###. #...# #.... #.### #...# #...# .####",
    'H': "#...# #...# #...# ##### #...# #...# #...#",
    'I': "### .#. .#. .#. .#. .#. ###",
    'J': "..### ...#. ...#. ...#. ...#. #..#. .##..",
    'K': "#...# #..#. #.#.. ##... #.#.. #..#. #...#",
    'L': "#.... #.... #.... #.... #.... #.... #####",
    'M': "#...# ##.## #.#.# #.#.# #...# #...# #...#",
    'N': "#...# #...# ##..# #.#.# #..## #...# #...#",
    'O': ".###. #...# #...# #...# #...# #...# .###.",
    'P': "####. #...# #...# ####. #.... #.... #....",
    'Q': ".###. #...# #...# #...# #.#.# #..#. .##.#",
    'R': "####. #...# #...# ####. #.#.. #..#. #...#",
    'S': ".#### #.... #.... .###. ....# ....# ####.",
    'T': "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#..",
    'U': "#...# #...# #...# #...# #...# #...# .###.",
    'V': "#...# #...# #...# #...# #...# .#.#. ..#..",
    'W': "#...# #...# #...# #.#.# #.#.# #.#.# .#.#.",
    'X': "#...# #...# .#.#. ..#.. .#.#. #...# #...#",
    'Y': "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#..",
    'Z': "##### ....# ...#. ..#.. .#... #.... #####",
    'a': ".... .... .##. ...# .### #..# .###",
    'b': "#... #... ###. #..# #..# #..# ###.",
    'c': ".... .... .##. #..# #... #..# .##.",
    'd': "...# ...# .### #..# #..# #..# .###",
    'e': ".... .... .##. #..# #### #... .###",
    'f': "..# .#. ### .#. .#. .#. .#.",
    'g': ".... .... .### #..# #..# #..# .### ...# .##.",
    'h': "#... #... ###. #..# #..# #..# #..#",
    'i': "# . # # # # #",
    'j': "..# ... ..# ..# ..# ..# ..# #.# .#.",
    'k': "#... #... #..# #.#. ##.. #.#. #..#",
    'l': "#. #. #. #. #. #. .#",
    'm': "..... ..... ##.#. #.#.# #.#.# #.#.# #.#.#",
    'n': ".... .... ###. #..# #..# #..# #..#",
    'o': ".... .... .##. #..# #..# #..# .##.",
    'p': ".... .... ###. #..# #..# #..# ###. #... #...",
    'q': ".... .... .### #..# #..# #..# .### ...# ...#",
    'r': "... ... #.# ##. #.. #.. #..",
    's': ".... .... .### #... .##. ...# ###.",
    't': ".#. .#. ### .#. .#. .#. ..#",
    'u': ".... .... #..# #..# #..# #..# .###",
    'v': "..... ..... #...# #...# #...# .#.#. ..#..",
    'w': "..... ..... #...# #...# #.#.# #.#.# .#.#.",
    'x': ".... .... #..# #..# .##. #..# #..#",
    'y': ".... .... #..# #..# #..# #..# .### ...# .##.",
    'z': ".... .... #### ...# .##. #... ####",
    '0': ".###. #...# #..## #.#.# ##..# #...# .###.",
    '1': ".#. ##. .#. .#. .#. .#. ###",
    '2': ".###. #...# ....# ...#. ..#.. .#... #####",
    '3': "####. ....# ....# .###. ....# ....# ####.",
    '4': "...#. ..##. .#.#. #..#. ##### ...#. ...#.",
    '5': "##### #.... ####. ....# ....# #...# .###.",
    '6': ".###. #.... #.... ####. #...# #...# .###.",
    '7': "##### ....# ...#. ..#.. .#... .#... .#...",
    '8': ".###. #...# #...# .###. #...# #...# .###.",
    '9': ".###. #...# #...# .#### ....# ....# .###.",
    '?': ".###. #...# ....# ...#. ..#.. ..... ..#..",
    '-': "... ... ... ### ... ... ...",
    '.': ". . . . . . #",
    ' ': "... ... ... ... ... ... ...",
}
GLYPHS = {c: g.split() for c, g in GLYPHS.items()}


def text_width(text, scale=1):
    if not text:
        return 0
    return (sum(len(GLYPHS[c][0]) for c in text) + len(text) - 1) * scale


class Picture:
    """An 8-bit picture: rows top down, one colour index per pixel."""

    def __init__(self, width, height, fill=FACE):
        self.width, self.height = width, height
        self.rows = [bytearray([fill]) * width for _ in range(height)]

    def copy(self):
        p = Picture(self.width, self.height)
        p.rows = [bytearray(r) for r in self.rows]
        return p

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = colour

    def rect(self, left, top, right, bottom, colour):
        for y in range(max(top, 0), min(bottom, self.height)):
            for x in range(max(left, 0), min(right, self.width)):
                self.rows[y][x] = colour

    def frame(self, left, top, right, bottom, colour):
        self.rect(left, top, right, top + 1, colour)
        self.rect(left, bottom - 1, right, bottom, colour)
        self.rect(left, top, left + 1, bottom, colour)
        self.rect(right - 1, top, right, bottom, colour)

    def line(self, x0, y0, x1, y1, colour, thick=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            self.rect(round(x), round(y), round(x) + thick, round(y) + thick, colour)

    def disc(self, cx, cy, radius, colour):
        for y in range(int(cy - radius) - 1, int(cy + radius) + 2):
            for x in range(int(cx - radius) - 1, int(cx + radius) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius * radius:
                    self.put(x, y, colour)

    def ring(self, cx, cy, radius, width, colour):
        for y in range(int(cy - radius) - 1, int(cy + radius) + 2):
            for x in range(int(cx - radius) - 1, int(cx + radius) + 2):
                d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
                if radius - width <= d <= radius:
                    self.put(x, y, colour)

    def polygon(self, points, colour):
        """Even-odd fill, sampled at pixel centres."""
        for y in range(self.height):
            yc = y + 0.5
            crossings = []
            for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    crossings.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
            crossings.sort()
            for a, b in zip(crossings[::2], crossings[1::2]):
                for x in range(max(int(a + 0.5), 0), min(int(b + 0.5), self.width)):
                    self.rows[y][x] = colour

    def text(self, x, y, text, colour, scale=1):
        """y is the top of the capitals."""
        for c in text:
            glyph = GLYPHS[c]
            for r, row in enumerate(glyph):
                for i, bit in enumerate(row):
                    if bit == '#':
                        self.rect(x + i * scale, y + r * scale, x + (i + 1) * scale, y + (r + 1) * scale, colour)
            x += (len(glyph[0]) + 1) * scale

    def centred_text(self, left, top, right, bottom, text, colour, scale=1):
        x = left + (right - left - text_width(text, scale)) // 2
        y = top + (bottom - top - 7 * scale) // 2
        self.text(x, y, text, colour, scale)


# ---------------------------------------------------------------------------------------------
# Buttons: any union of rectangles, bevelled along the union's outline.

def union_mask(rects):
    return lambda x, y: any(l <= x < r and t <= y < b for l, t, r, b in rects)


def button(pic, rects, look):
    """look: 'normal' (raised), 'hover' (raised, warm face) or 'down' (sunken, pale accent face)."""
    inside = union_mask(rects)
    face = {'normal': FACE, 'hover': HOVER, 'down': ON}[look]
    light, dark = (WHITE, DARK) if look != 'down' else (DARK, WHITE)
    inner_dark = SHADOW if look != 'down' else LIGHT
    for l, t, r, b in rects:
        pic.rect(l, t, r, b, face)
    for l, t, r, b in rects:
        for y in range(t, b):
            for x in range(l, r):
                if not inside(x - 1, y) or not inside(x, y - 1):
                    pic.put(x, y, light)
                elif not inside(x + 1, y) or not inside(x, y + 1):
                    pic.put(x, y, dark)
                elif not inside(x + 2, y) or not inside(x, y + 2):
                    pic.put(x, y, inner_dark)


def shift(look):
    """Content moves one pixel right and down while pressed."""
    return 1 if look == 'down' else 0


# ---------------------------------------------------------------------------------------------
# The pictures.

def channel_buttons(look):
    """100 x 79: the channel window's bar of mode, topic, log, save and information buttons.

    The bar shows a mode that is on from the normal picture and one that is off from the
    alternate ("down") one: the mode, key and limit buttons are lit and sunken in the normal
    picture and plain and raised in the alternate. The topic, information, log and save buttons
    are raised in the normal picture and pressed in the alternate, which also shows the log
    button while the window logs (with its red mark). The program stipples the rows a user who
    is no operator may not use with index 0, which this picture gives to white (see main)."""
    pic = Picture(100, 79)
    s = shift(look)
    ink = ACCENT_DARK if look == 'down' else INK
    mode_look = 'down' if look == 'normal' else 'normal'
    mode_ink = ACCENT_DARK if mode_look == 'down' else DARK

    button(pic, [(2, 2, 35, 16)], look)
    pic.centred_text(2 + s, 2 + s, 35 + s, 16 + s, "Topic", ink)

    for letter, left, right in (('i', 38, 43), ('n', 44, 55), ('t', 56, 64), ('m', 65, 78), ('R', 79, 88),
                                ('s', 89, 98)):
        button(pic, [(left, 2, right, 16)], mode_look)
        pic.centred_text(left, 2, right, 16, letter, mode_ink)

    # Key and limit: a letter, then the light field that the bar writes the value into.
    for letter, left, field, field_right, right in (('k', 2, 14, 44, 49), ('l', 52, 62, 95, 98)):
        button(pic, [(left, 19, right, 33)], mode_look)
        pic.centred_text(left + 1, 19, field, 33, letter, mode_ink)
        pic.rect(field, 20, field_right, 32, FIELD)

    # The three large buttons overlap at the corners of their lower tabs; later ones lie on top.
    button(pic, [(2, 35, 40, 70), (10, 67, 46, 78)], look)
    pic.ring(21 + s, 47 + s, 8, 2, ACCENT)
    pic.rect(20 + s, 42 + s, 22 + s, 44 + s, ACCENT)
    pic.rect(20 + s, 45 + s, 22 + s, 52 + s, ACCENT)
    pic.centred_text(2 + s, 57 + s, 40 + s, 67 + s, "Info", ink)

    button(pic, [(43, 35, 70, 70), (51, 67, 70, 78)], look)
    pic.rect(50 + s, 39 + s, 63 + s, 56 + s, PAPER)
    pic.frame(50 + s, 39 + s, 63 + s, 56 + s, SHADOW)
    for y in range(42, 54, 3):
        pic.rect(52 + s, y + s, 61 + s, y + 1 + s, GREY_TEXT)
    if look == 'down':
        pic.disc(64.5, 40.5, 3, RED)
    pic.centred_text(43 + s, 57 + s, 70 + s, 67 + s, "Log", ink)

    button(pic, [(71, 36, 99, 70), (71, 67, 91, 78)], look)
    pic.rect(78 + s, 40 + s, 92 + s, 55 + s, ACCENT)
    pic.rect(81 + s, 40 + s, 89 + s, 45 + s, LIGHT)
    pic.rect(86 + s, 41 + s, 88 + s, 44 + s, ACCENT_DARK)
    pic.rect(80 + s, 48 + s, 90 + s, 55 + s, PAPER)
    pic.centred_text(71 + s, 57 + s, 99 + s, 67 + s, "Save", ink)
    return pic


def control_buttons(look_of):
    """211 x 45: the main frame's five large buttons; look_of(index) gives each one's look."""
    pic = Picture(211, 45)
    labels = ("Connect", "Join", "Prefs", "Script", "Help")
    for index, x in enumerate((1, 42, 83, 124, 165)):
        look = look_of(index)
        s = shift(look)
        ink = ACCENT_DARK if look == 'down' else INK
        button(pic, [(x, 1, x + 38, 33), (x + 8, 33, x + 44, 44)], look)
        # The icon and the label fill the upper part; the lower tab carries an accent bar.
        cx, cy = x + 19 + s, 12 + s
        if index == 0:  # a globe
            pic.disc(cx, cy, 8, ACCENT_LIGHT)
            pic.ring(cx, cy, 8, 1.3, ACCENT_DARK)
            for d in (-4, 0, 4):
                pic.rect(cx - 7, cy + d, cx + 7, cy + d + 1, ACCENT_DARK)
            pic.rect(cx, cy - 7, cx + 1, cy + 8, ACCENT_DARK)
        elif index == 1:  # a channel sign
            for d in (-3, 2):
                pic.line(cx + d + 2, cy - 7, cx + d - 1, cy + 6, ACCENT, 2)
                pic.rect(cx - 7, cy + d, cx + 8, cy + d + 2, ACCENT)
        elif index == 2:  # three sliders
            for row, knob in ((-5, 3), (0, -4), (5, 1)):
                pic.rect(cx - 8, cy + row, cx + 9, cy + row + 1, DARK)
                pic.rect(cx + knob - 2, cy + row - 2, cx + knob + 2, cy + row + 3, ACCENT)
        elif index == 3:  # a page of script
            pic.rect(cx - 7, cy - 9, cx + 7, cy + 9, PAPER)
            pic.frame(cx - 7, cy - 9, cx + 7, cy + 9, SHADOW)
            for i, (indent, length) in enumerate(((0, 8), (3, 7), (3, 4), (0, 2))):
                pic.rect(cx - 4 + indent, cy - 6 + 4 * i, cx - 4 + indent + length, cy - 5 + 4 * i,
                         ACCENT if i in (1, 2) else GREY_TEXT)
        else:  # a question
            pic.disc(cx, cy, 9, ACCENT)
            pic.centred_text(cx - 9, cy - 9, cx + 10, cy + 10, "?", WHITE)
        pic.centred_text(x + 1 + s, 22 + s, x + 38 + s, 31 + s, labels[index], ink)
        pic.rect(x + 14 + s, 37 + s, x + 38 + s, 39 + s, ACCENT if look != 'normal' else SHADOW)
    return pic


def help_button(look):
    """20 x 20: the help button of the dialogs."""
    pic = Picture(20, 20)
    button(pic, [(0, 0, 20, 20)], look)
    s = shift(look)
    pic.disc(10 + s, 10 + s, 7, ACCENT if look != 'hover' else ACCENT_LIGHT)
    pic.centred_text(0 + s, 0 + s, 20 + s, 20 + s, "?", WHITE)
    return pic


def dcc_strip(look_of):
    """126 x 19: the transfer window's Delete, Ignore and Close buttons."""
    pic = Picture(126, 19)
    pic.rect(0, 0, 126, 1, SHADOW)
    for index, (label, left) in enumerate((("Delete", 0), ("Ignore", 42), ("Close", 84))):
        look = look_of(index)
        s = shift(look)
        button(pic, [(left, 1, left + 41, 18)], look)
        pic.centred_text(left + s, 1 + s, left + 41 + s, 18 + s, label,
                         RED if label == "Delete" and look != 'normal' else INK)
    return pic


def kestrel(pic, cx, cy):
    """A kestrel hovering into the wind, seen from below: long pointed wings held high, the tail
    fanned; (cx, cy) is the middle of its back between the wings."""
    def at(points):
        return [(cx + x, cy + y) for x, y in points]

    # Wings: chestnut coverts, dark primaries at the tips, a buff trailing edge.
    for side in (-1, 1):
        wing = [(side * x, y) for x, y in
                ((4, -10), (28, -24), (60, -36), (94, -44), (122, -47), (106, -34), (86, -22), (60, -6),
                 (34, 6), (8, 12))]
        tip = [(side * x, y) for x, y in ((84, -42), (94, -44), (122, -47), (106, -34), (92, -26), (80, -30))]
        edge = [(side * x, y) for x, y in ((86, -22), (60, -6), (34, 6), (8, 12), (10, 7), (34, 1), (60, -11),
                                           (84, -26))]
        pic.polygon(at([(x, y + 3) for x, y in wing]), ACCENT_DARK)
        pic.polygon(at(wing), CHESTNUT)
        pic.polygon(at(edge), BUFF)
        pic.polygon(at(tip), PRIMARY)
        for i in range(5):
            x = 22 + 11 * i
            pic.disc(cx + side * x, cy - 10 - 5 * i, 1.6, SPOT)
            pic.disc(cx + side * (x + 4), cy - 2 - 5 * i, 1.4, SPOT)
    # The fanned tail: blue-grey with a black band and a pale tip.
    tail = [(-7, 20), (7, 20), (20, 58), (0, 62), (-20, 58)]
    pic.polygon(at([(x, y + 3) for x, y in tail]), ACCENT_DARK)
    pic.polygon(at(tail), BLUE_GREY)
    pic.polygon(at([(-18, 52), (18, 52), (20, 57), (0, 59), (-20, 57)]), PRIMARY)
    pic.polygon(at([(-20, 57), (0, 59), (20, 57), (19, 59), (0, 62), (-19, 59)]), BUFF)
    # Body: buff, streaked.
    body = [(-10, -8), (10, -8), (12, 4), (10, 16), (6, 24), (-6, 24), (-10, 16), (-12, 4)]
    pic.polygon(at(body), BUFF)
    for x, y in ((-4, 2), (3, 6), (-3, 12), (4, 15), (0, 19)):
        pic.rect(cx + x, cy + y, cx + x + 2, cy + y + 3, CHESTNUT_DARK)
    # Head: blue-grey cap, pale cheek with the dark moustache, a hooked yellow-edged bill.
    pic.disc(cx, cy - 16, 10, BLUE_GREY)
    pic.disc(cx, cy - 13, 7, BUFF)
    pic.polygon(at([(-8, -16), (-5, -15), (-5, -8), (-8, -9)]), PRIMARY)
    pic.polygon(at([(8, -16), (5, -15), (5, -8), (8, -9)]), PRIMARY)
    pic.disc(cx - 4, cy - 19, 2, PRIMARY)
    pic.disc(cx + 4, cy - 19, 2, PRIMARY)
    pic.polygon(at([(-3, -12), (3, -12), (0, -6)]), AMBER)
    pic.rect(cx - 1, cy - 10, cx + 1, cy - 7, BLUE_GREY_DARK)


def title_screen():
    """600 x 420: the splash; the status line is written at (292, 244), the icons at y 356."""
    pic = Picture(600, 420)
    for y in range(344):
        pic.rect(0, y, 600, y + 1, SKY + min(63, y * 64 // 344))
    kestrel(pic, 466, 118)
    pic.text(40, 78, "Kestrin", WHITE, 8)
    pic.text(44, 158, "Internet Relay Chat", ACCENT_LIGHT, 2)
    pic.text(44, 186, "Version 1.51", ACCENT_LIGHT, 2)
    # The status panel.
    pic.rect(282, 234, 590, 296, LIGHT)
    pic.frame(282, 234, 590, 296, ACCENT_DARK)
    pic.rect(283, 235, 589, 236, WHITE)
    # The strip of plug-in and module icons.
    pic.rect(0, 344, 600, 420, FACE)
    pic.rect(0, 344, 600, 346, ACCENT)
    for i in range(9):
        x = i * 69
        pic.rect(x - 1, 355, x + 49, 405, SHADOW)
        pic.rect(x, 356, x + 48, 404, WHITE)
    return pic


# ---------------------------------------------------------------------------------------------
# Output.

def encode_runs(data):
    """The program's run-length code: 255, count, value for a run (and for any pixel 255),
    other bytes as they are. Runs cross row ends."""
    out = bytearray()
    i = 0
    while i < len(data):
        value = data[i]
        n = 1
        while i + n < len(data) and data[i + n] == value and n < 255:
            n += 1
        if n >= 3 or value == 255:
            out += bytes((255, n, value))
            i += n
        else:
            out += bytes([value]) * n
            i += n
    return bytes(out)


def bitmap_file(pic, zero=BLACK, extra_colours=None):
    """zero: the colour given index 0 (see colour_table)."""
    stride = (pic.width + 3) & ~3
    swap = bytes.maketrans(bytes((0, zero)), bytes((zero, 0)))
    raw = bytearray()
    for row in reversed(pic.rows):
        raw += bytes(row).translate(swap) + bytes(stride - pic.width)
    pixels = encode_runs(bytes(raw))
    offset = 14 + 40 + 1024
    header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, pic.width, pic.height, 1, 8, 99, len(pixels), 2835, 2835, 256, 0)
    return header + info + colour_table(zero, extra_colours) + pixels


def palette_record():
    record = struct.pack('<HH', 0x300, 256)
    for i in range(256):
        c = 255 - i
        record += bytes((84 * (c & 3), 36 * ((c >> 2) & 7), 36 * (c >> 5), 0x04))
    return record


def write(name, data):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)


def main():
    write("GlobalPalette.pal", palette_record())
    write("TitleScreen.bmp", bitmap_file(title_screen(), extra_colours=KESTREL_COLOURS))
    for suffix, look in (("", 'normal'), ("D", 'down'), ("O", 'hover')):
        # The channel buttons are stippled with index 0: white, the greyed look.
        write(f"PW-Chan{suffix}.bmp", bitmap_file(channel_buttons(look), zero=WHITE))
        write(f"PW-Ctrl{suffix}.bmp", bitmap_file(control_buttons(lambda i: look)))
        write(f"PW-Help{suffix}.bmp", bitmap_file(help_button(look)))
        write(f"PW-DCC{suffix}.bmp", bitmap_file(dcc_strip(lambda i: look)))


if __name__ == '__main__':
    main()
