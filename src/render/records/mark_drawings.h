#pragma once

#include <QString>

#include "render/draw/drawing_context.h"
#include "render/draw/draw_target.h"

namespace cantivo::render::records {

// Drawings of the score-line engraver that text and symbol records reuse: line titles, slur
// shapes, section brackets and system brackets. The engraver provides the implementation; the
// records only choose the arguments. Coordinates are page twips; `colour` is the record's.
class MarkDrawings {
public:
    virtual ~MarkDrawings() = default;

    // `ShowLineTitle`: the title given by `titleSpec` ending at x, centred on the band from y of
    // the given height; `voiceNumber` replaces "%RN%".
    virtual void ShowLineTitle(draw::DrawingContext& ctx, draw::DrawTarget& target, double x, double y,
                               double height, const QString& titleSpec, int voiceNumber, qint32 colour) = 0;
    // `lianyinxian`: one arc; shape 1 closed, 2 open at the right, 3 open at the left.
    virtual void lianyinxian(draw::DrawingContext& ctx, draw::DrawTarget& target, double x, double y, double width,
                             double height, const QString& number, int shape, bool forceFlat, qint32 colour) = 0;
    // `lianyinxian2`: one flat, glyph-built arc.
    virtual void lianyinxian2(draw::DrawingContext& ctx, draw::DrawTarget& target, double x, double y, double width,
                              double height, const QString& number, int shape, qint32 colour) = 0;
    // `fangfuxian`: a section bracket from x to `right` in the band of `height` below y.
    virtual void fangfuxian(draw::DrawingContext& ctx, draw::DrawTarget& target, double x, double y, double right,
                            double height, int kind, const QString& label, qint32 colour) = 0;
    // `printline`: a bracket of `kind` from `top` down over `length`.
    virtual void printline(draw::DrawingContext& ctx, draw::DrawTarget& target, double x, double y, double top,
                           double length, int mode, int kind, qint32 colour) = 0;
};

}  // namespace cantivo::render::records
