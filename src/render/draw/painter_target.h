#pragma once

#include "render/draw/draw_target.h"

#include <QPen>

#include <functional>

class QPainter;

namespace cantivo::render::draw {

// The pen of pen curves: the given width with flat caps, miter joins and miter limit 10.
QPen gdiPen(qreal widthPixels, QRgb argb);

// Draws the layer's figures with a QPainter: onto a page image, a printer or an SVG generator.
// `deviceMapping` maps page pixels onto the painter's device (identity for a page image at
// 96 dpi; a scale for a printer); the zoom set by the layer comes before it.
// The painter must stay active for the target's life; its state is restored at destruction.
class PainterTarget final : public DrawTarget {
public:
    explicit PainterTarget(QPainter& painter, const QTransform& deviceMapping = QTransform());
    ~PainterTarget() override;
    PainterTarget(const PainterTarget&) = delete;
    PainterTarget& operator=(const PainterTarget&) = delete;

    void setWorldTransform(const QTransform& zoom) override;
    void fillPath(const QPainterPath& pathInPixels, QRgb argb) override;
    void strokePath(const QPainterPath& pathInPixels, qreal penWidthPixels, QRgb argb) override;
    void drawText(const TextRun& run) override;
    void drawImage(const QImage& image, const QRectF& targetPixels) override;

    // Told of every text drawn as glyph runs, with how many runs it took: a PDF device writes
    // one text object for each.
    using GlyphRunsDrawn = std::function<void(const TextRun& run, int glyphRuns)>;
    void onGlyphRunsDrawn(GlyphRunsDrawn listener) { glyphRunsDrawn_ = std::move(listener); }

private:
    QPainter& painter_;
    QTransform deviceMapping_;
    GlyphRunsDrawn glyphRunsDrawn_;
};

}  // namespace cantivo::render::draw
