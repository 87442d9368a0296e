/*
 * Checks FontMeasurer against real fonts drawn through Qt. A global test environment creates one
 * QGuiApplication before any test and destroys it after all of them, since font lookup needs a GUI
 * application. The tests compare twip widths with the drawing font's own metrics and check that
 * they scale with text length and point size. They also check that zero sizes and empty text give
 * zero and that missing families get a substitute. Finally a score font is loaded and a whole
 * score line is laid out with it.
 */
#include "render/layout_measure/font_measurer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>

#include <memory>

#include "render/layout/score_layout.h"

namespace cantivo::layout {
namespace {

class GuiEnvironment : public ::testing::Environment {
public:
    // argc and argv are static because QGuiApplication keeps references to them for as long as it
    // lives.
    void SetUp() override {
        static int argc = 1;
        static char name[] = "layout_measure_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    // Cached fonts are released before the application object is destroyed, so no font outlives
    // it.
    void TearDown() override {
        render::draw::TextFont::releaseCachedFonts();
        app_.reset();
    }

private:
    std::unique_ptr<QGuiApplication> app_;
};

// Registering at static initialisation makes gtest own the environment and run SetUp before the
// first test.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

const FontSpec kSerif{"Liberation Serif", 16, false, false};

TEST(FontMeasurer, MeasuresTheDrawingFontInTwipsAt96Dpi) {
    FontMeasurer measurer;
    // Point size to pixels at 96 dpi: 16 x 96 / 72 is about 21.33 pixels. Each pixel is 15 twips
    // (1440 / 96), hence the factor 15 below.
    const render::draw::TextFont font = render::draw::TextFont::find("Liberation Serif", 16 * 96.0 / 72.0, false, false);
    EXPECT_DOUBLE_EQ(measurer.widthTwips(U"1", kSerif), font.advanceWidth("1") * 15);
    EXPECT_DOUBLE_EQ(measurer.heightTwips(U"1", kSerif), (font.ascent() + font.descent()) * 15);
    EXPECT_NEAR(measurer.widthTwips(U"11", kSerif), 2 * measurer.widthTwips(U"1", kSerif), 1e-6);
    FontSpec large = kSerif;
    large.sizePoints = 32;
    EXPECT_NEAR(measurer.widthTwips(U"1", large), 2 * measurer.widthTwips(U"1", kSerif), 1e-6);
}

TEST(FontMeasurer, SizesThatCannotBeDrawnMeasureNothing) {
    FontMeasurer measurer;
    FontSpec none = kSerif;
    none.sizePoints = 0;
    EXPECT_EQ(measurer.widthTwips(U"1", none), 0);
    EXPECT_EQ(measurer.heightTwips(U"1", none), 0);
    // Empty text measures nothing even at a valid size.
    EXPECT_EQ(measurer.widthTwips(U"", kSerif), 0);
}

TEST(FontMeasurer, MissingFamilyIsMeasuredWithASubstitute) {
    FontMeasurer measurer;
    const FontSpec missing{"No Such Family Anywhere", 16, false, false};
    EXPECT_GT(measurer.widthTwips(U"1", missing), 0);
    EXPECT_GT(measurer.heightTwips(U"1", missing), 0);
}

TEST(FontMeasurer, ScoreFontLaysOutEvenlySpacedNotes) {
    // CANTIVO_SHARE_DIR is pasted as a string literal ahead of the file name at compile time.
    const QString path = QStringLiteral(CANTIVO_SHARE_DIR "/fonts/rododudarodo.ttf");
    // The build makes the font before the tests: without it the build is broken, not the test.
    ASSERT_TRUE(QFile::exists(path)) << qPrintable(path) << " is missing";
    ASSERT_GE(QFontDatabase::addApplicationFont(path), 0);
    FontMeasurer measurer;
    const FontSpec score{"rododudarodo", 16, false, false};
    // Code letters are empty glyphs; digit heads share one advance.
    EXPECT_EQ(measurer.widthTwips(U"z", score), 0);
    EXPECT_DOUBLE_EQ(measurer.widthTwips(U"1", score), measurer.widthTwips(U"7", score));

    ScoreLineInput in;
    in.text = U"1 2 3 4 /";
    in.record.rightTwips = 6000;
    in.record.fontName = "rododudarodo";
    in.settings.noteWidth = {4, 3, 2, 1};
    // Only the right edge, font name and note widths are set; the rest of the record keeps its
    // defaults.
    const ScoreLineLayout layout = layoutScoreLine(in, measurer);
    const auto& xs = layout.positions.NoteXPositions.at(0);
    ASSERT_EQ(xs.size(), 4u);
    // With zero-width code letters and equal digit advances, every note step must come out the
    // same.
    EXPECT_NEAR(xs[2] - xs[1], xs[1] - xs[0], 1e-6);
    EXPECT_NEAR(xs[3] - xs[2], xs[1] - xs[0], 1e-6);
    EXPECT_GT(xs[1], xs[0]);
}

}  // namespace
}  // namespace cantivo::layout
