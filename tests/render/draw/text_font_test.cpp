#include "render/draw/text_font.h"

#include <gtest/gtest.h>

#include <QFontDatabase>

#include <limits>

namespace cantivo::render::draw {
namespace {

// Sizes come from documents; a damaged one never makes a font of a billion pixels, whose glyphs
// would take gigabytes, nor one of no size at all.
TEST(TextFont, SizesFromDocumentsAreHeldToWhatCanBeDrawn)
{
    const QString family = QStringLiteral("Liberation Serif");
    if (!QFontDatabase::families().contains(family))
        GTEST_SKIP() << "Liberation Serif is not installed (fonts-liberation2)";
    const qreal normal = TextFont::find(family, 16, false, false).pixelSize();
    EXPECT_EQ(normal, 16);
    const struct {
        qreal asked;
        bool held;
    } cases[] = {{1e9, true}, {-5, true}, {0, true}, {std::numeric_limits<qreal>::quiet_NaN(), true}, {300, false}};
    for (const auto& c : cases) {
        const TextFont font = TextFont::find(family, c.asked, false, false);
        EXPECT_GT(font.pixelSize(), 0) << c.asked;
        EXPECT_LE(font.pixelSize(), 320) << c.asked;
        if (!c.held) {
            EXPECT_EQ(font.pixelSize(), c.asked);
        }
        const QRectF ink = font.inkBounds(QStringLiteral("Title"), QPointF(0, 0));
        EXPECT_LT(ink.width(), 4000) << c.asked;
    }
}

// Zooms and document lists bring ever new sizes; the raw fonts kept for them stay few, and a
// run is still made at the size asked for.
TEST(TextFont, RawFontsKeptPerSizeAreBounded)
{
    const QString family = QStringLiteral("Liberation Serif");
    if (!QFontDatabase::families().contains(family))
        GTEST_SKIP() << "Liberation Serif is not installed (fonts-liberation2)";
    for (int i = 0; i < 200; ++i) {
        const qreal size = 8 + i * 0.25;
        const TextFont font = TextFont::find(family, size, false, false);
        EXPECT_EQ(font.glyphRuns(QStringLiteral("Title")).first().rawFont().pixelSize(), size);
        EXPECT_LE(font.sizedFontsKept(), TextFont::kMaxSizedFonts) << size;
    }
    TextFont::releaseCachedFonts();
}

}  // namespace
}  // namespace cantivo::render::draw
