#pragma once

#include <QGlyphRun>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QRawFont>
#include <QString>

#include <memory>

namespace cantivo::render::draw {

// A stretch of a text drawn in one face: the text's font, or the face that stands in for the
// characters it lacks.
struct TextPiece {
    QString family;      // the installed family of the face
    qsizetype from = 0;  // first UTF-16 unit of the stretch in the text
    qsizetype length = 0;
    QGlyphRun run;       // its glyphs, pens relative to the text's first glyph origin
    qreal width = 0;     // sum of its advances in pixels
    qreal ascent = 0;    // of its face, in pixels
    qreal descent = 0;
};

// A font of the drawing layer: an installed family at a fractional pixel size, unhinted. Glyphs
// come from this family; a character it lacks is drawn in a stand-in face chosen once per script
// for the family (through fontconfig, by the language of the script: the CJK faces for Han, kana
// and hangul), and only a character no installed face holds shows as the family's missing-glyph
// shape. The notation fonts keep their own glyphs for every character of the score code. Metrics
// and outlines are the faces' design values scaled linearly to the pixel size; measuring and
// drawing take the same faces and advances, so a page looks the same wherever it is drawn.
class TextFont {
public:
    // The face of the installed family that platform::fontmatch::resolvedFamily gives for the
    // name (the family itself, the program's substitute, fontconfig's match, else the default
    // text family), so a family that is not installed still draws. Throws DrawError "Font
    // Family Not Found" only when none of them can be opened.
    static TextFont find(const QString& family, qreal pixelSize, bool bold, bool italic);

    QString familyName() const;
    qreal pixelSize() const { return pixelSize_; }
    // Of the family itself; stand-in faces do not change the line.
    qreal ascent() const;
    qreal descent() const;

    // Whether the family's own face has a glyph for the character (stand-ins do not count).
    bool holds(char32_t c) const;

    // The text cut where the face changes, in order; empty for an empty text.
    QList<TextPiece> pieces(const QString& text) const;
    // The glyph runs of the pieces.
    QList<QGlyphRun> glyphRuns(const QString& text) const;
    // Sum of the advances in pixels.
    qreal advanceWidth(const QString& text) const;
    // The box holding the glyphs' ink with the first glyph's pen at `baseline`; null without ink.
    QRectF inkBounds(const QString& text, QPointF baseline) const;
    // The glyph outlines with the first glyph's pen at `baseline`, winding fill.
    QPainterPath outline(const QString& text, QPointF baseline) const;

    // Drops the fonts opened so far on this thread (they are opened again when next used).
    static void releaseCachedFonts();

    // Glyph runs of a face keep a raw font per pixel size, this many at most.
    static constexpr qsizetype kMaxSizedFonts = 32;
    qsizetype sizedFontsKept() const;

    struct Face;

private:
    TextFont(std::shared_ptr<Face> face, qreal pixelSize) : face_(std::move(face)), pixelSize_(pixelSize) {}
    qreal scale() const;

    std::shared_ptr<Face> face_;
    qreal pixelSize_;
};

}  // namespace cantivo::render::draw
