#pragma once

#include "render/draw/drawing_context.h"
#include "render/draw/draw_target.h"

#include <QSizeF>
#include <QString>
#include <QStringView>

#include <optional>

// The renderer's drawing primitives. Each one, while ctx.DrawVisible is set, appends its line to
// the display list when ctx.DisplayListRecording is set, then draws: onto `hdc`, or in metafile
// output mode (ctx.MetaOutputMode == 1) onto ctx.metafileTarget, where drawing errors are
// ignored and nothing happens without an open metafile. Coordinates are page twips at zoom 1,
// except FillEllipse (pixels). Errors of the drawing layer (DrawError) go to the caller.
namespace cantivo::render::draw {

void DrawLine(DrawingContext& ctx, DrawTarget& hdc, float x1, float y1, float x2, float y2, qint32 color);
// A slur or tie: a filled crescent on screen, a pen curve in metafiles, a thin pen curve while
// ThinCurves is set (recorded as "DB" all the same).
void DrawBezier(DrawingContext& ctx, DrawTarget& hdc, float x1, float y1, float x2, float y2, float x3, float y3,
                qint32 color);
void DrawBezier2(DrawingContext& ctx, DrawTarget& hdc, float x1, float y1, float x2, float y2, float x3,
                 float y3, qint32 color);
// Drawn at the font size rounded to whole points (halves to even); the list keeps it as given.
void DrawAntiAliasText(DrawingContext& ctx, DrawTarget& hdc, const QString& text, float x, float y, float rateW,
                       float rateH, const QString& fontName, float fontSize, qint32 color);
void FillEllipse(DrawingContext& ctx, DrawTarget& hdc, float x, float y, float w, float h, qint32 color);
void FlatNoteLinkLine(DrawingContext& ctx, DrawTarget& hdc, float x1, float y, float x2, qint32 tCmd,
                      qint32 color);
// The bar number of bar `CurRecbars` (0 = first) of the score record being drawn, numbered from
// ctx.RecordFirstBar by ctx.barNumbers. Recorded even while DrawVisible is clear.
void DrawBarNumber(DrawingContext& ctx, DrawTarget& hdc, float x, float y, qint32 CurRecbars, qint32 boxed,
                   const QString& fontName, float fontSize, qint32 color);

// Replays a recorded list through the primitives above. Bar numbers are drawn only while
// ctx.showBarNumbers is set. Lines with an unknown code are ignored; lines whose fields are
// missing or unreadable are skipped; returns how many were skipped.
int DrawStrItems(DrawingContext& ctx, DrawTarget& display, QStringView DRStr);

// The text of a bar number by the bar-number rule, or empty when that bar shows none.
std::optional<QString> barNumberText(qint32 CurRecbars, qint32 RecordFirstBar, const BarNumberOptions& options);

// Width and height in twips of a text in a font of `fontSize` points on the reference screen.
QSizeF measureTextTwips(const QString& text, const QString& fontName, float fontSize);

// The whole font size texts are drawn at: rounded, halves to even; 0 when not a size at all.
int wholeFontSize(float fontSize);

}  // namespace cantivo::render::draw
