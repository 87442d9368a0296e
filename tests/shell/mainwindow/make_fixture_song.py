#!/usr/bin/python3
"""Writes a small song document (title, two score lines, lyrics) from the empty template."""
import shutil
import sqlite3
import sys

template, out = sys.argv[1], sys.argv[2]
shutil.copyfile(template, out)
rows = [
    # p, t, x, y, w, h, datap, note, bak, fn, fs
    (0, 1, 0, 0, 0, 0, "0,-1,0,", 0, "BC", "Liberation Sans", 12),
    (0, 0, 900, 500, 11000, 900, "Fixture Song", 0, "", "Liberation Sans", 18),
    (0, 1, 900, 1500, 11000, 2100, "1 2 3 1 / 1 2 3 1 / 3 4 5 0 / 3 4 5 0 \"", 1, "DQY", "rododudarodo", 16),
    (0, 2, 900, 2300, 11000, 2600, "Two ti gers two ti gers run so fast run so fast", 0, "DQY", "Liberation Sans", 12),
    (0, 1, 900, 3600, 11000, 4200, "z5z6 z5z4 3 1 / z5z6 z5z4 3 1 / 2 *5 1 0 / 2 *5 1 0 \"", 1, "DQY", "rododudarodo", 16),
    (0, 2, 900, 4400, 11000, 4700, "Bro ther John are you sleep ing morn ing bells", 0, "DQY", "Liberation Sans", 12),
]
db = sqlite3.connect(out)
db.executemany(
    "INSERT INTO mem (p, t, x, y, w, h, datap, note, bak, fn, fs, fc, fb, fi) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)", rows)
db.commit()
db.close()
