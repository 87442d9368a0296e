#pragma once

#include "render/draw/drawing_context.h"
#include "render/draw/draw_target.h"

#include <QPainterPath>
#include <QString>

// The figures of the drawing layer. Coordinates are page twips at zoom 1 (the ellipse takes
// pixels); each operation converts them to pixels at DrawingContext::kTwipsPerPixel, sets the
// zoom as the target's world transform and hands the figure to the target. Errors throw
// DrawError.
namespace cantivo::render::draw {

// Rise and shoulder of a flat tie, in pixels.
struct TieShape {
    qreal rise = 0;
    qreal shoulder = 0;
};

// The pure geometry, in pixels, for tests and for other targets.
QPainterPath linePath(qreal x1, qreal y1, qreal x2, qreal y2, qreal strokeWidth);
QPainterPath crescentPath(QPointF p1, QPointF p2, QPointF p3);
QPainterPath penCurvePath(QPointF p1, QPointF p2, QPointF p3);    // points already rounded
QPainterPath outlineCurvePath(QPointF p1, QPointF p2, QPointF p3);
TieShape flatTieShape(qreal span, qint32 tCmd);
QPainterPath flatTiePath(qreal x1, qreal y, qreal x2, qint32 tCmd, qreal strokeWidth);  // empty for other codes

void gdip_DrawLine(const DrawingContext& ctx, DrawTarget& hdc, float x1, float y1, float x2, float y2,
                   qint32 color);
void gdip_FillBezier(const DrawingContext& ctx, DrawTarget& hdc, float x1, float y1, float x2, float y2,
                     float x3, float y3, qint32 color);
void gdip_DrawBezier(const DrawingContext& ctx, DrawTarget& hdc, float x1, float y1, float x2, float y2,
                     float x3, float y3, qint32 color);
// `fontSize` is whole points 1..60 (else DrawError before anything is drawn); the em is
// 1.3 x fontSize pixels. `textType` 1 draws outlines; rateW/rateH other than 1 do as well.
void gdip_DrawText(const DrawingContext& ctx, DrawTarget& hdc, const QString& text, float x, float y, float rateW,
                   float rateH, const QString& fontName, int fontSize, qint32 color, int textType);
void gdip_FlatNoteLinkLine(const DrawingContext& ctx, DrawTarget& hdc, float x1, float y, float x2, qint32 tCmd,
                           qint32 color);
void gdip_FillEllipse(const DrawingContext& ctx, DrawTarget& hdc, float x, float y, float w, float h,
                      qint32 color);
// An image file stretched into a box of whole pixels; a missing file throws "File Not Found",
// an unreadable one "Out Of Memory".
void gdip_pic(const DrawingContext& ctx, DrawTarget& hdc, const QString& filePath, float x, float y, float w,
              float h);

// The text run gdip_DrawText hands to its target (exposed for tests and measuring).
TextRun textRunFor(const DrawingContext& ctx, const QString& text, float x, float y, float rateW, float rateH,
                   const QString& fontName, int fontSize, qint32 color, int textType);
// The glyphs of a run as a filled path in page pixels: its outline when drawn as a path, else
// the outline of the string at its baseline.
QPainterPath textRunOutline(const TextRun& run);

}  // namespace cantivo::render::draw
