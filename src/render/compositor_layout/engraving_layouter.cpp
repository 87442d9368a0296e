/*
 * Adapts PageRow records to the engraver: score lines go to txttopic along with views of the rows
 * below them, and every other record goes to TxtToPic2. Both paths share one FontMeasurer and the
 * NotePositions in notes_. beginPage empties notes_, a completed score line overwrites it, and
 * later records read it through their marks setup and scene, which is why the page pass must call
 * beginPage and then the records in ascending y. A score line that stops part-way leaves notes_ as
 * the previous line set it.
 */
#include "render/compositor_layout/engraving_layouter.h"

#include <vector>

#include "core/code/utf.h"
#include "render/engrave/txttopic.h"
#include "render/ornaments/score_line_extras.h"
#include "render/record_marks/engraved_marks.h"
#include "render/records/text_record.h"

namespace cantivo::render::compositor {

namespace {

std::u32string toU32(const QString& text)
{
    // The engraver takes UTF-32 text, reached here by way of UTF-8.
    return textcode::utf8ToU32(text.toStdString());
}

// A record without a font name of its own is drawn in the language's system font.
QString fontNameOf(const PageRow& row, const std::string& systemFont)
{
    return row.fn.isEmpty() ? QString::fromStdString(systemFont) : row.fn;
}

layout::FontSpec fontOf(const PageRow& row, const std::string& systemFont)
{
    return {fontNameOf(row, systemFont).toStdString(), row.fs, row.fb, row.fi};
}

}  // namespace

void EngravingLayouter::beginPage()
{
    notes_ = layout::NotePositions{};
}

RecordLayoutOutcome EngravingLayouter::layoutScoreLine(const PageRow& row, std::span<const PageRow> following,
                                                       draw::DrawingContext& ctx, draw::DrawTarget& target)
{
    const std::u32string text = toU32(row.datap);
    std::vector<std::u32string> texts;
    texts.reserve(following.size());
    std::vector<layout::PageRecordView> views;
    views.reserve(following.size());
    // Each following row becomes a view with its layer, y, UTF-32 text and effective font, so the
    // score layout can measure the lyric rows beneath it.
    for (const PageRow& next : following) {
        layout::PageRecordView view;
        view.layer = next.t;
        view.yTwips = next.y;
        view.text = toU32(next.datap);
        view.font = fontOf(next, options_.systemFont);
        views.push_back(std::move(view));
    }

    engrave::TxtTopicInput input;
    input.line.text = text;
    input.line.record.xTwips = row.x;
    input.line.record.yTwips = row.y;
    input.line.record.rightTwips = row.w;
    input.line.record.bottomTwips = row.h;
    // Only the record's own font name is passed; an empty one leaves fontName as constructed,
    // whereas the views of following rows get the system font in its place.
    if (!row.fn.isEmpty())
        input.line.record.fontName = row.fn.toStdString();
    input.line.record.fontSize = row.fs;
    input.line.record.bold = row.fb;
    input.line.record.italic = row.fi;
    input.line.record.bak = row.bak.toStdString();
    if (row.exp)
        input.line.record.exp = row.exp->toStdString();
    input.line.record.layer = row.t;
    input.line.settings = options_.layout;
    input.line.following = views;
    input.colour = row.fc;
    input.settings = options_.engrave;
    input.barNumbers = options_.barNumbers;

    ornaments::OrnamentRecord ornamentRecord;
    ornamentRecord.xTwips = row.x;
    ornamentRecord.yTwips = row.y;
    ornamentRecord.rightTwips = row.w;
    // The ornament record takes the already converted font name, bak and exp from the line input,
    // so both see the same strings.
    ornamentRecord.fontName = input.line.record.fontName;
    ornamentRecord.fontSize = row.fs;
    ornamentRecord.bold = row.fb;
    ornamentRecord.italic = row.fi;
    ornamentRecord.bak = input.line.record.bak;
    ornamentRecord.exp = input.line.record.exp;
    // ScoreLineExtras draws through the same ctx and target that txttopic uses, and is handed to
    // txttopic as its extras.
    ornaments::ScoreLineExtras extras(ctx, target, measurer_, row.fc, std::move(ornamentRecord),
                                      {options_.autoBraces, options_.systemFont});
    const engrave::TxtTopicResult laid = engrave::txttopic(ctx, target, input, measurer_, &extras);

    RecordLayoutOutcome outcome;
    outcome.completed = laid.completed;
    // The height is kept even from a part-way layout; completed tells the page pass not to cache
    // the result.
    outcome.h = laid.bottomTwips;
    // Positions change only after a completed line; after a failure the records below read the
    // previous line's positions, or the empty set from beginPage.
    if (laid.completed) {
        notes_.VoiceLineTops = laid.voiceLineTops;
        notes_.VoiceLineHeights = laid.voiceLineHeights;
        notes_.NoteXPositions = laid.noteXPositions;
        notes_.NoteDigitWidths = laid.noteDigitWidths;
        notes_.NoteCounts = laid.noteCounts;
        notes_.LyricBandTop = laid.lyricBandTops;
        notes_.LastVoiceLine = laid.lastVoiceLine;
    }
    // Redraw entries are indexes into following; out-of-range ones are skipped and the rest become
    // row numbers, e.g. index 2 with three following rows marks following[2].bh stale.
    for (const std::size_t index : laid.lyricRecordsToRedraw)
        if (index < following.size())
            outcome.staleRows.push_back(following[index].bh);
    return outcome;
}

RecordLayoutOutcome EngravingLayouter::layoutRecord(const PageRow& row, draw::DrawingContext& ctx,
                                                    draw::DrawTarget& target)
{
    records::TextRecordFields fields;
    fields.x = row.x;
    fields.y = row.y;
    fields.right = row.w;
    fields.bottom = row.h;
    // Unlike the score line's own font name, a text record gets the system font in place of an
    // empty name.
    fields.fontName = fontNameOf(row, options_.systemFont);
    fields.fontSize = row.fs;
    fields.colour = row.fc;
    fields.bold = row.fb;
    fields.italic = row.fi;
    fields.text = row.datap;
    fields.exp = row.exp;
    fields.layer = row.t;
    fields.bak = row.bak;

    records::EngravedMarks::Setup setup;
    setup.systemFont = options_.systemFont;
    setup.settings = options_.engrave;
    setup.recordFont = fontOf(row, options_.systemFont);
    // The marks and the scene both point at notes_, so lyric and picture records are placed
    // against the note positions of the last completed score line.
    setup.notes = &notes_;
    records::EngravedMarks marks(measurer_, std::move(setup));
    records::TextRecordScene scene{ctx,    target, measurer_, marks, pictures_, options_.programFolder,
                                   options_.autoAlign, &notes_, options_.missingPictureMarks};
    const records::RecordBoxUpdate box = records::TxtToPic2(fields, scene);
    RecordLayoutOutcome outcome;
    // The record's new left, right and bottom go back to the page pass; y is never changed here.
    outcome.x = box.x;
    outcome.w = box.right;
    outcome.h = box.bottom;
    return outcome;
}

}  // namespace cantivo::render::compositor
