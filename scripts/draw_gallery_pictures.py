#!/usr/bin/python3
"""Draws the seed pictures of the picture gallery into resources/wmf.

Metafiles (placeable WMF with pens, brushes, polygons, ellipses, rectangles and lines), one BMP,
and a JPG and a GIF converted from BMPs by ImageMagick's "convert". The two subfolders are named
by language keys ("GalShapes", "GalMusic"). Run it again after changing a drawing; the pictures
are kept in the tree.
"""
import math
import os
import struct
import subprocess
import sys
import tempfile

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "wmf")


def rgb(r, g, b):
    return r | (g << 8) | (b << 16)


class Wmf:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.records = []
        self.objects = 0

    def record(self, function, *words):
        self.records.append(struct.pack("<IH", 3 + len(words), function) + struct.pack("<%dH" % len(words), *(v & 0xFFFF for v in words)))

    def pen(self, colour, width=1):
        self.record(0x02FA, 0, width, 0, colour & 0xFFFF, colour >> 16)
        self.select()

    def brush(self, colour):
        self.record(0x02FC, 0, colour & 0xFFFF, colour >> 16, 0)
        self.select()

    def select(self):
        # Every object is selected once and kept; the slot is its creation number.
        self.record(0x012D, self.objects)
        self.objects += 1

    def polygon(self, points):
        words = [len(points)]
        for x, y in points:
            words += [round(x), round(y)]
        self.record(0x0324, *words)

    def ellipse(self, left, top, right, bottom):
        self.record(0x0418, bottom, right, top, left)

    def rectangle(self, left, top, right, bottom):
        self.record(0x041B, bottom, right, top, left)

    def line(self, x1, y1, x2, y2):
        self.record(0x0214, y1, x1)
        self.record(0x0213, y2, x2)

    def data(self):
        body = b"".join(self.records) + struct.pack("<IH", 3, 0)
        biggest = max(len(r) for r in self.records) // 2
        size_words = (18 + len(body)) // 2
        header = struct.pack("<HHHIHIH", 1, 9, 0x0300, size_words, self.objects, biggest, 0)
        box = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, self.width, self.height, 1440, 0)
        checksum = 0
        for (word,) in struct.iter_unpack("<H", box[:20]):
            checksum ^= word
        return box[:20] + struct.pack("<H", checksum) + header + body


def star():
    w = Wmf(1000, 1000)
    w.pen(rgb(120, 80, 0), 20)
    w.brush(rgb(250, 200, 40))
    points = []
    for i in range(10):
        radius = 470 if i % 2 == 0 else 190
        angle = -math.pi / 2 + i * math.pi / 5
        points.append((500 + radius * math.cos(angle), 520 + radius * math.sin(angle)))
    w.polygon(points)
    return w


def circle_and_square():
    w = Wmf(1200, 800)
    w.pen(rgb(20, 60, 140), 24)
    w.brush(rgb(120, 180, 240))
    w.ellipse(60, 100, 640, 700)
    w.pen(rgb(140, 30, 30), 24)
    w.brush(rgb(240, 140, 120))
    w.rectangle(600, 200, 1140, 740)
    return w


def quarter_note():
    w = Wmf(600, 1000)
    w.pen(rgb(0, 0, 0), 40)
    w.brush(rgb(0, 0, 0))
    w.ellipse(80, 700, 400, 940)
    w.line(380, 800, 380, 80)
    return w


def fermata():
    w = Wmf(1000, 600)
    w.pen(rgb(0, 0, 0), 36)
    w.brush(rgb(0, 0, 0))
    points = [(60 + 880 * i / 24, 520 - 420 * math.sin(math.pi * i / 24)) for i in range(25)]
    inner = [(140 + 720 * i / 24, 520 - 320 * math.sin(math.pi * i / 24)) for i in reversed(range(25))]
    w.polygon(points + inner)
    w.ellipse(440, 400, 560, 520)
    return w


def bmp(width, height, pixel):
    row = (width * 3 + 3) & ~3
    data = bytearray()
    for y in reversed(range(height)):
        line = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        data += line + bytes(row - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + bytes(data)


def checker(x, y):
    return (230, 60, 60) if (x // 8 + y // 8) % 2 else (250, 250, 250)


def sun(x, y):
    d = math.hypot(x - 32, y - 32)
    if d < 18:
        return (250, 190, 30)
    if d < 28 and int(math.degrees(math.atan2(y - 32, x - 32))) % 30 < 10:
        return (240, 140, 20)
    return (150, 200, 250)


def stripes(x, y):
    return [(40, 120, 60), (250, 250, 250), (200, 40, 40)][(x // 11) % 3]


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    write(os.path.join(OUT, "star.wmf"), star().data())
    write(os.path.join(OUT, "GalShapes", "shapes.wmf"), circle_and_square().data())
    write(os.path.join(OUT, "GalShapes", "checker.bmp"), bmp(64, 64, checker))
    write(os.path.join(OUT, "GalMusic", "quarter.wmf"), quarter_note().data())
    write(os.path.join(OUT, "GalMusic", "fermata.wmf"), fermata().data())
    with tempfile.TemporaryDirectory() as tmp:
        for name, pixel, target in (("sun", sun, os.path.join(OUT, "sun.jpg")),
                                    ("flag", stripes, os.path.join(OUT, "GalShapes", "flag.gif"))):
            source = os.path.join(tmp, name + ".bmp")
            write(source, bmp(64, 64, pixel))
            subprocess.run(["convert", source, "-strip", target], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
