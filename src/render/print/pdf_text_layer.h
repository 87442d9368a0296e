#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

#include "render/draw/draw_target.h"

namespace cantivo::render::print {

// The lines of text records that printed pages drew, each page's in the order of the text objects
// a PDF writer gives it. A text record's texts on one baseline, drawn one after another, are one
// line; a viewer and a text extractor read it as one run of its characters in that order (the
// glyphs staying where they were drawn), however far apart a spread line sets them.
class PdfTextLines {
public:
  struct Page {
    std::vector<int> objectLines;  // per text object, its line; -1 for texts of no text record
    std::vector<QString> lines;
  };

  void beginPage();
  // A text drawn in `textObjects` glyph runs.
  void add(const draw::TextRun& run, int textObjects);
  const std::vector<Page>& pages() const { return pages_; }

private:
  std::vector<Page> pages_;
  draw::TextRun last_;  // the latest text of the page's current line
  bool lineOpen_ = false;
};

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
// stored plain or Flate-compressed), rewriting the cross-reference offsets to match. With the
// lines its pages drew, each line's text objects are also marked as one span whose actual text is
// the line. The file is left as it was when nothing needed mending; false with a reason when it
// cannot be read or written or is not laid out as expected, or when a page's text objects are
// not those drawn (that page's lines are then left unmarked, the rest is mended).
bool mendPdfTextLayer(const QString& path, QString* error = nullptr);
bool mendPdfTextLayer(const QString& path, const PdfTextLines& lines, QString* error = nullptr);

// The same on the bytes of a PDF file.
bool mendPdfTextLayer(QByteArray& pdf, QString* error = nullptr);
bool mendPdfTextLayer(QByteArray& pdf, const PdfTextLines& lines, QString* error = nullptr);

}  // namespace cantivo::render::print
