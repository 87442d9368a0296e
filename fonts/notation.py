"""The score font "rododudarodo": note heads, prefixes, marks, bar lines and time signatures.

Vertical layout (font units, y up from the baseline; em = 1000): the text cell top is 1920
above the baseline. The engraver places octave dots above a note from about 1.16 em below the
cell top and underlines and dots below from about 1.93 em, so the digits sit between 1.48 em
(y = 440) and 1.92 em (y = 0) below the cell top at every size from 6 to 60 points."""

import glyphkit as gk
import drawing as dr

FAMILY = 'rododudarodo'
ASCENT = 1920
DESCENT = 880

NOTE_ADVANCE = 375            # fits `NoteWidthUnits` at every size from 6 to 60 points
DIGIT_H = 440
DIGIT_W = 300
DIGIT_SW = 72
DIGIT_MID = DIGIT_H / 2

# Where the engraver puts octave dots and underlines, as y in font units.
DOT_R = 55
DOT_ABOVE_Y = 700             # centre of the first dot above
DOT_STEP = 173                # dot diameter plus `PPSpa` at 16 points
UNDERLINE_Y = -142            # centre of the first duration underline
UNDERLINE_STEP = 141
UNDERLINE_T = 55
DOT_BELOW_Y = -112            # first dot below a note without underlines
DOT_BELOW_UL_Y = -252         # first dot below one underline; each further underline 141 lower

# Signs above notes are drawn from a cell 0.165 em lower than the note's and stack 0.28 em apart.
SIGN_Y0 = 975
SIGN_Y1 = 1225
SIGN_CX = NOTE_ADVANCE / 2

BAR_Y0 = -80
BAR_Y1 = 520
BAR_THIN = 40
BAR_THICK = 120
REPEAT_DOT_R = 40

TS_FRAME = 560               # width of a time signature


def _bar(x, w):
    return gk.rect(x - w / 2, BAR_Y0, x + w / 2, BAR_Y1)


def _repeat_dots(x):
    return gk.dot(x, DIGIT_MID - 105, REPEAT_DOT_R) + gk.dot(x, DIGIT_MID + 105, REPEAT_DOT_R)


def _dashed_bar(x):
    out = []
    y = BAR_Y0
    while y < BAR_Y1:
        out += gk.rect(x - BAR_THIN / 2, y, x + BAR_THIN / 2, min(y + 80, BAR_Y1))
        y += 130
    return out


def bar_lines():
    """The eight bar-line characters: (character, advance, contours)."""
    return [
        ('/', 300, _bar(150, BAR_THIN)),                                            # single
        ('?', 300, _bar(105, BAR_THIN) + _bar(195, BAR_THIN)),                      # double
        ('"', 360, _bar(90, BAR_THIN) + _bar(220, BAR_THICK)),                      # final
        ('[', 420, _bar(120, BAR_THICK) + _bar(240, BAR_THIN) + _repeat_dots(320)),  # start repeat
        (']', 420, _repeat_dots(100) + _bar(180, BAR_THIN) + _bar(300, BAR_THICK)),  # end repeat
        ('{', 600, _repeat_dots(100) + _bar(180, BAR_THIN) + _bar(300, BAR_THICK)
         + _bar(420, BAR_THIN) + _repeat_dots(500)),                                # both-sided repeat
        ('€', 300, _dashed_bar(150)),                                               # dashed
        ('μ', 320, _bar(100, BAR_THICK) + _bar(220, BAR_THIN)),                     # section start
    ]


def note_digit(ch):
    x0 = (NOTE_ADVANCE - DIGIT_W) / 2
    return dr.digit(ch, x0, 0, DIGIT_W, DIGIT_H, DIGIT_SW)


def _arrow(direction):
    cx, cy = NOTE_ADVANCE / 2, DIGIT_MID
    sw = 50
    head = 95
    if direction in ('←', '→'):
        sgn = 1 if direction == '→' else -1
        tip = (cx + sgn * 160, cy)
        tail = (cx - sgn * 160, cy)
        out = gk.stroke([('M', tail), ('L', (tip[0] - sgn * 30, cy))], sw, caps='butt')
        out += gk.polygon([tip, (tip[0] - sgn * head * 1.3, cy + head), (tip[0] - sgn * head * 1.3, cy - head)])
        return out
    tip = (cx, DIGIT_H + 20)
    out = gk.stroke([('M', (cx, 0)), ('L', (cx, tip[1] - 30))], sw, caps='butt')
    out += gk.polygon([tip, (cx - head, tip[1] - head * 1.3), (cx + head, tip[1] - head * 1.3)])
    return out


