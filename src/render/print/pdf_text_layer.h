#pragma once

#include <QByteArray>
#include <QString>

namespace cantivo::render::print {

// Qt's PDF writer names each glyph in a font's ToUnicode map by the lowest code point the font
// maps to it, so a CJK ideograph whose glyph the font shares with a Kangxi or CJK radical
// (U+2E80-U+2FDF) is extracted as that radical. These functions give such glyphs the unified
// ideograph that is the radical's equivalent, unless that ideograph already has a glyph of its
// own in the same map (the radical was then what the text held).

// The unified ideograph equivalent to a radical; 0 for every other code point.
char32_t radicalIdeograph(char32_t radical);

// The ToUnicode CMap with the radicals mended; the same bytes when none needed it.
QByteArray mendToUnicodeMap(const QByteArray& cmap);

// Mends the ToUnicode maps of a PDF file as Qt writes it (one cross-reference table, maps
// stored plain or Flate-compressed), rewriting the cross-reference offsets to match. The file is
// left as it was when nothing needed mending; false with a reason when it cannot be read or
// written or is not laid out as expected.
bool mendPdfTextLayer(const QString& path, QString* error = nullptr);

// The same on the bytes of a PDF file.
bool mendPdfTextLayer(QByteArray& pdf, QString* error = nullptr);

}  // namespace cantivo::render::print
