#include "render/draw/painter_target.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"

#include "render/draw/draw_test_support.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QPainter>

namespace cantivo::render::draw {
namespace {

using testing::inkedPixels;
using testing::whitePage;

constexpr qreal kPixelSize = 26;  // 20 points
const QPointF kBaseline(10, 40);

// A character of the last private-use plane: no installed face holds it.
const QString kNoFontHasIt = QString::fromUcs4(U"\U0010FFFD", 1);

struct Sample {
    const char* what;
    QString text;
};

const Sample kSamples[] = {
    {"Han", QStringLiteral("茉莉花")},
    {"kana", QStringLiteral("さくら カタカナ")},
    {"hangul", QStringLiteral("아리랑")},
    {"Latin with accents", QStringLiteral("Café crème, Ærø")},
    {"mixed Latin and Han", QStringLiteral("No.1 好一朵美丽的茉莉花")},
    {"full-width punctuation alone", QStringLiteral("，。")},
};

const char* const kFamilies[] = {"Liberation Serif", "Liberation Sans", kScoreFontFamily};

class TextFallback : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(registerNotationFonts(notationFontDir()).ok()); }
    void SetUp() override
    {
        for (const char* family : {"Liberation Serif", "Liberation Sans", "Noto Sans CJK SC"})
            if (!QFontDatabase::families().contains(QLatin1String(family)))
                GTEST_SKIP() << family << " is not installed (fonts-liberation2, fonts-noto-cjk)";
    }

    static QImage drawn(const TextFont& font, const QString& text, QPointF baseline = kBaseline)
    {
        QImage page = whitePage(700, 80);
        QPainter painter(&page);
        drawAt(painter, font, text, baseline);
        return page;
    }

    static void drawAt(QPainter& painter, const TextFont& font, const QString& text, QPointF baseline)
    {
        PainterTarget target(painter);
        TextRun run;
        run.text = text;
        run.family = font.familyName();
        run.pixelSize = font.pixelSize();
        run.baseline = baseline;
        target.drawText(run);
    }

    // The family's missing-glyph shape at every glyph of the text.
    static QImage boxes(const TextFont& font, const QString& text)
    {
        QImage page = whitePage(700, 80);
        QPainter painter(&page);
        for (QGlyphRun run : font.glyphRuns(text)) {
            run.setRawFont(font.glyphRuns(QStringLiteral("x")).first().rawFont());
            run.setGlyphIndexes(QList<quint32>(run.glyphIndexes().size(), 0));
            painter.drawGlyphRun(kBaseline, run);
        }
        return page;
    }

    static int differingPixels(const QImage& a, const QImage& b)
    {
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                count += qAbs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 24 ? 1 : 0;
        return count;
    }
};

// Every sample has ink in every font, none of it the missing-glyph box, and each piece is drawn
// by a face that holds its characters.
TEST_F(TextFallback, CharactersTheFontLacksAreDrawnInAFaceThatHoldsThem)
{
    for (const char* family : kFamilies) {
        const TextFont font = TextFont::find(QLatin1String(family), kPixelSize, false, false);
        for (const Sample& sample : kSamples) {
            SCOPED_TRACE(std::string(family) + ": " + sample.what);
            for (const TextPiece& piece : font.pieces(sample.text)) {
                const QString part = sample.text.mid(piece.from, piece.length);
                EXPECT_FALSE(piece.run.glyphIndexes().contains(0u))
                    << piece.family.toStdString() << ": " << part.toStdString();
            }
            const QImage image = drawn(font, sample.text);
            EXPECT_GT(inkedPixels(image), 40);
            EXPECT_GT(differingPixels(image, boxes(font, sample.text)), 40);
        }
    }
}

