/*
 * Draws figures onto a borrowed QPainter, mapping each figure's zoom through a fixed device
 * mapping. The constructor saves the painter state and the destructor restores it, so the target
 * must end before the painter does. Fills and strokes are anti-aliased. Texts go out either as
 * positioned glyph runs or, for engines that write text by name, as one named font per face piece.
 */
#include "render/draw/painter_target.h"

#include "render/draw/text_font.h"

#include <QPaintEngine>
#include <QPainter>

namespace cantivo::render::draw {

namespace {
constexpr qreal kMiterLimit = 10;
}

QPen gdiPen(qreal widthPixels, QRgb argb)
{
    QPen pen(QColor::fromRgba(argb), widthPixels, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(kMiterLimit);
    return pen;
}

PainterTarget::PainterTarget(QPainter& painter, const QTransform& deviceMapping)
    : painter_(painter), deviceMapping_(deviceMapping)
{
    painter_.save();
    painter_.setWorldTransform(deviceMapping_);
}

PainterTarget::~PainterTarget()
{
    painter_.restore();
}

void PainterTarget::setWorldTransform(const QTransform& zoom)
{
    // The zoom applies first and the device mapping after: zoom 2 with a printer mapping of 6.25
    // draws one page pixel as 12.5 device pixels.
    painter_.setWorldTransform(zoom * deviceMapping_);
}

void PainterTarget::fillPath(const QPainterPath& pathInPixels, QRgb argb)
{
    painter_.setRenderHint(QPainter::Antialiasing, true);
    // A path with any other fill rule is copied and switched, so every fill uses the non-zero
    // rule.
    if (pathInPixels.fillRule() == Qt::WindingFill) {
        painter_.fillPath(pathInPixels, QColor::fromRgba(argb));
        return;
    }
    QPainterPath winding = pathInPixels;
    winding.setFillRule(Qt::WindingFill);
    painter_.fillPath(winding, QColor::fromRgba(argb));
}

void PainterTarget::strokePath(const QPainterPath& pathInPixels, qreal penWidthPixels, QRgb argb)
{
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.strokePath(pathInPixels, gdiPen(penWidthPixels, argb));
}

void PainterTarget::drawText(const TextRun& run)
{
    if (run.asPath) {
        fillPath(run.outline, run.argb);
        return;
    }
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setPen(QColor::fromRgba(run.argb));
    const QPaintEngine* engine = painter_.paintEngine();
    const QPaintEngine::Type type = engine ? engine->type() : QPaintEngine::Raster;
    const TextFont textFont = TextFont::find(run.family, run.pixelSize, run.bold, run.italic);
    // Raster and PDF engines get positioned glyphs per face piece. glyphRunsDrawn_, when it is
    // set, is told how many runs one text took; with no engine, the raster branch is taken.
    if (type == QPaintEngine::Raster || type == QPaintEngine::Pdf) {
        const QList<QGlyphRun> runs = textFont.glyphRuns(run.text);
        for (const QGlyphRun& glyphs : runs)
            painter_.drawGlyphRun(run.baseline, glyphs);
        if (glyphRunsDrawn_)
            glyphRunsDrawn_(run, int(runs.size()));
        return;
    }
    // Engines that write text by name (SVG) get a named font per piece; its size in points is
    // the pixel size at the device's resolution.
    const int dpi = painter_.device() ? painter_.device()->logicalDpiY() : 96;
    for (const TextPiece& piece : textFont.pieces(run.text)) {
        QFont font(piece.family);
        // Points are pixels times 72 over the vertical dpi: 15.6 pixels at 96 dpi gives 11.7
        // points. A dpi of 0 or less falls back to 96.
        font.setPointSizeF(run.pixelSize * 72.0 / (dpi > 0 ? dpi : 96));
        font.setBold(run.bold);
        font.setItalic(run.italic);
        font.setKerning(false);
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setStyleStrategy(QFont::NoFontMerging);
        painter_.setFont(font);
        const QPointF pen = piece.run.positions().isEmpty() ? QPointF() : piece.run.positions().first();
        // Each piece starts at the baseline plus its first glyph position, or at the baseline
        // itself when the piece has none.
        painter_.drawText(run.baseline + pen, run.text.mid(piece.from, piece.length));
    }
}

void PainterTarget::drawImage(const QImage& image, const QRectF& targetPixels)
{
    // Images are smoothly scaled into the box with shape anti-aliasing turned off.
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_.drawImage(targetPixels, image);
}

}  // namespace cantivo::render::draw
