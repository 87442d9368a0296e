#pragma once

#include "render/draw/draw_target.h"

#include <QRectF>
#include <QTransform>

#include <variant>
#include <vector>

namespace cantivo::render::draw {

// What the pictures a figure list keeps may take together, decoded; a picture past it is kept as
// its placeholder, so a page of many large pictures is not held whole until it is printed.
inline constexpr qint64 kMaxListImageBytes = 256LL * 1024 * 1024;

// A target that keeps the figures it receives, to hand them on later and to say where they land.
class FigureList final : public DrawTarget {
public:
    void setWorldTransform(const QTransform& zoom) override;
    void fillPath(const QPainterPath& pathInPixels, QRgb argb) override;
    void strokePath(const QPainterPath& pathInPixels, qreal penWidthPixels, QRgb argb) override;
    void drawText(const TextRun& run) override;
    void drawImage(const QImage& image, const QRectF& targetPixels) override;

    bool empty() const { return figures_.empty(); }
    void clear();
    // Sends the kept figures to `target` in the order they came.
    void replay(DrawTarget& target) const;
    // A rectangle in device pixels (page pixels through each figure's world transform) that holds
    // every pixel the figures can touch, anti-aliasing and pen joins included; empty without ink.
    QRectF deviceBounds() const;

private:
    struct Fill {
        QPainterPath path;
        QRgb argb;
    };
    struct Stroke {
        QPainterPath path;
        qreal width;
        QRgb argb;
    };
    struct Image {
        QImage image;
        QRectF box;
    };
    using Figure = std::variant<QTransform, Fill, Stroke, TextRun, Image>;

    std::vector<Figure> figures_;
    qint64 imageBytes_ = 0;
};

}  // namespace cantivo::render::draw
