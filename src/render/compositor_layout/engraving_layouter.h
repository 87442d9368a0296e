#pragma once
#include <QString>
#include <string>

#include "render/compositor/record_layouter.h"
#include "render/engrave/engrave_settings.h"
#include "render/engrave/drawing_pass.h"
#include "render/layout/layout_input.h"
#include "render/layout/score_layout.h"
#include "render/layout_measure/font_measurer.h"
#include "render/records/picture_cache.h"

namespace cantivo::render::compositor {

// Document settings the engraver and the record drawings read.
struct EngravingOptions {
    engrave::EngraveSettings engrave;
    layout::LayoutSettings layout;
    engrave::BarNumberStyle barNumbers;
    std::string systemFont;   // the language's "SysFont"
    bool autoAlign = false;   // "W-SAutoAlign"
    bool autoBraces = true;   // "AutoBraces"
    QString programFolder;    // where picture records find their files
    bool missingPictureMarks = false;  // the screen marks pictures that cannot be shown
};

// Lays out score records through `txttopic` and the other records through `TxtToPic2`, keeping
// the note positions of the last score line for the lyric and picture records below it.
class EngravingLayouter final : public RecordLayouter {
public:
    explicit EngravingLayouter(EngravingOptions options) : options_(std::move(options)) {}

    void beginPage() override;
    RecordLayoutOutcome layoutScoreLine(const PageRow& row, std::span<const PageRow> following,
                                        draw::DrawingContext& ctx, draw::DrawTarget& target) override;
    RecordLayoutOutcome layoutRecord(const PageRow& row, draw::DrawingContext& ctx,
                                     draw::DrawTarget& target) override;
    // "Arc2Flat" flattens wide arcs on the page only.
    bool drawsByOutputMode() const override { return options_.engrave.arc2Flat; }

    EngravingOptions& options() { return options_; }
    // `ImgSpPicInit`: a document was loaded.
    void forgetPictures() { pictures_.ImgSpPicInit(); }
    const layout::NotePositions& notePositions() const { return notes_; }

private:
    EngravingOptions options_;
    layout::FontMeasurer measurer_;
    records::PictureCache pictures_;
    layout::NotePositions notes_;
};

}  // namespace cantivo::render::compositor