def _prefix(underlines=0, above=0, below=0):
    """Ink of an octave or duration prefix: it has no advance and marks the next note cell."""
    out = []
    for k in range(underlines):
        y = UNDERLINE_Y - k * UNDERLINE_STEP
        out += gk.rect(0, y - UNDERLINE_T / 2, NOTE_ADVANCE, y + UNDERLINE_T / 2)
    for j in range(above):
        out += gk.dot(NOTE_ADVANCE / 2, DOT_ABOVE_Y + j * DOT_STEP, DOT_R)
    y = DOT_BELOW_Y if underlines == 0 else DOT_BELOW_UL_Y - (underlines - 1) * UNDERLINE_STEP
    for j in range(below):
        out += gk.dot(NOTE_ADVANCE / 2, y - j * DOT_STEP, DOT_R)
    return out


def time_signature_glyphs(numerators, denominators, mid_y, digit_h, sw, frame):
    """Numerators have no advance and stand over the denominator, which carries the fraction
    line and the frame's advance. Returns [(char, advance, contours)]."""
    out = []
    gap = sw * 0.9
    line_t = sw * 0.55
    for value, ch in enumerate(numerators, start=1):
        c, _ = dr.digits_centred(str(value), frame / 2, mid_y + gap, digit_h, sw)
        out.append((ch, 0, c))
    for value, ch in zip((2, 4, 8, 16), denominators):
        c, _ = dr.digits_centred(str(value), frame / 2, mid_y - gap - digit_h, digit_h, sw)
        c += gk.rect(frame * 0.06, mid_y - line_t / 2, frame * 0.94, mid_y + line_t / 2)
        out.append((ch, frame, c))
    return out


