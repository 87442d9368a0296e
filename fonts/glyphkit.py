"""Small outline toolkit for Cantivo's fonts: strokes, dots and rings as polygons,
assembled into TrueType files with fontTools. Coordinates are font units, y up."""

import math

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

# One fixed moment for head.created / head.modified, so rebuilds are byte-identical.
FIXED_TIMESTAMP = 3786825600  # 2024-01-01 00:00:00 UTC, seconds since 1904

CURVE_STEPS = 18
CAP_STEPS = 8


def bezier(p0, p1, p2, p3, steps=CURVE_STEPS):
    """Points of a cubic curve after p0, ending with p3."""
    out = []
    for i in range(1, steps + 1):
        t = i / steps
        u = 1 - t
        x = u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0]
        y = u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]
        out.append((x, y))
    return out


def path_points(segments):
    """Turns ('M', p), ('L', p), ('C', c1, c2, p) segments into a polyline."""
    pts = []
    for seg in segments:
        kind = seg[0]
        if kind == 'M':
            pts.append(seg[1])
        elif kind == 'L':
            a, b = pts[-1], seg[1]
            for i in range(1, 5):
                t = i / 4
                pts.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
        elif kind == 'C':
            pts.extend(bezier(pts[-1], seg[1], seg[2], seg[3]))
        else:
            raise ValueError('unknown segment ' + kind)
    return dedupe(pts)


def dedupe(pts, eps=0.01):
    out = []
    for p in pts:
        if not out or abs(p[0] - out[-1][0]) > eps or abs(p[1] - out[-1][1]) > eps:
            out.append(p)
    return out


def signed_area(poly):
    a = 0.0
    for i in range(len(poly)):
        x1, y1 = poly[i]
        x2, y2 = poly[(i + 1) % len(poly)]
        a += x1 * y2 - x2 * y1
    return a / 2


def clockwise(poly):
    """TrueType fills clockwise contours (y up); holes run the other way."""
    return poly if signed_area(poly) < 0 else list(reversed(poly))


def counter_clockwise(poly):
    return list(reversed(clockwise(poly)))


def _unit(dx, dy):
    n = math.hypot(dx, dy)
    return (dx / n, dy / n) if n else (0.0, 0.0)


def _offsets(pts, widths, closed):
    """Left and right offset lines of a polyline with a width per point."""
    left, right = [], []
    n = len(pts)
    for i in range(n):
        if closed:
            prev, nxt = pts[i - 1], pts[(i + 1) % n]
        else:
            prev = pts[i - 1] if i > 0 else pts[i]
            nxt = pts[i + 1] if i < n - 1 else pts[i]
        d_in = _unit(pts[i][0] - prev[0], pts[i][1] - prev[1]) if prev != pts[i] else None
        d_out = _unit(nxt[0] - pts[i][0], nxt[1] - pts[i][1]) if nxt != pts[i] else None
        d_in = d_in or d_out
        d_out = d_out or d_in
        tx, ty = _unit(d_in[0] + d_out[0], d_in[1] + d_out[1])
        if (tx, ty) == (0.0, 0.0):
            tx, ty = d_out
        nx, ny = -ty, tx
        # Miter scale keeps the stroke width on bends, limited on sharp ones.
        cos_half = max(0.5, nx * -d_out[1] + ny * d_out[0])
        h = widths[i] / 2 / cos_half
        left.append((pts[i][0] + nx * h, pts[i][1] + ny * h))
        right.append((pts[i][0] - nx * h, pts[i][1] - ny * h))
    return left, right


def _cap(center, direction, radius, round_cap):
    """Points around the end of a stroke from its left to its right side."""
    dx, dy = direction
    nx, ny = -dy, dx
    if not round_cap:
        return []
    pts = []
    for i in range(1, CAP_STEPS):
        a = math.pi * i / CAP_STEPS
        c, s = math.cos(a), math.sin(a)
        # rotate the left normal towards the direction of travel
        px = nx * c + dx * s
        py = ny * c + dy * s
        pts.append((center[0] + px * radius, center[1] + py * radius))
    return pts


def stroke(segments, width, caps='round', closed=False):
    """Outline contours of a stroked path. width is a number or a function of t in 0..1."""
    pts = path_points(segments)
    if closed and len(pts) > 2 and math.hypot(pts[0][0] - pts[-1][0], pts[0][1] - pts[-1][1]) < 1:
        pts = pts[:-1]
    n = len(pts)
    if callable(width):
        widths = [width(i / (n - 1) if n > 1 else 0) for i in range(n)]
    else:
        widths = [width] * n
    left, right = _offsets(pts, widths, closed)
    if closed:
        outer, inner = (left, right) if abs(signed_area(left)) > abs(signed_area(right)) else (right, left)
        return [clockwise(outer), counter_clockwise(inner)]
    round_cap = caps == 'round'
    end_dir = _unit(pts[-1][0] - pts[-2][0], pts[-1][1] - pts[-2][1])
    start_dir = _unit(pts[0][0] - pts[1][0], pts[0][1] - pts[1][1])
    outline = list(left)
    outline += _cap(pts[-1], end_dir, widths[-1] / 2, round_cap)
    outline += list(reversed(right))
    outline += _cap(pts[0], start_dir, widths[0] / 2, round_cap)
    return [clockwise(dedupe(outline))]


