#!/usr/bin/python3
"""Draws the page canvas's custom pointers into resources/DORU as 32 x 32 icon files.

move.ico: a four-way arrow (hot spot in the middle); zoomin.ico and zoomout.ico: a lens with
"+" or "-" (hot spot at the lens centre). The hot spots are in src/shell/mainwindow/page_pointers.cpp.
Run it again after changing a drawing; the icons are kept in the tree.
"""
import os
import struct
import sys

SIZE = 32
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)


def blank():
    return [[None] * SIZE for _ in range(SIZE)]


def put(img, x, y, c):
    if 0 <= x < SIZE and 0 <= y < SIZE:
        img[y][x] = c


def outline(img):
    """A white rim around every black pixel, so the pointer shows on dark pages too."""
    rim = [(x, y) for y in range(SIZE) for x in range(SIZE) if img[y][x] == BLACK]
    for x, y in rim:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                nx, ny = x + dx, y + dy
                if 0 <= nx < SIZE and 0 <= ny < SIZE and img[ny][nx] is None:
                    img[ny][nx] = WHITE


def move_icon():
    img = blank()
    c = 15
    for i in range(3, 28):
        put(img, i, c, BLACK)
        put(img, c, i, BLACK)
    for k in range(1, 5):  # arrow heads
        for j in range(-k, k + 1):
            put(img, 3 + k, c + j, BLACK)
            put(img, 27 - k, c + j, BLACK)
            put(img, c + j, 3 + k, BLACK)
            put(img, c + j, 27 - k, BLACK)
    outline(img)
    return img


def zoom_icon(plus):
    img = blank()
    cx, cy, r = 12, 12, 8
    for y in range(SIZE):
        for x in range(SIZE):
            d2 = (x - cx) ** 2 + (y - cy) ** 2
            if (r - 1.2) ** 2 <= d2 <= (r + 0.6) ** 2:
                img[y][x] = BLACK
            elif d2 < (r - 1.2) ** 2:
                img[y][x] = WHITE
    for i in range(-4, 5):
        put(img, cx + i, cy, BLACK)
        if plus:
            put(img, cx, cy + i, BLACK)
    for t in range(0, 9):  # handle
        for w in (0, 1, 2):
            put(img, cx + 6 + t + w - 1, cy + 6 + t, BLACK)
    outline(img)
    return img


def ico_bytes(img):
    xor = bytearray()
    for y in range(SIZE - 1, -1, -1):  # bottom-up rows
        for x in range(SIZE):
            c = img[y][x]
            if c is None:
                xor += bytes((0, 0, 0, 0))
            else:
                r, g, b, a = c
                xor += bytes((b, g, r, a))
    mask = bytearray()
    for y in range(SIZE - 1, -1, -1):
        row = 0
        bits = bytearray(4)
        for x in range(SIZE):
            if img[y][x] is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 22)
    return directory + image


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "DORU")
    os.makedirs(out, exist_ok=True)
    for name, img in (("move.ico", move_icon()), ("zoomin.ico", zoom_icon(True)), ("zoomout.ico", zoom_icon(False))):
        with open(os.path.join(out, name), "wb") as f:
            f.write(ico_bytes(img))


if __name__ == "__main__":
    main()
