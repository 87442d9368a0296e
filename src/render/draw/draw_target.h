#pragma once

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QtGui/qrgb.h>

namespace cantivo::render::draw {

// One text of the drawing layer, already placed. All positions are pixels of the page at zoom 1;
// the zoom arrives separately as the world transform.
struct TextRun {
    QString text;
    QString family;        // an installed family; the layer has checked that it exists
    qreal pixelSize = 0;   // em size in pixels, fractional (e.g. 15.6 for 12 points)
    bool bold = false;
    bool italic = false;
    QPointF origin;        // top-left corner of the layout box (no size: no wrapping, no clipping)
    QPointF baseline;      // where the first glyph's pen starts on the baseline
    QRgb argb = 0xff000000;
    qint32 textRecord = -1;  // the drawing context's TextRecordOnPage when it was drawn
    // When true the text is to appear as filled outlines: `outline` holds them, in pixels,
    // already scaled, to be filled with the winding rule. When false the target draws the
    // string itself (unhinted, anti-aliased, in the faces TextFont::pieces gives, stand-ins for
    // the characters the family lacks included) and `outline` is empty: building
    // glyph outlines for every string would double the cost of a page replay. A target that cannot
    // draw strings asks textRunOutline() (gdip_layer.h) for them.
    bool asPath = false;
    QPainterPath outline;
};

// Where the drawing layer's figures land: a page image, a printer, an SVG generator or the
// metafile recorder. Every figure arrives as geometry in page pixels at zoom 1:
//  - filled figures (lines are parallelograms, slurs crescents, ties outlines, ellipses) as a
//    closed QPainterPath, filled with the winding (non-zero) rule, anti-aliased;
//  - pen curves as an open path stroked with a pen of the given width: flat caps, miter joins,
//    miter limit 10 (see gdiPen() in painter_target.h);
//  - texts as a TextRun; images as a picture stretched into a pixel box.
// Colours are ARGB with alpha in the top byte (the layer always passes alpha 255).
// The world transform (the page zoom, a pure scale) is set by the layer before the figures it
// applies to and stays in force until set again; the target maps page pixels through it (and
// through any device mapping of its own, e.g. printer resolution) onto its device.
// A target may throw DrawError (draw_error.h) when its device fails.
class DrawTarget {
public:
    virtual ~DrawTarget() = default;

    virtual void setWorldTransform(const QTransform& zoom) = 0;
    virtual void fillPath(const QPainterPath& pathInPixels, QRgb argb) = 0;
    virtual void strokePath(const QPainterPath& pathInPixels, qreal penWidthPixels, QRgb argb) = 0;
    virtual void drawText(const TextRun& run) = 0;
    virtual void drawImage(const QImage& image, const QRectF& targetPixels) = 0;
};

// A target that swallows everything: for callers that have no page to draw on.
class NullDrawTarget final : public DrawTarget {
public:
    void setWorldTransform(const QTransform&) override {}
    void fillPath(const QPainterPath&, QRgb) override {}
    void strokePath(const QPainterPath&, qreal, QRgb) override {}
    void drawText(const TextRun&) override {}
    void drawImage(const QImage&, const QRectF&) override {}
};

}  // namespace cantivo::render::draw