// Han, kana and hangul take the CJK face of their language, whatever the Latin font.
TEST_F(TextFallback, EachScriptTakesItsCjkFace)
{
    const struct {
        QString text;
        const char* face;
    } cases[] = {
        {QStringLiteral("茉"), "Noto Sans CJK SC"},
        {QStringLiteral("さ"), "Noto Sans CJK JP"},
        {QStringLiteral("カ"), "Noto Sans CJK JP"},
        {QStringLiteral("아"), "Noto Sans CJK KR"},
        {QStringLiteral("，"), "Noto Sans CJK SC"},
    };
    for (const char* family : kFamilies) {
        for (bool bold : {false, true}) {
            const TextFont font = TextFont::find(QLatin1String(family), kPixelSize, bold, false);
            for (const auto& c : cases) {
                if (!QFontDatabase::families().contains(QLatin1String(c.face)))
                    continue;
                const QList<TextPiece> pieces = font.pieces(QStringLiteral("a") + c.text);
                ASSERT_FALSE(pieces.isEmpty());
                EXPECT_EQ(pieces.last().family, QLatin1String(c.face)) << family << " " << c.text.toStdString();
            }
        }
    }
}

// What layout measures is where drawing ends: a text drawn whole looks the same as its first
// part drawn and the rest drawn at the pen plus the measured width of the first part.
TEST_F(TextFallback, MeasuredWidthIsTheDrawnWidth)
{
    for (const char* family : kFamilies) {
        const TextFont font = TextFont::find(QLatin1String(family), kPixelSize, false, false);
        for (const Sample& sample : kSamples) {
            SCOPED_TRACE(std::string(family) + ": " + sample.what);
            const QString tail = QStringLiteral("茉x");
            const QImage whole = drawn(font, sample.text + tail);
            QImage split = whitePage(700, 80);
            {
                QPainter painter(&split);
                drawAt(painter, font, sample.text, kBaseline);
                drawAt(painter, font, tail, kBaseline + QPointF(font.advanceWidth(sample.text), 0));
            }
            EXPECT_LE(differingPixels(whole, split), 2);
            qreal pieces = 0;
            for (const TextPiece& piece : font.pieces(sample.text))
                pieces += piece.width;
            EXPECT_NEAR(pieces, font.advanceWidth(sample.text), 1e-6);
            const QRectF ink = font.inkBounds(sample.text, kBaseline);
            EXPECT_LE(ink.right(), kBaseline.x() + font.advanceWidth(sample.text) + kPixelSize * 0.2);
        }
    }
}

// A character that no installed face holds keeps the family's missing-glyph shape and its advance,
// measured as drawn. (Liberation Serif's shape is empty; Liberation Sans draws a box.)
TEST_F(TextFallback, ACharacterNoFaceHoldsShowsTheFamilysBox)
{
    const TextFont font = TextFont::find(QStringLiteral("Liberation Sans"), kPixelSize, false, false);
    const QString text = QStringLiteral("a") + kNoFontHasIt + QStringLiteral("b");
    const QList<TextPiece> pieces = font.pieces(text);
    ASSERT_EQ(pieces.size(), 1);
    EXPECT_EQ(pieces.first().family, font.familyName());
    EXPECT_EQ(pieces.first().run.glyphIndexes().size(), 3);
    EXPECT_EQ(pieces.first().run.glyphIndexes()[1], 0u);
    EXPECT_GT(font.advanceWidth(text), font.advanceWidth(QStringLiteral("ab")));
    EXPECT_GT(inkedPixels(drawn(font, text)), inkedPixels(drawn(font, QStringLiteral("ab"))));
}

// The notation fonts keep their own glyphs for the score code, even for a code character they
// draw as nothing or lack (the engraver's marks are Han characters); other characters fall back.
TEST_F(TextFallback, NotationFontsKeepTheirGlyphsForTheCode)
{
    const TextFont score = TextFont::find(QLatin1String(kScoreFontFamily), kPixelSize, false, false);
    const struct {
        QString text;
        bool own;
    } cases[] = {
        {QStringLiteral("1 2 3 1 / z1z2 3 5 : /"), true},
        {QStringLiteral("\u4E1C\u7EBF\u9F50\u59CB"), true},  // the engraver's line-end and slot marks
        {QStringLiteral("\u03A3\u03BD\u2190\u250C"), true},
        {QStringLiteral("茉莉花"), false},
    };
    for (const auto& c : cases) {
        const QList<TextPiece> pieces = score.pieces(c.text);
        ASSERT_FALSE(pieces.isEmpty());
        bool allOwn = true;
        for (const TextPiece& piece : pieces)
            allOwn = allOwn && piece.family == score.familyName();
        EXPECT_EQ(allOwn, c.own) << c.text.toStdString();
    }
}

}  // namespace
}  // namespace cantivo::render::draw
