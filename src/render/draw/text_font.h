#pragma once

#include <QGlyphRun>
#include <QPainterPath>
#include <QPointF>
#include <QRawFont>
#include <QString>

namespace cantivo::render::draw {

// A font of the drawing layer: an installed family at a fractional pixel size, unhinted and
// without fallback to other families. Glyphs come from this family alone (a character it lacks
// shows as its missing-glyph shape), so a page looks the same wherever it is drawn.
class TextFont {
public:
    // Throws DrawError "Font Family Not Found" when no installed family has this name
    // (compared case-insensitively); there is no silent substitute.
    static TextFont find(const QString& family, qreal pixelSize, bool bold, bool italic);

    const QRawFont& rawFont() const { return raw_; }
    qreal ascent() const { return raw_.ascent(); }
    qreal descent() const { return raw_.descent(); }

    // The text's glyphs with pen positions relative to the first glyph's baseline origin.
    QGlyphRun glyphRun(const QString& text) const;
    // Sum of the advances in pixels.
    qreal advanceWidth(const QString& text) const;
    // The glyph outlines with the first glyph's pen at `baseline`, winding fill.
    QPainterPath outline(const QString& text, QPointF baseline) const;

private:
    explicit TextFont(QRawFont raw) : raw_(std::move(raw)) {}
    QRawFont raw_;
};

}  // namespace cantivo::render::draw
