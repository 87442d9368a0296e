#pragma once

#include <string>

#include "render/engrave/engrave_settings.h"
#include "render/layout/score_layout.h"
#include "core/code/text_measurer.h"
#include "render/records/mark_drawings.h"

namespace cantivo::render::records {

// The marks of text and symbol records drawn by the engraver's own routines: arcs by the
// engraver, titles, section brackets and system brackets by the ornaments.
class EngravedMarks final : public MarkDrawings {
public:
    struct Setup {
        std::string systemFont;          // the language's "SysFont", for titles and bracket labels
        engrave::EngraveSettings settings;
        layout::FontSpec recordFont;     // the record's font: arcs and labels take their sizes from it
        const layout::NotePositions* notes = nullptr;  // the score record above, for line-start signs
    };

    EngravedMarks(const layout::TextMeasurer& measurer, Setup setup) : measurer_(measurer), setup_(std::move(setup)) {}

    void ShowLineTitle(draw::DrawingContext& ctx, draw::DrawTarget& target, double x, double y, double height,
                       const QString& titleSpec, int voiceNumber, qint32 colour) override;
    void lianyinxian(draw::DrawingContext& ctx, draw::DrawTarget& target, double x, double y, double width,
                     double height, const QString& number, int shape, bool forceFlat, qint32 colour) override;
    void lianyinxian2(draw::DrawingContext& ctx, draw::DrawTarget& target, double x, double y, double width,
                      double height, const QString& number, int shape, qint32 colour) override;
    void fangfuxian(draw::DrawingContext& ctx, draw::DrawTarget& target, double x, double y, double right,
                    double height, int kind, const QString& label, qint32 colour) override;
    void printline(draw::DrawingContext& ctx, draw::DrawTarget& target, double x, double y, double top,
                   double length, int mode, int kind, qint32 colour) override;

private:
    const layout::TextMeasurer& measurer_;
    Setup setup_;
};

}  // namespace cantivo::render::records
