#pragma once

#include <QRectF>
#include <QString>

#include <optional>

#include "render/draw/drawing_context.h"
#include "render/draw/draw_target.h"
#include "render/draw/picture_placeholder.h"
#include "render/layout/score_layout.h"
#include "core/code/text_measurer.h"
#include "render/records/mark_drawings.h"
#include "render/records/picture_cache.h"

namespace cantivo::render::records {

inline constexpr int kTextLayer = 0;
inline constexpr int kLyricLayer = 2;
inline constexpr int kSymbolLayer = 3;

// The fields of a `mem` row that a text, lyric, symbol or picture record is drawn from.
struct TextRecordFields {
    double x = 0;       // `x`
    double y = 0;       // `y`
    double right = 0;   // `w`
    double bottom = 0;  // `h`
    QString fontName;   // `fn`
    double fontSize = 12;  // `fs`
    qint32 colour = 0;  // `fc`
    bool bold = false;  // `fb`
    bool italic = false;  // `fi`
    QString text;       // `datap`, lines separated by CR LF
    std::optional<QString> exp;  // null reads as "0,"
    int layer = kTextLayer;      // `t`
    QString bak;
};

// What the drawing writes back into the row; unset members keep their value.
struct RecordBoxUpdate {
    std::optional<double> x;
    std::optional<double> right;   // `w`
    std::optional<double> bottom;  // `h`
    bool empty() const { return !x && !right && !bottom; }
};

// What a record draws with, for one pass of the page compositor.
struct TextRecordScene {
    draw::DrawingContext& ctx;
    draw::DrawTarget& target;
    const layout::TextMeasurer& measurer;
    MarkDrawings& marks;
    PictureCache& pictures;
    QString programFolder;
    // The option "W-SAutoAlign".
    bool autoAlign = false;
    // The note positions of the score record laid out last in this pass; null (or LastVoiceLine
    // -1) before the first one.
    const layout::NotePositions* notes = nullptr;
    // A picture that cannot be shown leaves a faint mark of its box (the screen, so the record
    // can still be found and picked); on paper and in files it is simply missing.
    bool missingPictureMarks = false;
};

// `TxtToPic2`: lays out and draws a record that is not a score line (text, lyrics, a symbol or a
// picture) and returns the box to write back. Never throws: an error inside ends the drawing,
// keeps what was drawn and writes nothing back.
RecordBoxUpdate TxtToPic2(const TextRecordFields& record, TextRecordScene& scene);

// The screen's mark of a picture that cannot be shown.
using draw::drawPicturePlaceholder;

// The voice line of the score record above that a record at `y` belongs to.
int voiceLineFor(double y, const layout::NotePositions& notes);

}  // namespace cantivo::render::records
