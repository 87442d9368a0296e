/*
 * Shared helpers for the record tests: a text measurer with fixed widths, a MarkDrawings that only
 * logs its calls, a DrawTarget that keeps images and strokes, and a Scene that bundles them with a
 * context and picture cache for one TxtToPic2 pass at a time. Scene starts recording once at
 * construction and clears the display list before each draw, so lines() and texts() show only the
 * latest record. Logged mark calls and target contents are never cleared and build up across
 * draws.
 */
#pragma once

#include "render/draw/display_list.h"
#include "render/draw/draw_target.h"
#include "render/draw/drawing_context.h"
#include "render/layout/score_layout.h"
#include "core/code/text_measurer.h"
#include "render/records/mark_drawings.h"
#include "render/records/picture_cache.h"
#include "render/records/text_record.h"

#include <QStringList>

#include <vector>

namespace cantivo::render::records::testing {

// A text font every test machine has; what it draws is thrown away, only the list is read.
inline const QString kTextFont = QStringLiteral("Liberation Serif");

// ASCII characters 100 twips wide, others 200; every line 300 twips high.
class FixedMeasurer final : public layout::TextMeasurer {
public:
    // The fixed widths make expected positions easy to work out, for example "ab" plus one
    // non-ASCII character measures 100 + 100 + 200 = 400.
    static constexpr double kNarrow = 100;
    static constexpr double kWide = 200;
    static constexpr double kLine = 300;
    // Counts code points and ignores the font, so the same text measures the same at every size.
    double widthTwips(std::u32string_view text, const layout::FontSpec&) const override
    {
        double w = 0;
        for (char32_t c : text)
            w += c < 0x80 ? kNarrow : kWide;
        return w;
    }
    double heightTwips(std::u32string_view, const layout::FontSpec&) const override { return kLine; }
};

// Keeps the calls of the engraver's drawings, one text line per call.
class RecordingMarks final : public MarkDrawings {
public:
    // Keeps one line per call in call order. It is never cleared, so one test can check a series
    // of draws at once.
    QStringList calls;
    void ShowLineTitle(draw::DrawingContext&, draw::DrawTarget&, double x, double y, double height,
                       const QString& titleSpec, int voiceNumber, qint32) override
    {
        calls << QStringLiteral("title %1 %2 %3 %4 %5").arg(x).arg(y).arg(height).arg(titleSpec).arg(voiceNumber);
    }
    void lianyinxian(draw::DrawingContext&, draw::DrawTarget&, double x, double y, double width, double height,
                     const QString& number, int shape, bool forceFlat, qint32) override
    {
        // The number is printed in brackets so that an empty one still shows. forceFlat is printed
        // as 0 or 1.
        calls << QStringLiteral("lianyinxian %1 %2 %3 %4 [%5] %6 %7")
                     .arg(x).arg(y).arg(width).arg(height).arg(number).arg(shape).arg(forceFlat);
    }
    void lianyinxian2(draw::DrawingContext&, draw::DrawTarget&, double x, double y, double width, double height,
                      const QString& number, int shape, qint32) override
    {
        calls << QStringLiteral("lianyinxian2 %1 %2 %3 %4 [%5] %6").arg(x).arg(y).arg(width).arg(height).arg(number).arg(shape);
    }
    void fangfuxian(draw::DrawingContext&, draw::DrawTarget&, double x, double y, double right, double height,
                    int kind, const QString& label, qint32) override
    {
        calls << QStringLiteral("fangfuxian %1 %2 %3 %4 %5 [%6]").arg(x).arg(y).arg(right).arg(height).arg(kind).arg(label);
    }
    void printline(draw::DrawingContext&, draw::DrawTarget&, double x, double y, double top, double length, int mode,
                   int kind, qint32) override
    {
        calls << QStringLiteral("printline %1 %2 %3 %4 %5 %6").arg(x).arg(y).arg(top).arg(length).arg(mode).arg(kind);
    }
};

// Keeps images and strokes handed to the target.
class PictureTarget final : public draw::DrawTarget {
public:
    struct Image {
        QImage image;
        QRectF box;
    };
    // Fills and text are dropped, and only strokes, images and the last world transform are kept.
    std::vector<Image> images;
    std::vector<QPainterPath> strokes;
    QTransform transform;
    void setWorldTransform(const QTransform& zoom) override { transform = zoom; }
    void fillPath(const QPainterPath&, QRgb) override {}
    void strokePath(const QPainterPath& path, qreal, QRgb) override { strokes.push_back(path); }
    void drawText(const draw::TextRun&) override {}
    void drawImage(const QImage& image, const QRectF& box) override { images.push_back({image, box}); }
};

// One page pass: a recording context, a target, the fixed measurer and the marks.
struct Scene {
    draw::DrawingContext ctx;
    PictureTarget target;
    FixedMeasurer measurer;
    RecordingMarks marks;
    PictureCache pictures;
    QString programFolder;
    layout::NotePositions notes;
    bool haveNotes = false;
    bool autoAlign = true;
    bool missingPictureMarks = false;

    // Recording starts once, here. draw only truncates the buffer, so each draw records onto a
    // fresh list without starting again.
    Scene() { ctx.beginRecording(); }

    RecordBoxUpdate draw(const TextRecordFields& record)
    {
        // Clearing the buffer makes items() reflect the current record alone. Marks, target and
        // picture cache are not reset and keep their state across draws.
        ctx.DisplayListBuffer.truncate(0);
        // The notes are passed only when haveNotes is set, so a scene without it offers no note
        // positions to snap to.
        TextRecordScene scene{ctx, target, measurer, marks, pictures, programFolder, autoAlign,
                              haveNotes ? &notes : nullptr, missingPictureMarks};
        return TxtToPic2(record, scene);
    }

    std::vector<draw::DisplayItem> items(draw::DisplayCode code) const
    {
        std::vector<draw::DisplayItem> out;
        for (QStringView line : QStringView(ctx.DisplayListBuffer).split(draw::kLineEnd, Qt::SkipEmptyParts)) {
            // Items whose line does not parse, or whose code differs, are skipped.
            if (auto item = draw::parseDisplayLine(line); item && item->code == code)
                out.push_back(*item);
        }
        return out;
    }
    std::vector<draw::DisplayItem> texts() const { return items(draw::DisplayCode::DT); }
    std::vector<draw::DisplayItem> lines() const { return items(draw::DisplayCode::DL); }
};

// Note positions of one voice line with heads at the given left edges, each `digit` wide.
inline layout::NotePositions oneVoice(std::vector<double> xs, double digit = 200)
{
    // The vectors are indexed by voice line: one line, index 0, whose lyric band top is 0. Every
    // note is given the same width.
    layout::NotePositions notes;
    notes.LastVoiceLine = 0;
    notes.LyricBandTop = {0};
    notes.NoteCounts = {static_cast<int>(xs.size())};
    notes.NoteDigitWidths = {std::vector<double>(xs.size(), digit)};
    notes.NoteXPositions = {std::move(xs)};
    return notes;
}

inline TextRecordFields textRecord(const QString& text, int layer = kTextLayer)
{
    // The default box runs from (1000, 2000) to (6000, 2300), 5000 wide and 300 high. Tests change
    // single fields from there.
    TextRecordFields r;
    r.x = 1000;
    r.y = 2000;
    r.right = 6000;
    r.bottom = 2300;
    r.fontName = kTextFont;
    r.fontSize = 12;
    r.text = text;
    r.layer = layer;
    return r;
}

}  // namespace cantivo::render::records::testing
