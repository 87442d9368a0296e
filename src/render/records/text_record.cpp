/*
 * Draws one record that is not a score line. TxtToPic2 builds a RecordDrawing, and its run sets
 * the context's stroke, style and font, then does one of three things: it hands a symbol line to
 * drawSymbol, it draws a picture, or it lays the text out line by line and returns the box to
 * write back. Lyric records with auto-align and laid-out notes put each syllable under a note of
 * the voice line that voiceLineFor picks from the record's y. Other lines run left to right from
 * record x and can be justified. Per-line font sizes, gaps and titles come from ExpFields. Any
 * exception thrown in run is caught in TxtToPic2, which writes nothing back.
 */
#include "render/records/text_record.h"

#include "core/code/rounding.h"
#include "document/options/option_codec.h"
#include "render/draw/primitives.h"
#include "render/records/picture_path.h"
#include "render/records/symbol_records.h"
#include "render/records/text_tokens.h"

#include <QPainterPath>
#include <QStringList>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace cantivo::render::records {
namespace {

constexpr double kTwipsPerPixel = draw::DrawingContext::kTwipsPerPixel;
// The MetaOutputMode value under which pictures go to ctx.metafileTarget with their box taken from
// whole twips, and no placeholder is drawn.
constexpr int kMetafileMode = 1;
// Whole font sizes that wholeSize accepts, for the record and for each line; a size outside this
// range abandons the whole record.
constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 60;
// Right of the widest page the program keeps (a wider one is reset), with as much again to spare.
constexpr double kFarthestVisibleTwips = 2 * document::kMaxPageSideTwips;

// `exp` fields of text records.
constexpr int kJustifyField = 0;
constexpr int kBracketKindField = 2;
constexpr int kLineSizeField = 4;
constexpr int kLineGapField = 5;
constexpr int kLineTitleField = 6;
// ExpFields pads to this many fields, so field(0) to field(6) are always in range.
constexpr int kExpFieldsRead = 7;

// In aligned lyric lines these tokens switch ctx.DrawVisible off and on and take no note.
constexpr std::u32string_view kHideToken = U"<H>";
constexpr std::u32string_view kShowToken = U"<S>";
constexpr char32_t kBlank = U' ';
constexpr std::u32string_view kPictureMark = U">img";
// A `bak` equal to exactly this keeps a picture where it is instead of centring it on a note.
constexpr QStringView kNotSnapped = u"DQN";

// Placeholder of a picture that cannot be shown: an outlined box with its diagonals.

// Something inside the record went wrong; the drawing ends without a write-back.
struct RecordAbandoned {};

std::u32string toU32(const QString& text) { return text.toStdU32String(); }

QString toQString(std::u32string_view text)
{
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

// The layout fields of `exp` with the per-line lists of fields 4 to 6 split at "|".
class ExpFields {
public:
    explicit ExpFields(const std::optional<QString>& exp)
    {
        QString text = exp && !exp->isEmpty() ? *exp : QStringLiteral("0,");
        fields_ = (text + QStringLiteral(",,,,,")).split(u',');
        while (fields_.size() < kExpFieldsRead)
            fields_.append(QString());
        for (int f = kLineSizeField; f <= kLineTitleField; ++f)
            perLine_[f - kLineSizeField] = fields_[f].split(u'|');
    }

    const QString& field(int i) const { return fields_[i]; }
    // Lines past the stored entries read as empty.
    QString lineEntry(int field, qsizetype line) const
    {
        const QStringList& entries = perLine_[field - kLineSizeField];
        return line < entries.size() ? entries[line] : QString();
    }

private:
    QStringList fields_;
    std::array<QStringList, 3> perLine_;
};

// A blank entry reads as the fallback, so a missing line size falls back to the record's fs. An
// entry that does not parse, or that parses to infinity or NaN, reads as 0 rather than the
// fallback.
double numberOr(const QString& entry, double fallback)
{
    if (entry.trimmed().isEmpty())
        return fallback;
    bool ok = false;
    const double value = entry.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

// Throws RecordAbandoned unless the whole part lies in 1 to 60. The test is written negated, so a
// NaN whole part also throws.
int wholeSize(double size)
{
    const double whole = textcode::wholePart(size);
    if (!(whole >= kMinFontSize && whole <= kMaxFontSize))
        throw RecordAbandoned{};
    return static_cast<int>(whole);
}

bool hasNotes(const layout::NotePositions* notes) { return notes && notes->LastVoiceLine >= 0; }

// The notes of voice line `a`, bounds-checked against what the layout filled.
struct VoiceNotes {
    const std::vector<double>* xs = nullptr;
    const std::vector<double>* widths = nullptr;
    std::size_t count = 0;
};

// Returns an empty value (count 0, null pointers) when `a` is outside any of the three tables.
// Otherwise count is the stated note count capped by both vectors: NoteCounts 5 with four x
// positions gives 4, and a negative count gives 0. Callers index xs and widths only below count.
VoiceNotes voiceNotes(const layout::NotePositions& notes, int a)
{
    const auto v = static_cast<std::size_t>(a);
    if (a < 0 || v >= notes.NoteCounts.size() || v >= notes.NoteXPositions.size() || v >= notes.NoteDigitWidths.size())
        return {};
    const int stated = notes.NoteCounts[v];
    std::size_t count = stated > 0 ? static_cast<std::size_t>(stated) : 0;
    count = std::min({count, notes.NoteXPositions[v].size(), notes.NoteDigitWidths[v].size()});
    return {&notes.NoteXPositions[v], &notes.NoteDigitWidths[v], count};
}

class RecordDrawing {
public:
    RecordDrawing(const TextRecordFields& record, TextRecordScene& scene)
        : record_(record), scene_(scene), exp_(record.exp)
    {
    }

    // The font check comes first, so a record whose fs is out of range draws nothing at all. A
    // symbol or picture is recognised only from the last line, and only when that line starts with
    // '>' and the record is not being aligned; everything else is drawn as text.
    RecordBoxUpdate run()
    {
        draw::DrawingContext& ctx = scene_.ctx;
        ctx.StrokeWidth = 1;
        // Bold adds 1 and italic adds 2, so a record that is both gets 3.
        ctx.TextStyle = (record_.bold ? 1 : 0) + (record_.italic ? 2 : 0);
        ctx.DrawVisible = true;
        font_ = layout::FontSpec{record_.fontName.toStdString(), double(wholeSize(record_.fontSize)), record_.bold,
                                 record_.italic};

        const std::u32string text = toU32(record_.text);
        const std::vector<std::u32string_view> lines = textLines(text);
        const bool lyric = record_.layer == kLyricLayer;
        const bool aligned = lyric && scene_.autoAlign && hasNotes(scene_.notes);
        // Computed even for records that are not aligned, because a picture snaps to the notes of
        // this voice line.
        voice_ = hasNotes(scene_.notes) ? voiceLineFor(record_.y, *scene_.notes) : 0;

        if (!aligned && !lines.empty() && !lines.back().empty() && lines.back().front() == U'>') {
            const std::u32string_view last = lines.back();
            if (const std::optional<SymbolCall> symbol = symbolFor(last)) {
                SymbolCanvas canvas{ctx, scene_.target, scene_.measurer, scene_.marks};
                drawSymbol(canvas, *symbol,
                           SymbolBox{record_.x, record_.y, record_.right, record_.bottom},
                           SymbolRecordExtras{record_.bak, exp_.field(kBracketKindField), record_.colour});
                // A symbol writes nothing back.
                return {};
            }
            if (last.starts_with(kPictureMark))
                return drawPicture(toQString(last));
        }

        double y = record_.y;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Reset for each line so that a <H> left open in one line does not hide the next.
            ctx.DrawVisible = true;
            // The line's size comes from exp field 4, else from the record's fs. An unusable size
            // abandons the record partway through and keeps the lines already drawn.
            font_.sizePoints = wholeSize(numberOr(exp_.lineEntry(kLineSizeField, qsizetype(i)), record_.fontSize));
            const std::vector<TextToken> tokens = cutTextLine(lines[i], lyric);
            const std::u32string_view lineText = lines[i];
            // An empty line is measured as one blank so that it still takes a line's height.
            const double lineHeight = scene_.measurer.heightTwips(lineText.empty() ? U" " : lineText, font_);
            const QString title = exp_.lineEntry(kLineTitleField, qsizetype(i));
            if (aligned) {
                drawAlignedLine(tokens, y, lineHeight, title, int(i) + 1);
            } else {
                if (!title.isEmpty())
                    scene_.marks.ShowLineTitle(ctx, scene_.target, record_.x, y, lineHeight, title, int(i) + 1,
                                               record_.colour);
                drawPlainLine(tokens, lineText, lyric, y);
            }
            // The next line's top is this height plus field 5's gap, given in pixels and converted
            // to twips. The gap after the last line counts too, because bottom is taken from y.
            y += lineHeight + numberOr(exp_.lineEntry(kLineGapField, qsizetype(i)), 0) * kTwipsPerPixel;
        }
        ctx.DrawVisible = true;

        RecordBoxUpdate update;
        update.bottom = y;
        // Aligned lyrics span from the first note's x to the right edge of the last note's digit.
        // A voice line with no notes abandons the record, so no bottom is written either.
        if (aligned) {
            const VoiceNotes notes = voiceNotes(*scene_.notes, voice_);
            if (notes.count == 0)
                throw RecordAbandoned{};
            update.x = (*notes.xs)[0];
            update.right = (*notes.xs)[notes.count - 1] + (*notes.widths)[notes.count - 1];
        }
        return update;
    }

private:
    double width(std::u32string_view text) const { return text.empty() ? 0 : scene_.measurer.widthTwips(text, font_); }

    void drawText(std::u32string_view text, double x, double y)
    {
        if (text.empty())
            return;
        draw::DrawAntiAliasText(scene_.ctx, scene_.target, toQString(text), float(x), float(y), 1, 1,
                                record_.fontName, float(font_.sizePoints), record_.colour);
    }

    // cursor walks the voice line's notes. Each token that is not blank takes the next note, a
    // lone blank takes none, a placeholder takes one and draws nothing, and tokens after the last
    // note are dropped.
    void drawAlignedLine(const std::vector<TextToken>& tokens, double y, double lineHeight, const QString& title,
                         int lineNumber)
    {
        const VoiceNotes notes = voiceNotes(*scene_.notes, voice_);
        std::size_t cursor = 0;  // SyllableCursor
        bool titleDrawn = false;
        for (const TextToken& token : tokens) {
            if (token == kHideToken) {
                scene_.ctx.DrawVisible = false;
                continue;
            }
            if (token == kShowToken) {
                scene_.ctx.DrawVisible = true;
                continue;
            }
            if (token.empty())
                continue;
            const SyllableParts parts = splitOpeningMarks(token);
            const bool blank = parts.syllable.size() == 1 && parts.syllable.front() == kBlank;
            if (blank || cursor >= notes.count)
                continue;
            const std::size_t n = cursor++;
            if (isPlaceholderSyllable(parts.syllable))
                continue;
            const double firstWidth = parts.syllable.empty() ? 0 : width(parts.syllable.substr(0, 1));
            // Centres the syllable's first character on the note's digit, with any opening marks
            // hanging to its left. Note x 1000, digit width 200, first character width 120 and
            // prefix width 60 give 1000 + 100 - 60 - 60 = 980.
            const double x = (*notes.xs)[n] + (*notes.widths)[n] / 2 - firstWidth / 2 - width(parts.prefix);
            drawText(token, x, y);
            // The title is drawn beside the first syllable drawn. titleDrawn is set even when
            // there is no title, so later syllables skip the test.
            if (!titleDrawn && !title.isEmpty()) {
                scene_.marks.ShowLineTitle(scene_.ctx, scene_.target, x, y, lineHeight, title, lineNumber,
                                           record_.colour);
            }
            titleDrawn = true;
        }
    }

    void drawPlainLine(const std::vector<TextToken>& tokens, std::u32string_view lineText, bool lyric, double y)
    {
        double spread = 0;
        // A justified line (exp field 0 "1") that is not lyric and has two or more tokens shares
        // the box's spare width between the gaps. The width is measured without "|" marks, since
        // group tokens drop them. A box 3000 wide, text 2400 wide and four tokens give 200 per
        // gap; text wider than the box gives a negative spread.
        if (exp_.field(kJustifyField) == u"1" && !lyric && tokens.size() >= 2) {
            std::u32string unmarked(lineText);
            std::erase(unmarked, U'|');
            spread = (record_.right - record_.x - width(unmarked)) / double(tokens.size() - 1);
        }
        double x = record_.x;
        for (const TextToken& token : tokens) {
            // Past the widest page nothing is ever seen: a line of a million words stops there
            // instead of filling the display list with words no page shows.
            if (x > kFarthestVisibleTwips && spread >= 0)
                break;
            drawText(token, x, y);
            x += width(token) + spread;
        }
    }

    // Unless bak is "DQN" or there are no notes, the picture snaps to the first note of its voice
    // line whose digit span holds the box's left edge, or which starts inside the box, and is
    // centred on that digit. A box 400 wide and a note at 1000 with digit width 200 give x 900 and
    // right 1300; these are the only values written back.
    RecordBoxUpdate drawPicture(const QString& line)
    {
        RecordBoxUpdate update;
        double x = record_.x;
        const double y = record_.y;
        const double w = record_.right - record_.x;
        const double h = record_.bottom - record_.y;
        if (record_.bak != kNotSnapped && hasNotes(scene_.notes)) {
            const VoiceNotes notes = voiceNotes(*scene_.notes, voice_);
            for (std::size_t n = 0; n < notes.count; ++n) {
                const double left = (*notes.xs)[n];
                const double digit = (*notes.widths)[n];
                if ((left <= x && x <= left + digit) || (x <= left && left <= record_.right)) {
                    x = left + digit / 2 - w / 2;
                    update.x = x;
                    update.right = x + w;
                    break;
                }
            }
        }

        draw::DrawingContext& ctx = scene_.ctx;
        draw::DrawTarget* target = &scene_.target;
        // Converts twips to pixels, each value rounded half to even; the world transform set below
        // applies the zoom.
        QRectF box(textcode::roundHalfEven(x / kTwipsPerPixel), textcode::roundHalfEven(y / kTwipsPerPixel),
                   textcode::roundHalfEven(w / kTwipsPerPixel), textcode::roundHalfEven(h / kTwipsPerPixel));
        // In metafile mode the picture needs ctx.metafileTarget. Without one nothing is drawn, but
        // the snapped box is still written back.
        if (ctx.MetaOutputMode == kMetafileMode) {
            target = ctx.metafileTarget;
            if (!target)
                return update;
            // The metafile takes the box in whole twips.
            box = QRectF(textcode::roundHalfEven(textcode::roundHalfEven(x) / kTwipsPerPixel),
                         textcode::roundHalfEven(textcode::roundHalfEven(y) / kTwipsPerPixel),
                         textcode::roundHalfEven(textcode::roundHalfEven(w) / kTwipsPerPixel),
                         textcode::roundHalfEven(textcode::roundHalfEven(h) / kTwipsPerPixel));
        }

        // The picture is looked up only when the path resolves. A path or load problem leads to
        // the placeholder, drawn only with missingPictureMarks and never in metafile mode.
        const PictureReference ref = resolvePicturePath(line, scene_.programFolder);
        LoadedPicture picture;
        if (ref.problem == PicturePathProblem::None)
            picture = scene_.pictures.picture(ref.path);
        try {
            target->setWorldTransform(QTransform::fromScale(ctx.zoom.x, ctx.zoom.y));
            if (ref.problem == PicturePathProblem::None && picture.problem == PictureProblem::None)
                target->drawImage(picture.image, box);
            else if (scene_.missingPictureMarks && ctx.MetaOutputMode != kMetafileMode)
                drawPicturePlaceholder(*target, box);
        } catch (...) {
            // A device that fails drops the picture; a snapping already made is kept.
        }
        return update;
    }

    const TextRecordFields& record_;
    TextRecordScene& scene_;
    ExpFields exp_;
    layout::FontSpec font_;
    int voice_ = 0;
};

}  // namespace


int voiceLineFor(double y, const layout::NotePositions& notes)
{
    int a = 0;
    for (int k = 1; k <= notes.LastVoiceLine && k < static_cast<int>(notes.LyricBandTop.size()); ++k) {
        if (y < notes.LyricBandTop[static_cast<std::size_t>(k)])
            break;
        a = k;
    }
    return a;
}

// Whatever point the drawing stopped at, the catch leaves ctx.DrawVisible true for the next
// record.
RecordBoxUpdate TxtToPic2(const TextRecordFields& record, TextRecordScene& scene)
{
    try {
        return RecordDrawing(record, scene).run();
    } catch (...) {
        // A record that cannot be drawn stays as far as it got; the page goes on.
        scene.ctx.DrawVisible = true;
        return {};
    }
}

}  // namespace cantivo::render::records
