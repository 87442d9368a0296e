#pragma once

#include <QGlyphRun>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QRawFont>
#include <QString>

#include <memory>

namespace cantivo::render::draw {

// A font of the drawing layer: an installed family at a fractional pixel size, unhinted and
// without fallback to other families. Glyphs come from this family alone (a character it lacks
// shows as its missing-glyph shape), so a page looks the same wherever it is drawn. Metrics and
// outlines are the font's design values scaled linearly to the pixel size.
class TextFont {
public:
    // Throws DrawError "Font Family Not Found" when no installed family has this name
    // (compared case-insensitively) and none of the substitutes the program set for it with
    // QFont::insertSubstitution is installed; there is no silent substitute.
    static TextFont find(const QString& family, qreal pixelSize, bool bold, bool italic);

    QString familyName() const;
    qreal pixelSize() const { return pixelSize_; }
    qreal ascent() const;
    qreal descent() const;

    // The text's glyphs with pen positions relative to the first glyph's baseline origin.
    QGlyphRun glyphRun(const QString& text) const;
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
