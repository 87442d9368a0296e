// Score lines engraved with the real fonts onto pictures, compared with each other.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <string>

#include "render/draw/painter_target.h"
#include "render/engrave/txttopic.h"
#include "render/layout_measure/font_measurer.h"

namespace cantivo::engrave {
namespace {

constexpr double kLeft = 600;
constexpr double kRight = 6000;
constexpr double kTop = 300;
constexpr float kZoom = 3;

struct Picture {
    QImage image;
    TxtTopicResult result;
};

// Voice lines separated by CR LF, engraved at kTop onto a white picture.
Picture engraved(const std::u32string& text, double chordNote = 0.5, std::optional<std::string> exp = "0,") {
    static layout::FontMeasurer measurer;
    TxtTopicInput input;
    input.line.text = text;
    input.line.record.xTwips = kLeft;
    input.line.record.yTwips = kTop;
    input.line.record.rightTwips = kRight;
    input.line.record.exp = std::move(exp);
    input.settings.chordNote = chordNote;
    Picture out;
    out.image = QImage(int(kRight / 15 * kZoom) + 40, int(2400 / 15 * kZoom), QImage::Format_ARGB32);
    out.image.fill(Qt::white);
    QPainter painter(&out.image);
    render::draw::PainterTarget target(painter);
    render::draw::DrawingContext ctx;
    ctx.zoom = {kZoom, kZoom};
    out.result = txttopic(ctx, target, input, measurer);
    return out;
}

// The pixels where two pictures differ, as dark pixels on white.
QImage difference(const QImage& a, const QImage& b) {
    QImage out(a.size(), QImage::Format_ARGB32);
    out.fill(Qt::white);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((qGray(a.pixel(x, y)) < 128) != (qGray(b.pixel(x, y)) < 128)) out.setPixel(x, y, 0xff000000u);
    return out;
}

int inkCount(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 128;
    return n;
}

QRect inkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
}

// A length written before "q" is not the chord's: the chord is drawn as the quarter it lasts, the
// same picture as without the letter, and the voice under it lines up with what is drawn.
TEST(EngravedChords, LengthBeforeTheChordIsNeitherDrawnNorTimed) {
    const Picture before = engraved(U"zq1 3w 2\r\n1 2");
    const Picture plain = engraved(U"q1 3w 2\r\n1 2");
    ASSERT_TRUE(before.result.completed);
    EXPECT_EQ(inkCount(difference(before.image, plain.image)), 0);
    EXPECT_DOUBLE_EQ(before.result.noteXPositions.at(0).at(1), before.result.noteXPositions.at(1).at(1));

    // Written inside, the length is the chord's: an eighth chord lines up with an eighth.
    const Picture eighth = engraved(U"qz1 3w z2 3\r\nz1 z2 3");
    EXPECT_DOUBLE_EQ(eighth.result.noteXPositions.at(0).at(1), eighth.result.noteXPositions.at(1).at(1));
}

// An octave mark before "q" still goes to the chord's first note.
TEST(EngravedChords, OctaveMarkBeforeTheChordDotsItsFirstNote) {
    const Picture before = engraved(U"vq1 3w 2");
    const Picture inside = engraved(U"q*1 3w 2");
    EXPECT_EQ(inkCount(difference(before.image, inside.image)), 0);
    EXPECT_GT(inkCount(difference(before.image, engraved(U"q1 3w 2").image)), 0);
}

// With the chord notes in a font size of their own (12 points), the dots after the chord are
// that size too: each as large as the dot of a 12-point line, smaller than the line's own.
TEST(EngravedChords, DotsAfterTheChordAreInTheChordsSize) {
    constexpr double kSize12 = 11.2;  // "ChordFont" with size 12
    const QImage chordDots = difference(engraved(U"q1 3w;", kSize12).image, engraved(U"q1 3w", kSize12).image);
    const QImage dot12 = difference(engraved(U"1;", 0.5, "0,,,,12,").image, engraved(U"1", 0.5, "0,,,,12,").image);
    const QImage dot16 = difference(engraved(U"1;").image, engraved(U"1").image);
    const int ink12 = inkCount(dot12), ink16 = inkCount(dot16);
    ASSERT_GT(ink12, 0);
    ASSERT_GT(ink16, ink12 * 5 / 4);  // the two sizes tell apart
    EXPECT_NEAR(inkCount(chordDots), 2 * ink12, 0.15 * 2 * ink12);
    EXPECT_NEAR(inkBox(chordDots).width(), inkBox(dot12).width(), 1);

    // Each dot sits beside its note: the dots reach as high as the chord's notes.
    const QImage notes = engraved(U"q1 3w", kSize12).image;
    const QRect dots = inkBox(chordDots);
    const QRect heads = inkBox(notes);
    EXPECT_GE(dots.top(), heads.top());
    EXPECT_LE(dots.bottom(), heads.bottom());
    EXPECT_GT(dots.height(), heads.height() / 2);
}

}  // namespace
}  // namespace cantivo::engrave
