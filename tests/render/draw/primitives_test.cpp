/*
 * Tests the primitives over DrawingContext. Each primitive draws through a DrawTarget and, while
 * recording, adds one display-list line in call order. DrawStrItems replays a list and returns the
 * number of lines it skipped. Other tests cover hidden stretches, thin curves, metafile output,
 * text sizes rounded only for drawing, errors reported after recording, and the bar-number rule
 * with its boxed drawing.
 */
#include "render/draw/primitives.h"

#include "draw_test_support.h"
#include "render/draw/display_list.h"
#include "render/draw/draw_error.h"
#include "render/draw/painter_target.h"

#include <gtest/gtest.h>

#include <random>

namespace cantivo::render::draw {
namespace {

using testing::CapturingTarget;
using testing::inkedPixels;
using testing::whitePage;
using Kind = CapturingTarget::Kind;

const QString kSans = QStringLiteral("Liberation Sans");
const QString kSerif = QStringLiteral("Liberation Serif");

// Every primitive once or more, as a layout routine would call them.
void drawEverything(DrawingContext& ctx, DrawTarget& t)
{
    // No recorded line carries the stroke width, so the replaying context must set the same value
    // itself.
    ctx.StrokeWidth = 1.5f;
    DrawLine(ctx, t, 150, 300, 4500, 310, 0);
    DrawLine(ctx, t, 300, 450, 300, 1800, 0x0000ff);
    DrawBezier(ctx, t, 600, 1200, 1500, 600, 2400, 1200, 0);
    DrawBezier2(ctx, t, 600, 1500, 1500, 1000, 2400, 1500, 0x008000);
    ctx.TextStyle = 0;
    DrawAntiAliasText(ctx, t, QStringLiteral("1 2 3"), 3000, 600, 1, 1, kSans, 12.5f, 0);
    ctx.TextStyle = 1;
    DrawAntiAliasText(ctx, t, QStringLiteral("Allegro"), 3000, 1050, 1.2f, 0.9f, kSerif, 14, 0x800000);
    ctx.TextStyle = 2;
    // A separator inside the text checks escaping on the way into the list and back out.
    DrawAntiAliasText(ctx, t, QStringLiteral("a<p>b"), 3000, 1500, 1, 1, kSerif, 10.3f, 0);
    FillEllipse(ctx, t, 20.5f, 140, 3.5f, 3.5f, 0);
    // One tie for each code from 0 to 3, each 600 twips or 40 pixels long, above every span
    // switch.
    for (qint32 code = 0; code < 4; ++code)
        FlatNoteLinkLine(ctx, t, 600 + code * 900, 2700, 1200 + code * 900, code, 0);
    // 180 twips is 12 pixels, below the switch at 20 for code 0.
    FlatNoteLinkLine(ctx, t, 600, 3100, 780, 0, 0);  // a short one below the thresholds
    // Bar 0, boxed; with RecordFirstBar 1 it draws "1".
    DrawBarNumber(ctx, t, 150, 3300, 0, 1, kSerif, 9, 0);
}

QImage paint(DrawingContext& ctx, const std::function<void(DrawingContext&, DrawTarget&)>& draw)
{
    QImage page = whitePage(400, 260);
    QPainter painter(&page);
    {
        PainterTarget target(painter);
        draw(ctx, target);
    }
    painter.end();
    return page;
}

// Counts lines by their CR LF terminators.
int lineCount(const QString& list) { return int(list.count(QStringLiteral("\r\n"))); }

TEST(DisplayListReplay, ReplayDrawsExactlyWhatWasRecorded)
{
    for (float zoom : {1.0f, 1.5f}) {
        SCOPED_TRACE(zoom);
        DrawingContext first;
        first.zoom = {zoom, zoom};
        // Both contexts use the same first bar, so the bar number replays as the same text.
        first.RecordFirstBar = 1;
        first.beginRecording();
        const QImage drawn = paint(first, drawEverything);
        const QString list = first.endRecording();
        // 2 lines, 2 curves, 3 texts, 1 ellipse, 5 ties and 1 bar number make 14 lines.
        EXPECT_EQ(lineCount(list), 14);
        EXPECT_GT(inkedPixels(drawn), 1000);

        DrawingContext second;
        second.zoom = {zoom, zoom};
        second.RecordFirstBar = 1;
        second.StrokeWidth = 1.5f;
        int skipped = -1;
        const QImage replayed = paint(second, [&](DrawingContext& ctx, DrawTarget& t) { skipped = DrawStrItems(ctx, t, list); });
        EXPECT_EQ(skipped, 0);
        // The second context never recorded, so its buffer stays empty.
        EXPECT_TRUE(second.DisplayListBuffer.isEmpty());
        EXPECT_TRUE(replayed == drawn) << "replay differs from the first drawing";
    }
}

TEST(DisplayListReplay, RecordingIsOneLinePerPrimitiveInCallOrder)
{
    DrawingContext ctx;
    CapturingTarget t;
    ctx.beginRecording();
    // The position is one past the buffer's length, so a fresh recording starts at 1.
    EXPECT_EQ(ctx.DisplayListPos(), 1);
    DrawLine(ctx, t, 100, 200, 1500, 200, 0);
    ctx.TextStyle = 3;
    DrawAntiAliasText(ctx, t, QStringLiteral("x"), 15, 30, 1, 1, kSans, 12.5f, 255);
    const qsizetype pos = ctx.DisplayListPos();
    const QString list = ctx.endRecording();
    EXPECT_EQ(pos, list.size() + 1);
    // The DT line keeps TextStyle 3 in its n1 field, so the style can be restored on replay.
    EXPECT_EQ(list, QStringLiteral("DL<p>100<p>200<p>1500<p>200<p>0\r\n"
                                   "DT<p>x<p>15<p>30<p>1<p>1<p>Liberation Sans<p>12.5<p>3<p>255\r\n"));
    // endRecording returns the list and stops recording.
    EXPECT_FALSE(ctx.DisplayListRecording);
    // Not recording: nothing is appended.
    DrawLine(ctx, t, 100, 200, 1500, 200, 0);
    EXPECT_TRUE(ctx.DisplayListBuffer.isEmpty());
}

TEST(DisplayListReplay, ListsLongerThanTheOldBufferAreKeptWhole)
{
    DrawingContext ctx;
    // NullDrawTarget lets 40000 lines be recorded without any painting.
    NullDrawTarget t;
    ctx.beginRecording();
    const int count = 40000;
    for (int i = 0; i < count; ++i)
        DrawLine(ctx, t, 123.25f + i, 456.5f, 7890.75f, 456.5f, 1234567);
    const QString list = ctx.endRecording();
    ASSERT_GT(list.size(), 900000);
    EXPECT_EQ(lineCount(list), count);

    CapturingTarget replay;
    // Every line is read back and gives exactly one call.
    EXPECT_EQ(DrawStrItems(ctx, replay, list), 0);
    EXPECT_EQ(int(replay.calls.size()), count);
}

TEST(DisplayListReplay, SkipsUnreadableLinesAndIgnoresUnknownOnes)
{
    DrawingContext ctx;
    CapturingTarget t;
    const QString list = QStringLiteral(
        "DL<p>0<p>150<p>1500<p>150<p>0\r\n"
        "\r\n"
        "DL<p>0<p>150<p>oops<p>150<p>0\r\n"
        "ZZ<p>1<p>2\r\n"
        "FE<p>1<p>2<p>3\r\n"
        "FE<p>1<p>2<p>3<p>4<p>0\r\n"
        " ");
    // Only the first DL and the full FE draw. The short FE and the DL with "oops" are skipped.
    EXPECT_EQ(DrawStrItems(ctx, t, list), 2);
    ASSERT_EQ(t.calls.size(), 2u);
    // An empty list skips nothing and draws nothing.
    EXPECT_EQ(DrawStrItems(ctx, t, QString()), 0);
    EXPECT_EQ(t.calls.size(), 2u);
}

// Stored lists come back from document files; a damaged one must never crash the replay.
TEST(DisplayListReplay, DamagedListsAreReplayedSafely)
{
    DrawingContext recording;
    NullDrawTarget null;
    recording.RecordFirstBar = 1;
    recording.beginRecording();
    drawEverything(recording, null);
    const QString list = recording.endRecording();

    // Pieces that break a line: separators, line breaks, digits, a sign, an exponent past single
    // precision, percent signs, dots, the DT code and a lone high surrogate.
    const QString pieces[] = {QStringLiteral("<p>"), QStringLiteral("\r\n"), QStringLiteral("9"),
                              QStringLiteral("-"), QStringLiteral("e40"), QStringLiteral("%"),
                              QStringLiteral("."), QStringLiteral("DT"), QString(QChar(0xd800))};
    std::mt19937 random(11);
    // A fixed seed gives 600 repeatable rounds of 1 to 6 edits. Each edit removes 1 to 8
    // characters, inserts one piece, or truncates the list.
    for (int round = 0; round < 600; ++round) {
        QString damaged = list;
        const int edits = 1 + int(random() % 6);
        for (int e = 0; e < edits; ++e) {
            const qsizetype at = qsizetype(random() % quint32(damaged.size() + 1));
            switch (random() % 3) {
            case 0: damaged.remove(at, 1 + qsizetype(random() % 8)); break;
            case 1: damaged.insert(at, pieces[random() % std::size(pieces)]); break;
            default: damaged.truncate(at); break;
            }
        }
        DrawingContext ctx;
        ctx.RecordFirstBar = 1;
        // Interval 1 makes every surviving bar-number line produce text to draw.
        ctx.barNumbers.interval = 1;
        const auto replay = [&](DrawTarget& target) {
            try {
                DrawStrItems(ctx, target, damaged);
            } catch (const DrawError&) {
                // A damaged font name or size is a drawing error, reported to the caller.
            }
        };
        // Every twentieth round paints on a real page, and the rest only capture the calls.
        if (round % 20 == 0) {
            QImage page = whitePage(120, 80);
            QPainter painter(&page);
            PainterTarget target(painter);
            replay(target);
        } else {
            CapturingTarget target;
            replay(target);
        }
    }
}

TEST(DisplayListReplay, ReplayRestoresTheRecordedTextStyle)
{
    DrawingContext ctx;
    CapturingTarget t;
    ctx.TextStyle = 0;
    // The line's n1 of 1 sets ctx.TextStyle, and the style stays set after the replay.
    DrawStrItems(ctx, t, u"DT<p>x<p>0<p>0<p>1<p>1<p>Liberation Sans<p>10<p>1<p>0\r\n");
    ASSERT_EQ(t.calls.size(), 1u);
    EXPECT_TRUE(t.calls[0].text.bold);
    EXPECT_FALSE(t.calls[0].text.italic);
    EXPECT_EQ(ctx.TextStyle, 1);
}

TEST(Primitives, HiddenStretchesNeitherDrawNorRecordExceptBarNumbers)
{
    DrawingContext ctx;
    CapturingTarget t;
    ctx.RecordFirstBar = 1;
    // With DrawVisible false nothing reaches the target, and only the bar number is recorded.
    ctx.DrawVisible = false;
    ctx.beginRecording();
    DrawLine(ctx, t, 0, 0, 15, 15, 0);
    DrawBezier(ctx, t, 0, 0, 15, 15, 30, 0, 0);
    DrawBezier2(ctx, t, 0, 0, 15, 15, 30, 0, 0);
    DrawAntiAliasText(ctx, t, QStringLiteral("1"), 0, 0, 1, 1, kSans, 12, 0);
    FillEllipse(ctx, t, 0, 0, 3, 3, 0);
    FlatNoteLinkLine(ctx, t, 0, 150, 300, 0, 0);
    DrawBarNumber(ctx, t, 0, 0, 0, 0, kSans, 9, 0);
    const QString list = ctx.endRecording();
    EXPECT_TRUE(t.calls.empty());
    EXPECT_EQ(list, QStringLiteral("DBN<p>0<p>0<p>0<p>0<p>Liberation Sans<p>9<p>0\r\n"));

    // Replayed later, with everything visible, the number is drawn.
    ctx.DrawVisible = true;
    // Replayed with RecordFirstBar 1 and default options, bar 0 draws "1".
    DrawStrItems(ctx, t, list);
    ASSERT_EQ(t.calls.size(), 1u);
    EXPECT_EQ(t.calls[0].text.text, QStringLiteral("1"));
}

TEST(Primitives, ThinCurvesRecordOneSlurAndDrawAPenCurve)
{
    DrawingContext ctx;
    CapturingTarget t;
    ctx.ThinCurves = true;
    ctx.beginRecording();
    DrawBezier(ctx, t, 0, 300, 750, 0, 1500, 300, 0);
    const QString list = ctx.endRecording();
    // ThinCurves changes only the drawing; the recorded line is the same DB line.
    EXPECT_EQ(list, QStringLiteral("DB<p>0<p>300<p>750<p>0<p>1500<p>300<p>0\r\n"));
    ASSERT_EQ(t.calls.size(), 1u);
    EXPECT_EQ(t.calls[0].kind, Kind::Stroke);

    // With the thick option back on, the same line replays as a crescent.
    ctx.ThinCurves = false;
    DrawStrItems(ctx, t, list);
    ASSERT_EQ(t.calls.size(), 2u);
    EXPECT_EQ(t.calls[1].kind, Kind::Fill);
}

TEST(Primitives, TextSizeIsRoundedForDrawingOnly)
{
    struct Case {
        float size;
        int drawnAt;
    };
    // Halves round to even, so 12.5 gives 12, 13.5 gives 14 and 0.5 gives 0.
    for (const Case c : {Case{12.5f, 12}, Case{13.5f, 14}, Case{12.4f, 12}, Case{0.5f, 0}, Case{60.4f, 60}}) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(wholeFontSize(c.size), c.drawnAt);
    }
    DrawingContext ctx;
    CapturingTarget t;
    ctx.beginRecording();
    DrawAntiAliasText(ctx, t, QStringLiteral("5"), 0, 0, 1, 1, kSans, 13.5f, 0);
    const QString list = ctx.endRecording();
    // The list keeps the size as given.
    EXPECT_TRUE(list.contains(QStringLiteral("<p>13.5<p>")));
    ASSERT_EQ(t.calls.size(), 1u);
    // The drawn size is the rounded 14 times 1.3.
    EXPECT_DOUBLE_EQ(t.calls[0].text.pixelSize, 14 * 1.3);
}

TEST(Primitives, DrawingErrorsReachTheCallerAfterRecording)
{
    DrawingContext ctx;
    CapturingTarget t;
    ctx.beginRecording();
    // 0.2 rounds to 0 and 60.6 to 61, both outside the accepted sizes. Each line is recorded
    // before its drawing fails.
    EXPECT_THROW(DrawAntiAliasText(ctx, t, QStringLiteral("1"), 0, 0, 1, 1, kSans, 0.2f, 0), DrawError);
    EXPECT_THROW(DrawAntiAliasText(ctx, t, QStringLiteral("1"), 0, 0, 1, 1, kSans, 60.6f, 0), DrawError);
    EXPECT_EQ(lineCount(ctx.endRecording()), 2);
    EXPECT_TRUE(t.calls.empty());
}

TEST(Primitives, MetafileModeDrawsIntoTheMetafileOnly)
{
    DrawingContext ctx;
    CapturingTarget page;
    CapturingTarget meta;
    // Mode 1 sends every primitive to metafileTarget and nothing to the page target.
    ctx.MetaOutputMode = 1;
    ctx.metafileTarget = &meta;
    ctx.TextAsCurves = true;
    ctx.RecordFirstBar = 1;

    DrawBezier(ctx, page, 0, 300, 750, 0, 1500, 300, 0);
    DrawAntiAliasText(ctx, page, QStringLiteral("Ab"), 0, 0, 1, 1, kSans, 12, 0);
    DrawBarNumber(ctx, page, 0, 0, 0, 0, kSans, 9, 0);
    EXPECT_TRUE(page.calls.empty());
    ASSERT_EQ(meta.calls.size(), 3u);
    EXPECT_EQ(meta.calls[0].kind, Kind::Stroke);  // slurs are pen curves in metafiles
    EXPECT_TRUE(meta.calls[1].text.asPath);       // "Text2Curve"
    EXPECT_FALSE(meta.calls[2].text.asPath);      // bar numbers never as outlines

    ctx.TextAsCurves = false;
    DrawAntiAliasText(ctx, page, QStringLiteral("Ab"), 0, 0, 1, 1, kSans, 12, 0);
    EXPECT_FALSE(meta.calls.back().text.asPath);

    // Drawing errors are swallowed so the rest of the page is still written.
    EXPECT_NO_THROW(DrawAntiAliasText(ctx, page, QStringLiteral("1"), 0, 0, 1, 1, kSans, 60.6f, 0));
    // After the swallowed error the metafile still takes a later line, which arrives as a fill.
    DrawLine(ctx, page, 0, 150, 1500, 150, 0);
    EXPECT_EQ(meta.calls.back().kind, Kind::Fill);

    // No metafile open: nothing anywhere, no error.
    ctx.metafileTarget = nullptr;
    // With no metafile target, mode 1 still keeps the page target from drawing.
    const size_t before = meta.calls.size();
    EXPECT_NO_THROW(DrawLine(ctx, page, 0, 150, 1500, 150, 0));
    EXPECT_EQ(meta.calls.size(), before);
    EXPECT_TRUE(page.calls.empty());
}

TEST(Primitives, ScreenTextIsNeverOutlinedByTheMetafileOption)
{
    DrawingContext ctx;
    CapturingTarget t;
    ctx.TextAsCurves = true;
    // TextAsCurves outlines text only in metafile mode.
    DrawAntiAliasText(ctx, t, QStringLiteral("Ab"), 0, 0, 1, 1, kSans, 12, 0);
    ASSERT_EQ(t.calls.size(), 1u);
    EXPECT_FALSE(t.calls[0].text.asPath);
}

struct BarCase {
    // bar is the bar's index within the record, and firstBar is the record's first bar number (-1
    // in the last case). expected is empty when no number is shown.
    const char* name;
    qint32 bar;
    qint32 firstBar;
    BarNumberOptions options;
    std::optional<QString> expected;
};

BarNumberOptions bars(qint32 interval, bool atLineStart, const char* hidden = "", qint32 countFrom = 1,
                      qint32 start = 1, const char* templateText = "%BN%")
{
    BarNumberOptions o;
    o.interval = interval;
    o.atLineStart = atLineStart;
    o.hiddenNumbers = QString::fromUtf8(hidden);
    o.countFromBar = countFrom;
    o.startNumber = start;
    o.templateText = QString::fromUtf8(templateText);
    return o;
}

TEST(BarNumberRule, Table)
{
    // The bar number is firstBar + bar. "interval hit" gives 2 + 2 = 4, a multiple of 4, and
    // "interval miss" gives 5. "count from 3" gives bar 3, the first counted, so it shows "1".
    // Hidden bars are listed by bar number, so bar index 2 with firstBar 1 is bar 3.
    const BarCase cases[] = {
        {"count-from bar only", 0, 1, bars(0, false), QStringLiteral("1")},
        {"no interval, later bar", 1, 1, bars(0, false), std::nullopt},
        {"line start off", 0, 5, bars(0, false), std::nullopt},
        {"line start on", 0, 5, bars(0, true), QStringLiteral("5")},
        {"line start, not first bar", 1, 5, bars(0, true), std::nullopt},
        {"before the count-from bar", 0, 0, bars(0, true), std::nullopt},
        {"interval hit", 2, 2, bars(4, false), QStringLiteral("4")},
        {"interval miss", 3, 2, bars(4, false), std::nullopt},
        {"start number", 0, 1, bars(0, false, "", 1, 10), QStringLiteral("10")},
        {"count from 3", 2, 1, bars(0, false, "", 3), QStringLiteral("1")},
        {"template", 0, 1, bars(0, false, "", 1, 1, "[%BN%|%BN%]"), QStringLiteral("[1|1]")},
        {"hidden 3", 2, 1, bars(1, false, "3,12"), std::nullopt},
        {"hidden 12", 11, 1, bars(1, false, "3,12"), std::nullopt},
        {"not hidden 2", 1, 1, bars(1, false, "3,12"), QStringLiteral("2")},
        {"hidden with blanks", 2, 1, bars(1, false, " 3 , 12"), std::nullopt},
        {"no bars in record", 0, -1, bars(1, true), std::nullopt},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the text is compared; an empty optional means no number is drawn.
        EXPECT_EQ(barNumberText(c.bar, c.firstBar, c.options), c.expected);
    }
}

TEST(BarNumber, BoxedNumberDrawsFourEdgesAndPaddedText)
{
    DrawingContext ctx;
    CapturingTarget t;
    ctx.RecordFirstBar = 7;
    ctx.barNumbers = bars(1, false);
    ctx.TextStyle = 3;
    // Bar 2 in a record starting at 7 shows "9". Box code 1 adds four filled edges before the
    // text.
    DrawBarNumber(ctx, t, 150, 300, 2, 1, kSerif, 9, 0);
    ASSERT_EQ(t.calls.size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(t.calls[i].kind, Kind::Fill);
    const TextRun& text = t.calls[4].text;
    EXPECT_EQ(text.text, QStringLiteral("9"));
    // Bar numbers drop bold and italic whatever TextStyle says, and they leave it at 3.
    EXPECT_FALSE(text.bold);
    EXPECT_FALSE(text.italic);
    EXPECT_EQ(ctx.TextStyle, 3);

    // measureTextTwips returns twips, hence the division by 15 below.
    const QSizeF box = measureTextTwips(QStringLiteral("9"), kSerif, 9);
    EXPECT_GT(box.width(), 0);
    const QRectF top = t.calls[0].path.boundingRect();
    EXPECT_NEAR(top.left(), 10, 1e-4);
    // The top edge runs from x = 150 / 15 = 10 to the text's width in pixels plus 4 beyond it.
    EXPECT_NEAR(top.right(), 10 + box.width() / 15 + 4, 1e-4);
    const QRectF bottom = t.calls[2].path.boundingRect();
    // The bottom edge sits at y + text height, converted to pixels.
    EXPECT_NEAR(bottom.bottom(), (300 + box.height()) / 15, 1e-4);

    // Unboxed: only the text.
    CapturingTarget plain;
    // Box code 0 draws the text alone.
    DrawBarNumber(ctx, plain, 150, 300, 2, 0, kSerif, 9, 0);
    ASSERT_EQ(plain.calls.size(), 1u);
    EXPECT_EQ(plain.calls[0].kind, Kind::Text);
}

TEST(BarNumber, ReplayFollowsTheOptionAndTheCurrentNumbering)
{
    DrawingContext ctx;
    CapturingTarget t;
    ctx.barNumbers = bars(1, false);
    ctx.RecordFirstBar = 1;
    ctx.beginRecording();
    DrawBarNumber(ctx, t, 0, 0, 1, 0, kSans, 9, 0);
    const QString list = ctx.endRecording();
    ASSERT_EQ(t.calls.size(), 1u);
    EXPECT_EQ(t.calls[0].text.text, QStringLiteral("2"));

    // With showBarNumbers off the replayed line draws nothing.
    ctx.showBarNumbers = false;
    DrawStrItems(ctx, t, list);
    EXPECT_EQ(t.calls.size(), 1u);

    // Bars were added before this record: the cached number moves on.
    ctx.showBarNumbers = true;
    // The number is worked out again at replay: bar 1 in a record that now starts at 5 shows "6".
    ctx.RecordFirstBar = 5;
    DrawStrItems(ctx, t, list);
    ASSERT_EQ(t.calls.size(), 2u);
    EXPECT_EQ(t.calls[1].text.text, QStringLiteral("6"));
}

}  // namespace
}  // namespace cantivo::render::draw
