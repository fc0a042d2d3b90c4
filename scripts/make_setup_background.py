#!/usr/bin/env python3
"""Draws the setup program's background picture: installer/resources/SetupScreen.bmp, an
8-bit bitmap file image of 383 x 232 in the program's run-length code (compression 99).
The two status labels lie under the boxes the setup window inverts while it works:
"READING" at (292, 114)-(384, 136) and "UNPACKING" at (292, 136)-(384, 158)."""
import os
import struct
import sys

W, H = 383, 232
STRIDE = (W + 3) & ~3

# 5 x 7 capitals, one string of 7 rows per letter.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    " ": ["00000"] * 7,
}

# Palette: 0-63 a blue ramp, 64 white, 65 black, 66 gold.
palette = [(0, 0, 0)] * 256
for i in range(64):
    palette[i] = (40 + i * 2, 20 + i, 10)  # blue, green, red
palette[64] = (255, 255, 255)
palette[65] = (0, 0, 0)
palette[66] = (40, 190, 240)

pixels = [[0] * W for _ in range(H)]  # top row first
for y in range(H):
    for x in range(W):
        pixels[y][x] = min(63, y * 64 // H)


def text(s, x, y, scale, colour):
    for ch in s:
        for row, bits in enumerate(FONT[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            px, py = x + col * scale + dx, y + row * scale + dy
                            if 0 <= px < W and 0 <= py < H:
                                pixels[py][px] = colour
        x += 6 * scale


text("KESTRIN", 24, 40, 6, 66)
text("SETUP", 24, 100, 4, 64)
# The status boxes: light panels with dark labels, so that inverting them shows.
for y0, label in ((114, "READING"), (136, "UNPACKING")):
    for y in range(y0 + 1, y0 + 21):
        for x in range(293, W):
            pixels[y][x] = 64
    text(label, 295, y0 + 7, 1, 65)


def encode(data):
    out = bytearray()
    i = 0
    while i < len(data):
        v = data[i]
        n = 1
        while i + n < len(data) and data[i + n] == v and n < 255:
            n += 1
        if n >= 4 or v == 0xFF:
            out += bytes((0xFF, n, v))
        else:
            out += bytes([v] * n)
        i += n
    return bytes(out)


stream = bytearray()
for y in reversed(range(H)):  # stored bottom row first
    stream += bytes(pixels[y]) + bytes(STRIDE - W)
body = encode(bytes(stream))
offset = 14 + 40 + 1024
header = b"BM" + struct.pack("<IHHI", offset + len(body), 0, 0, offset)
info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 8, 99, len(body), 2835, 2835, 256, 0)
table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (b, g, r) in palette)
target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "installer",
                                                             "resources", "SetupScreen.bmp")
with open(target, "wb") as f:
    f.write(header + info + table + body)