def build_spec():
    f = gk.FontSpec(FAMILY, ASCENT, DESCENT)
    n = NOTE_ADVANCE

    # Note heads and other time tokens share one advance.
    for ch in '01234567':
        f.add(ch, n, note_digit(ch))
    f.add(':', n, gk.rect(25, DIGIT_MID - 27, n - 25, DIGIT_MID + 27))
    # Placeholder note: a hollow diamond, not to be taken for the rest.
    f.add('o', n, gk.stroke([('M', (n / 2, DIGIT_H - 30)), ('L', (n - 50, DIGIT_MID)), ('L', (n / 2, 30)),
                             ('L', (50, DIGIT_MID)), ('L', (n / 2, DIGIT_H - 30))], 46, closed=True))
    for ch in '←↑→':
        f.add(ch, n, _arrow(ch))
    f.add('lΣ', n)
    f.add('┌', n, gk.stroke([('M', (45, 10)), ('L', (n - 45, DIGIT_H - 10))], 70, caps='butt')
          + gk.dot(85, DIGIT_H - 85, 42) + gk.dot(n - 85, 85, 42))
    f.add('ν', 2 * n, gk.rect(70, DIGIT_MID - 45, 2 * n - 70, DIGIT_MID + 45)
          + gk.rect(45, DIGIT_MID - 150, 85, DIGIT_MID + 150)
          + gk.rect(2 * n - 85, DIGIT_MID - 150, 2 * n - 45, DIGIT_MID + 150))
    f.add('‰', 620, gk.stroke([('M', (40, 10)), ('L', (300, DIGIT_H - 10))], 62, caps='butt')
          + gk.stroke([('M', (280, 10)), ('L', (540, DIGIT_H - 10))], 62, caps='butt')
          + gk.dot(80, DIGIT_H - 80, 40) + gk.dot(580, 80, 40))

    # Prefix letters: octave marks and duration letters, no advance.
    f.add('8', 0, _prefix(above=1))
    f.add('9', 0, _prefix(above=2))
    f.add('*', 0, _prefix(below=1))
    f.add('(', 0, _prefix(below=2))
    for ch, ul, below in (('z', 1, 0), ('x', 2, 0), ('c', 3, 0), ('v', 1, 1), ('b', 2, 1), ('n', 3, 1),
                          ('m', 1, 2), (',', 2, 2), ('.', 3, 2)):
        f.add(ch, 0, _prefix(underlines=ul, below=below))
    # Octave marks that only playback reads; drawn as dots under the next cell.
    octave_dot_top = ASCENT - 2137          # 1.5 x `OctaveDotOffsets` below the cell top
    f.add('%', 0, gk.dot(n / 2, octave_dot_top - DOT_R, DOT_R))
    f.add('&+', 0, _prefix(below=1))
    f.add('^)=', 0, _prefix(below=2))

    # Accidentals, left of the note head with their own width.
    f.add('<', 215, dr.sharp(22, 200, 170, 360, 26, 52))
    f.add('>', 195, dr.flat(40, 210, 135, 380, 34, 64))
    f.add('|', 195, dr.natural(40, 180, 120, 380, 26, 52))
    f.add('L', 215, gk.stroke([('M', (35, 300)), ('L', (180, 460))], 40)
          + gk.stroke([('M', (35, 460)), ('L', (180, 300))], 40)
          + gk.dot(40, 305, 34) + gk.dot(175, 305, 34) + gk.dot(40, 455, 34) + gk.dot(175, 455, 34))
    f.add(';', 190, gk.dot(95, DIGIT_MID, 50))        # augmentation dot
    f.add(' ', 250)

    for ch, adv, contours in bar_lines():
        f.add(ch, adv, contours)

    # Signs above notes: no advance, centred over the note cell.
    cx = SIGN_CX
    f.add('K', 0, gk.stroke([('M', (cx - 135, SIGN_Y0 + 5)), ('C', (cx - 130, SIGN_Y1 + 10),
                                                                   (cx + 130, SIGN_Y1 + 10), (cx + 135, SIGN_Y0 + 5))],
                            lambda t: 26 + 40 * (1 - abs(2 * t - 1)))
          + gk.dot(cx, SIGN_Y0 + 35, 34))                                          # fermata
    f.add('d', 0, gk.stroke([('M', (cx - 130, SIGN_Y1 - 20)), ('L', (cx + 130, SIGN_Y0 + 100))], 36)
          + gk.stroke([('M', (cx + 130, SIGN_Y0 + 100)), ('L', (cx - 130, SIGN_Y0 - 10))], 36))   # accent
    f.add('f', 0, gk.polygon([(cx - 55, SIGN_Y1), (cx + 55, SIGN_Y1), (cx, SIGN_Y0)]))  # staccato wedge
    f.add('g', 0, gk.dot(cx, SIGN_Y0 + 60, 42))                                    # staccato dot
    f.add('h', 0, gk.rect(cx - 125, SIGN_Y0 + 55, cx + 125, SIGN_Y0 + 105))        # tenuto
    trill, tw = dr.word('tr', 0, SIGN_Y0, 170, 40, shear=0.18, x_height=170)
    f.add('G', 0, gk.transform(trill, dx=cx - tw / 2 - 20))                        # trill
    zig = [('M', (cx - 150, SIGN_Y0 + 50))]
    for i, y in enumerate((SIGN_Y1 - 40, SIGN_Y0 + 50, SIGN_Y1 - 40, SIGN_Y0 + 50)):
        zig.append(('L', (cx - 150 + 75 * (i + 1), y)))
    f.add('H', 0, gk.stroke(zig, 34) + gk.rect(cx - 14, SIGN_Y0 - 10, cx + 14, SIGN_Y1 + 10))  # mordent
    f.add('╕', 0, gk.stroke([('M', (cx - 150, SIGN_Y0 + 90)),
                              ('C', (cx - 160, SIGN_Y1 + 20), (cx - 20, SIGN_Y1 + 10), (cx, SIGN_Y0 + 125)),
                              ('C', (cx + 20, SIGN_Y0 + 10), (cx + 160, SIGN_Y0 - 20), (cx + 150, SIGN_Y1 - 90))],
                             lambda t: 28 + 34 * (1 - abs(2 * t - 1))))           # turn
    f.add('╖', 0, gk.stroke([('M', (cx - 105, SIGN_Y0)), ('L', (cx, SIGN_Y1))], 30)
          + gk.stroke([('M', (cx, SIGN_Y1)), ('L', (cx + 105, SIGN_Y0))], 56))     # marcato
    seg = gk.stroke([('M', (cx + 75, SIGN_Y1 - 45)), ('C', (cx + 40, SIGN_Y1 + 10), (cx - 95, SIGN_Y1 - 5),
                                                          (cx - 70, SIGN_Y0 + 150)),
                     ('C', (cx - 50, SIGN_Y0 + 110), (cx + 80, SIGN_Y0 + 140), (cx + 75, SIGN_Y0 + 60)),
                     ('C', (cx + 70, SIGN_Y0), (cx - 60, SIGN_Y0 - 10), (cx - 80, SIGN_Y0 + 45))], 36)
    seg += gk.stroke([('M', (cx - 120, SIGN_Y0)), ('L', (cx + 120, SIGN_Y1))], 22)
    seg += gk.dot(cx - 120, SIGN_Y0 + 150, 24) + gk.dot(cx + 120, SIGN_Y0 + 100, 24)
    f.add('╗', 0, seg)                                                              # segno
    f.add('╘', 0, gk.ring(cx, (SIGN_Y0 + SIGN_Y1) / 2, 85, 95, 30)
          + gk.rect(cx - 145, (SIGN_Y0 + SIGN_Y1) / 2 - 12, cx + 145, (SIGN_Y0 + SIGN_Y1) / 2 + 12)
          + gk.rect(cx - 12, SIGN_Y0 - 20, cx + 12, SIGN_Y1 + 20))                # coda

    # Marks between notes, centred in the gap by the engraver.
    f.add('}', 200, gk.stroke([('M', (30, 760)), ('L', (100, 560))], 34)
          + gk.stroke([('M', (100, 560)), ('L', (170, 760))], 34))                # breath mark
    f.add('Π', 150, gk.dot(75, 720, 40) + gk.stroke([('M', (105, 720)), ('C', (110, 650), (80, 600), (40, 570))],
                                                     lambda t: 44 * (1 - t) + 8))  # comma breath
    f.add('Τ', 240, gk.stroke([('M', (30, 500)), ('L', (130, 760))], 36)
          + gk.stroke([('M', (110, 500)), ('L', (210, 760))], 36))                # caesura
    f.add('A', 360, gk.stroke([('M', (20, 40)), ('L', (340, 400))], 34))          # glissando up
    f.add('S', 360, gk.stroke([('M', (20, 400)), ('L', (340, 40))], 34))          # glissando down
    f.add('a', 360, gk.stroke([('M', (20, 40)), ('C', (200, 50), (320, 200), (340, 420))],
                              lambda t: 22 + 18 * t))                               # slide up
    f.add('s', 360, gk.stroke([('M', (20, 420)), ('C', (60, 200), (180, 50), (340, 40))],
                              lambda t: 40 - 18 * t))                               # slide down

    # Marks after a note, with their own width.
    f.add('D', 270, gk.stroke([('M', (25, 390)), ('C', (150, 380), (230, 250), (245, 30))],
                              lambda t: 40 - 22 * t))                               # fall
    f.add('F', 270, gk.stroke([('M', (25, 40)), ('C', (150, 50), (230, 190), (245, 420))],
                              lambda t: 40 - 22 * t))                               # doit
    f.add('p', 300, dr.wave(20, 280, 380, 45, 2, 30))                               # shake
    f.add('O', 190, gk.ring(95, 500, 55, 55, 24))                                   # harmonic

    # Volta numbers shown while the volta has no label of its own.
    for ch, text in (('`', '1'), ('~', '2')):
        c, w = dr.digits_centred(text, 150, 1300, 270, 40)
        c += gk.dot(150 + w / 2 + 40, 1322, 22)
        f.add(ch, 0, c)

    # Repeat and other annotations, written above the line from the current position.
    for ch, text in (('j', 'D.C.'), ('k', 'D.S.'), ('λ', 'Fine')):
        c, _ = dr.word(text, 20, SIGN_Y0, 220, 34, shear=0.2, x_height=155)
        f.add(ch, 0, c)
    f.add('I', 0, gk.rect(cx - 90, (SIGN_Y0 + SIGN_Y1) / 2 - 18, cx + 90, (SIGN_Y0 + SIGN_Y1) / 2 + 18)
          + gk.rect(cx - 18, SIGN_Y0 + 5, cx + 18, SIGN_Y1 - 5))                  # stopped note

    for ch, adv, c in time_signature_glyphs('ΖΗΙΚΜΝΟΡΥΧΨΩ', 'ΑΒΔΕ', DIGIT_MID, 330, 52, TS_FRAME):
        f.add(ch, adv, c)

    # Grace-note arcs, drawn at two thirds of the size beside the small notes.
    arc_w = lambda t: 14 + 26 * (1 - abs(2 * t - 1))  # noqa: E731
    before = gk.stroke([('M', (0, 800)), ('C', (20, 560), (220, 470), (400, 560))], arc_w)
    after = gk.stroke([('M', (0, 560)), ('C', (160, 470), (460, 540), (500, 800))], arc_w)
    slash_b = gk.stroke([('M', (-70, 640)), ('L', (120, 960))], 24)
    slash_a = gk.stroke([('M', (380, 640)), ('L', (570, 960))], 24)
    f.add('ι', 400, before)
    f.add('β', 400, before + slash_b)
    f.add('ω', 500, after)
    f.add('ζ', 500, after + slash_a)

    # Code letters without a mark of their own: no ink, no advance.
    f.add('qw!@#$ZQVRXWTθrty├┤┬┴┼═║╒╓╔\\PeiCEuBNMUαY东线齐始', 0)
    return f