def ellipse_path(cx, cy, rx, ry):
    k = 0.5523
    return [('M', (cx + rx, cy)),
            ('C', (cx + rx, cy + k * ry), (cx + k * rx, cy + ry), (cx, cy + ry)),
            ('C', (cx - k * rx, cy + ry), (cx - rx, cy + k * ry), (cx - rx, cy)),
            ('C', (cx - rx, cy - k * ry), (cx - k * rx, cy - ry), (cx, cy - ry)),
            ('C', (cx + k * rx, cy - ry), (cx + rx, cy - k * ry), (cx + rx, cy))]


def ring(cx, cy, rx, ry, width):
    """A closed stroked ellipse through (cx +- rx, cy +- ry)."""
    return stroke(ellipse_path(cx, cy, rx, ry), width, closed=True)


def dot(cx, cy, r, steps=28):
    return [clockwise([(cx + r * math.cos(2 * math.pi * i / steps),
                        cy + r * math.sin(2 * math.pi * i / steps)) for i in range(steps)])]


def rect(x0, y0, x1, y1):
    return [clockwise([(x0, y0), (x0, y1), (x1, y1), (x1, y0)])]


def polygon(points):
    return [clockwise(list(points))]


def transform(contours, sx=1.0, sy=1.0, dx=0.0, dy=0.0, shear=0.0):
    """Scales, shears (x += shear * y) and moves contours; mirroring keeps their winding right."""
    out = []
    for c in contours:
        moved = [(x * sx + shear * y * sy + dx, y * sy + dy) for x, y in c]
        if (sx < 0) != (sy < 0):
            moved = list(reversed(moved))
        out.append(moved)
    return out


def bounds(contours):
    xs = [x for c in contours for x, _ in c]
    ys = [y for c in contours for _, y in c]
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None


class Glyph:
    def __init__(self, advance, contours=None):
        self.advance = int(round(advance))
        self.contours = contours or []


class FontSpec:
    """Everything one font file holds: names, vertical metrics and glyphs by character."""

    def __init__(self, family, ascent, descent, upm=1000):
        self.family = family
        self.ascent = ascent
        self.descent = descent
        self.upm = upm
        self.glyphs = {}  # character -> Glyph

    def add(self, chars, advance, contours=None):
        for ch in chars:
            if ch in self.glyphs:
                raise ValueError('%s: %r defined twice' % (self.family, ch))
            self.glyphs[ch] = Glyph(advance, [list(c) for c in (contours or [])])

    def build(self, path):
        order = ['.notdef'] + ['uni%04X' % ord(ch) for ch in sorted(self.glyphs)]
        cmap = {ord(ch): 'uni%04X' % ord(ch) for ch in self.glyphs}
        glyf, metrics = {}, {}
        notdef = Glyph(self.upm // 2, rect(50, 0, self.upm // 2 - 50, 700)
                       + [counter_clockwise(c) for c in rect(100, 50, self.upm // 2 - 100, 650)])
        for name, g in [('.notdef', notdef)] + [('uni%04X' % ord(ch), self.glyphs[ch])
                                                  for ch in sorted(self.glyphs)]:
            pen = TTGlyphPen(None)
            for c in g.contours:
                pts = dedupe([(int(round(x)), int(round(y))) for x, y in c], eps=0.5)
                if len(pts) > 1 and pts[0] == pts[-1]:
                    pts = pts[:-1]
                if len(pts) < 3:
                    continue
                pen.moveTo(pts[0])
                for p in pts[1:]:
                    pen.lineTo(p)
                pen.closePath()
            glyf[name] = pen.glyph()
            b = bounds(g.contours)
            metrics[name] = (g.advance, int(round(b[0])) if b else 0)

        fb = FontBuilder(self.upm, isTTF=True)
        fb.setupGlyphOrder(order)
        fb.setupCharacterMap(cmap)
        fb.setupGlyf(glyf)
        fb.setupHorizontalMetrics(metrics)
        fb.setupHorizontalHeader(ascent=self.ascent, descent=-self.descent, lineGap=0)
        fb.setupNameTable({
            'copyright': 'Cantivo project. Glyphs drawn for Cantivo.',
            'familyName': self.family,
            'styleName': 'Regular',
            'uniqueFontIdentifier': 'Cantivo:' + self.family + ':1.000',
            'fullName': self.family,
            'version': 'Version 1.000',
            'psName': self.family.replace(' ', ''),
            'licenseDescription': 'Distributed with Cantivo under the project licence.',
        })
        fb.setupOS2(sTypoAscender=self.ascent, sTypoDescender=-self.descent, sTypoLineGap=0,
                    usWinAscent=self.ascent, usWinDescent=self.descent,
                    fsSelection=0x40 | 0x80, achVendID='CNTV', usWeightClass=400,
                    ulCodePageRange1=1, version=4)
        fb.setupPost()
        fb.setupHead(unitsPerEm=self.upm, created=FIXED_TIMESTAMP, modified=FIXED_TIMESTAMP,
                     fontRevision=1.0)
        fb.setupMaxp()
        font = fb.font
        font['OS/2'].recalcUnicodeRanges(font)
        font.recalcTimestamp = False
        font.save(path)
