"""Shared drawing helpers on top of glyphkit: skeleton digits and letters placed in boxes."""

import glyphkit as gk
import skeletons


def strokes_in_box(strokes, x0, y0, w, h, sw, shear=0.0, x_height_box=False):
    """Strokes of a unit-box skeleton fitted so that their ink fills (x0, y0, w, h)."""
    sx = w - sw
    sy = h - sw
    ox = x0 + sw / 2
    oy = y0 + sw / 2
    out = []
    for closed, segments in strokes:
        placed = []
        for seg in segments:
            pts = [((p[0] * sx + ox) + shear * (p[1] * sy + oy), p[1] * sy + oy) for p in seg[1:]]
            placed.append((seg[0],) + tuple(pts))
        out += gk.stroke(placed, sw, closed=closed)
    return out


def digit(ch, x0, y0, w, h, sw, shear=0.0):
    return strokes_in_box(skeletons.DIGITS[ch], x0, y0, w, h, sw, shear)


def digits_centred(text, cx, y0, h, sw, ratio=0.62, gap=None, shear=0.0):
    """A row of digits of height h centred on cx; returns (contours, total width)."""
    w = h * ratio
    gap = sw * 0.6 if gap is None else gap
    total = len(text) * w + (len(text) - 1) * gap
    x = cx - total / 2
    out = []
    for ch in text:
        out += digit(ch, x, y0, w, h, sw, shear)
        x += w + gap
    return out, total


def letter(ch, x0, y0, h, sw, shear=0.0):
    """A letter whose box is h high (capital height, or x-height for small letters) at x0.
    Returns (contours, ink width)."""
    ratio, strokes = skeletons.LETTERS[ch]
    w = (h - sw) * ratio + sw
    return strokes_in_box(strokes, x0, y0, w, h, sw, shear), w


def word(text, x0, y0, cap_h, sw, shear=0.0, x_height=None, gap=None):
    """Capitals, small letters, digits and '.' set side by side; returns (contours, width)."""
    x_height = x_height or cap_h * 0.7
    gap = sw * 0.9 if gap is None else gap
    out = []
    x = x0
    for ch in text:
        if ch == '.':
            r = sw * 0.7
            out += gk.dot(x + r + shear * (y0 + r), y0 + r, r)
            x += 2 * r + gap
        elif ch == ' ':
            x += cap_h * 0.35
        elif ch.isdigit():
            w = cap_h * 0.62
            out += digit(ch, x, y0, w, cap_h, sw, shear)
            x += w + gap
        else:
            h = cap_h if ch.isupper() else x_height
            c, w = letter(ch, x, y0, h, sw, shear)
            out += c
            if ch == 'i':
                r = sw * 0.65
                out += gk.dot(x + w / 2 + shear * (y0 + h + sw * 1.6), y0 + h + sw * 1.6, r)
            x += w + gap
    return out, x - x0 - gap


def wave(x0, x1, yc, amplitude, periods, sw):
    """A sine-like wavy line from x0 to x1 around yc, as one stroke."""
    segs = [('M', (x0, yc))]
    period = (x1 - x0) / periods
    k = 0.36
    x = x0
    for _ in range(periods):
        q = period / 4
        segs.append(('C', (x + q * k * 2, yc + amplitude), (x + q * (2 - 2 * k), yc + amplitude),
                     (x + 2 * q, yc)))
        segs.append(('C', (x + q * (2 + 2 * k), yc - amplitude), (x + q * (4 - 2 * k), yc - amplitude),
                     (x + 4 * q, yc)))
        x += period
    return gk.stroke(segs, sw, caps='butt')


def sharp(x0, y0, w, h, thin, thick):
    """A sharp sign filling (x0, y0, w, h): two slightly slanted stems and two thick rising bars."""
    out = []
    for fx in (0.3, 0.72):
        x = x0 + w * fx
        out += gk.stroke([('M', (x - w * 0.04, y0)), ('L', (x + w * 0.04, y0 + h))], thin, caps='butt')
    for fy in (0.34, 0.64):
        y = y0 + h * fy
        out += gk.polygon([(x0, y - thick / 2 - h * 0.04), (x0 + w, y - thick / 2 + h * 0.06),
                           (x0 + w, y + thick / 2 + h * 0.06), (x0, y + thick / 2 - h * 0.04)])
    return out


def flat(x0, y0, w, h, thin, thick):
    """A flat sign: a stem with a rounded bowl at its foot."""
    out = gk.stroke([('M', (x0 + thin / 2, y0)), ('L', (x0 + thin / 2, y0 + h))], thin, caps='butt')
    bowl_h = h * 0.46
    out += gk.stroke([('M', (x0 + thin / 2, y0 + bowl_h * 0.62)),
                      ('C', (x0 + w * 0.55, y0 + bowl_h * 1.15), (x0 + w * 1.08, y0 + bowl_h * 0.9),
                       (x0 + w * 0.8, y0 + bowl_h * 0.5)),
                      ('C', (x0 + w * 0.62, y0 + bowl_h * 0.22), (x0 + w * 0.3, y0 + thick * 0.2),
                       (x0 + thin / 2, y0 + thin * 0.3))],
                     lambda t: thin + (thick - thin) * (1 - abs(2 * t - 1.1)) if t < 0.95 else thin)
    return out


def natural(x0, y0, w, h, thin, thick):
    out = gk.stroke([('M', (x0 + thin / 2, y0 + h * 0.28)), ('L', (x0 + thin / 2, y0 + h))], thin, caps='butt')
    out += gk.stroke([('M', (x0 + w - thin / 2, y0)), ('L', (x0 + w - thin / 2, y0 + h * 0.72))], thin,
                     caps='butt')
    for fy in (0.3, 0.62):
        y = y0 + h * fy
        out += gk.polygon([(x0, y - thick / 2), (x0 + w, y - thick / 2 + h * 0.08),
                           (x0 + w, y + thick / 2 + h * 0.08), (x0, y + thick / 2)])
    return out
