/*
 * Helpers shared by the drawing tests. CapturingTarget stores every DrawTarget call as a Call,
 * together with the world transform in force when the call was made. whitePage gives an opaque
 * white premultiplied ARGB page. isWhite and inkedPixels count as ink any pixel that is not
 * exactly opaque white.
 */
#pragma once

#include "render/draw/draw_target.h"

#include <QImage>
#include <QPainter>

#include <vector>

namespace cantivo::render::draw::testing {

// Keeps every call it gets, for tests that look at the geometry a target receives.
class CapturingTarget final : public DrawTarget {
public:
    // A Call fills only the fields its kind uses; the rest stay at their defaults.
    enum class Kind { Fill, Stroke, Text, Image };
    struct Call {
        Kind kind;
        QPainterPath path;
        QRgb argb = 0;
        qreal width = 0;
        TextRun text;
        QRectF box;
        QTransform transform;
    };

    // The transform is only stored here; each later call copies it into its Call.
    void setWorldTransform(const QTransform& zoom) override { transform_ = zoom; }
    void fillPath(const QPainterPath& path, QRgb argb) override
    {
        calls.push_back({Kind::Fill, path, argb, 0, {}, {}, transform_});
    }
    void strokePath(const QPainterPath& path, qreal width, QRgb argb) override
    {
        calls.push_back({Kind::Stroke, path, argb, width, {}, {}, transform_});
    }
    void drawText(const TextRun& run) override
    {
        // The run's outline is also kept as the Call's path; for runs not drawn as outlines it may
        // be empty.
        calls.push_back({Kind::Text, run.outline, run.argb, 0, run, {}, transform_});
    }
    void drawImage(const QImage&, const QRectF& box) override
    {
        calls.push_back({Kind::Image, {}, 0, 0, {}, box, transform_});
    }

    std::vector<Call> calls;

private:
    QTransform transform_;
};

inline QImage whitePage(int width = 400, int height = 300)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// An exact match against opaque white, so any anti-aliased grey counts as ink.
inline bool isWhite(const QImage& image, int x, int y) { return image.pixel(x, y) == 0xffffffffu; }

inline int inkedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += isWhite(image, x, y) ? 0 : 1;
    return count;
}

}  // namespace cantivo::render::draw::testing
