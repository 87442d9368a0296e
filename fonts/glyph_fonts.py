"""The three glyph fonts: "ZUvo2" (brackets, volta sign, tempo notes, dynamics), "ZAzi" (line-start
sign, wavy lines, title-block text) and "Zazi_A" (flat tie pieces, key-sign text)."""

import math

import glyphkit as gk
import drawing as dr
import notation


def _text_digits(f, h, w, sw, advance, chars='0123456789'):
    for ch in chars:
        f.add(ch, advance, dr.digit(ch, (advance - w) / 2, 0, w, h, sw))


def _capitals(f, letters, h, sw, side=50):
    for ch in letters:
        c, w = dr.letter(ch, side, 0, h, sw)
        f.add(ch, w + 2 * side, c)


def _equals(width, y_mid, gap, t):
    return (gk.rect(40, y_mid - gap / 2 - t, width - 40, y_mid - gap / 2)
            + gk.rect(40, y_mid + gap / 2, width - 40, y_mid + gap / 2 + t))


def _note_symbol(filled=True, dotted=False, flag=False):
    """A small note for tempo marks: head, stem, optional dot and flag."""
    cx, cy = 150, 95
    if filled:
        head = gk.transform(gk.dot(0, 0, 1, steps=36), sx=125, sy=88)
    else:
        head = gk.stroke(gk.ellipse_path(0, 0, 100, 64), 44, closed=True)
    # tilt the head a little, as printed note heads are
    a = math.radians(20)
    head = [[(x * math.cos(a) - y * math.sin(a) + cx, x * math.sin(a) + y * math.cos(a) + cy) for x, y in c]
            for c in head]
    if not filled:
        head = [gk.clockwise(head[0]), gk.counter_clockwise(head[1])]
    stem_x = cx + 108
    out = head + gk.rect(stem_x, cy + 20, stem_x + 38, 720)
    if flag:
        out += gk.stroke([('M', (stem_x + 19, 715)), ('C', (stem_x + 60, 560), (stem_x + 230, 520),
                                                             (stem_x + 150, 320))],
                         lambda t: 60 * (1 - t) + 18, caps='butt')
    if dotted:
        out += gk.dot(stem_x + 120, cy, 42)
    return out


def _dynamic_letters():
    """Bold italic p, m, f for the dynamics, in units of x-height 450."""
    shear = 0.26
    p = (gk.stroke([('M', (70, 445)), ('L', (70, -230))], 92, caps='butt')
         + gk.stroke(gk.ellipse_path(245, 225, 150, 205), 62, closed=True))
    m = (gk.stroke([('M', (50, 0)), ('L', (50, 450))], 84, caps='butt')
         + gk.stroke([('M', (50, 320)), ('C', (110, 470), (300, 480), (295, 330)), ('L', (295, 0))], 78,
                     caps='butt')
         + gk.stroke([('M', (295, 320)), ('C', (355, 470), (545, 480), (540, 330)), ('L', (540, 0))], 78,
                     caps='butt'))
    fl = (gk.stroke([('M', (-120, -185)), ('C', (-20, -265), (100, -200), (120, 0)),
                     ('L', (170, 560)), ('C', (190, 730), (320, 780), (400, 690))],
                    lambda t: 30 + 60 * (1 - abs(2 * t - 1)))
          + gk.rect(40, 405, 330, 455))
    letters = {'p': (p, 420), 'm': (m, 610), 'f': (fl, 300)}
    return {k: (gk.transform(c, shear=shear), adv) for k, (c, adv) in letters.items()}


def build_zuvo2():
    f = gk.FontSpec('ZUvo2', 1000, 250)
    bar = 180
    # System bracket: a bar that fills the whole cell (stretched to the system height),
    # and its top and bottom horns.
    f.add('|', 200, gk.rect(0, -250, bar, 1000))
    f.add('[', 640, gk.rect(9, -220, 9 + bar, 20)
          + gk.stroke([('M', (100, -10)), ('C', (260, 60), (460, 110), (620, 250))],
                      lambda t: 160 - 135 * t, caps='round'))
    f.add(']', 640, gk.rect(9, 230, 9 + bar, 470)
          + gk.stroke([('M', (100, 260)), ('C', (260, 190), (460, 140), (620, 0))],
                      lambda t: 160 - 135 * t, caps='round'))
    # Brace: drawn left of its origin so the system line beside it stays clear.
    half = lambda t: 14 + 78 * math.sin(math.pi * t)  # noqa: E731
    f.add('{', 300, gk.stroke([('M', (-20, 995)), ('C', (-220, 930), (-100, 520), (-290, 375))], half)
          + gk.stroke([('M', (-290, 375)), ('C', (-100, 230), (-220, -180), (-20, -245))], half))
    # Volta sign (coda), centred on the volta line 5/12 of the cell below its top.
    cy = 1000 - 1250 * 5 / 12
    f.add('K', 500, gk.ring(250, cy, 150, 175, 46) + gk.rect(30, cy - 20, 470, cy + 20)
          + gk.rect(230, cy - 260, 270, cy + 260))
    # Tempo notes.
    f.add('i', 380, _note_symbol(filled=False))
    f.add('j', 380, _note_symbol())
    f.add('k', 470, _note_symbol(dotted=True))
    f.add('l', 520, _note_symbol(flag=True))
    # Dynamics ppp .. fff.
    letters = _dynamic_letters()
    for ch, text in zip('abcdefgh', ('ppp', 'pp', 'p', 'mp', 'mf', 'f', 'ff', 'fff')):
        x = 60
        out = []
        for i, l in enumerate(text):
            c, adv = letters[l]
            if l == 'f' and i > 0:
                x += 40
            out += gk.transform(c, dx=x)
            x += adv
        f.add(ch, x + 90, out)
    _text_digits(f, 700, 430, 80, 540)
    f.add('=', 500, _equals(500, 330, 110, 55))
    f.add(' ', 280)
    return f


