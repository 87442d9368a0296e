"""Builds Cantivo's four fonts into the folder given on the command line."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import glyph_fonts  # noqa: E402
import notation  # noqa: E402

FONTS = {
    'rododudarodo.ttf': notation.build_spec,
    'ZUvo2.ttf': glyph_fonts.build_zuvo2,
    'ZAzi.ttf': glyph_fonts.build_zazi,
    'Zazi_A.ttf': glyph_fonts.build_zazi_a,
}


def main(argv):
    if len(argv) != 2:
        sys.stderr.write('usage: build_fonts.py <output folder>\n')
        return 2
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    for name, build in FONTS.items():
        build().build(os.path.join(out, name))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