def build_zazi():
    f = gk.FontSpec('ZAzi', 1000, 300)
    # Line-start sign: a stroke as tall as the note band of a 16-point score line.
    f.add('K', 110, gk.rect(30, -90, 75, 605))
    # Wavy lines: "s" is one period side by side, "t" one period of a vertical wave whose
    # copies overlap every tenth of the cell height.
    cell = 1300
    f.add('s', 500, dr.wave(0, 500, 1000 - cell * 2 / 3, 85, 1, 46))
    period = cell / 10
    top = 1000 - cell * 0.6
    pts = []
    steps = 40
    for i in range(steps + 1):
        y = top + period * 0.1 - period * 1.2 * i / steps
        phase = 2 * math.pi * (top - y) / period
        pts.append((200 + 42 * math.sin(phase), y))
    f.add('t', 300, gk.stroke([('M', pts[0])] + [('L', p) for p in pts[1:]], 34, caps='butt'))
    # Title-block text: "1=" key, accidentals and the time signature.
    _text_digits(f, 700, 430, 80, 540)
    f.add('=', 500, _equals(500, 330, 110, 55))
    _capitals(f, 'ABCDEFG', 700, 80)
    f.add('<', 260, dr.sharp(25, 420, 200, 420, 28, 60))
    f.add('>', 230, dr.flat(40, 420, 150, 440, 30, 62))
    f.add(' ', 300)
    for ch, adv, c in notation.time_signature_glyphs('efghqjklmnop', 'abcd', 350, 420, 64, 640):
        f.add(ch, adv, c)
    return f


def build_zazi_a():
    f = gk.FontSpec('Zazi_A', 1000, 600)
    # Flat tie pieces: the line's top lies 1.125 em below the cell top and the ends reach
    # 0.375 em lower; "|" is 0.3 em wide (96 twips at 16 points).
    line_top = -125
    t = 48
    yc = line_top - t / 2
    f.add('|', 300, gk.rect(-2, line_top - t, 302, line_top))
    taper = lambda s: 18 + (t - 18) * s  # noqa: E731
    f.add('{', 450, gk.stroke([('M', (15, -490)), ('C', (60, -270), (200, yc), (450, yc))], taper, caps='butt'))
    f.add('}', 450, gk.stroke([('M', (0, yc)), ('C', (250, yc), (390, -270), (435, -490))],
                              lambda s: taper(1 - s), caps='butt'))
    # Key-sign text: "1=D", "1=-F" (sharp), "1=.E" (flat), and the key change
    # ";1=DK?-5=@81L", read as 1=D(#5=1 with a dot above).
    _text_digits(f, 700, 430, 80, 540, chars='1234567')
    f.add('=', 500, _equals(500, 330, 110, 55))
    _capitals(f, 'ABCDEFG', 700, 80)
    f.add('-', 250, dr.sharp(25, 400, 200, 440, 28, 60))
    f.add('.', 230, dr.flat(40, 400, 150, 460, 30, 62))
    f.add('8', 0, gk.dot(270, 850, 55))
    f.add(':', 0, gk.dot(270, -150, 55))
    f.add('K', 260, gk.stroke([('M', (200, 840)), ('C', (40, 640), (40, 60), (200, -140))],
                              lambda s: 30 + 40 * math.sin(math.pi * s)))
    f.add('L', 260, gk.stroke([('M', (60, 840)), ('C', (220, 640), (220, 60), (60, -140))],
                              lambda s: 30 + 40 * math.sin(math.pi * s)))
    f.add(';?@', 0)
    f.add(' ', 300)
    return f
