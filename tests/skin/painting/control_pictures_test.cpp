/*
 * Tests the pictures drawn for skinned controls from the strips of the default skin: button faces
 * with caption and focus rectangle, the button region, constant-alpha blending, the combo arrow
 * cell, check box and option marks, header faces, the progress bar and the client edge. Each check
 * compares chosen pixels against the skin strips or against fixed colours. The skin is loaded once
 * and shared by all tests.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QPainter>

#include "skin/interaction/header_looks.h"
#include "skin/painting/control_pictures.h"

namespace cantivo::skin {
namespace {

// A function-level static loads the default skin's strips once, on first use, and returns the same
// SkinBitmaps to every test.
const SkinBitmaps& sample() {
  static const SkinBitmaps strips = InitSkinBitmaps(QStringLiteral(CANTIVO_SHARE_DIR "/skins/default/pic/"));
  return strips;
}

TEST(SampleSkin, HasItsFacesAndColours) {
  // The face strip is 7 pixels wide and 84 tall; the tests find face i starting at row 21 × i.
  EXPECT_EQ(sample().ButtonFaceStrip.size(), QSize(7, 84));
  // Differing from the plain built-in faces shows that the skin's own picture was loaded.
  EXPECT_NE(sample().ButtonFaceStrip, BuildPlainButtonFaces());
  EXPECT_NE(sample().SkinBorderColor, 0u);
  EXPECT_NE(sample().SkinProgressColor, 0u);
}

TEST(ButtonPictures, FourFacesWithCaptionAndGreyDisabledText) {
  const QFont font(QStringLiteral("DejaVu Sans"), 9);
  const auto pictures = RenderButtonStates(sample(), QSize(75, 23), QStringLiteral("&Close"), font, false);
  const QImage& faces = sample().ButtonFaceStrip;
  for (int i = 0; i < 4; ++i) {
    const QImage& p = pictures[size_t(i)];
    ASSERT_EQ(p.size(), QSize(75, 23));
    // Corners and the top middle of each 75 × 23 picture come from face i: the left column is 0,
    // the right column is 6, and the stretched middle is column 3.
    EXPECT_EQ(p.pixel(0, 0), faces.pixel(0, 21 * i)) << i;
    EXPECT_EQ(p.pixel(74, 22), faces.pixel(6, 21 * i + 20)) << i;
    EXPECT_EQ(p.pixel(37, 1), faces.pixel(3, 21 * i + 1)) << i;
    // Pixel (2, 11) lies left of the caption, so it must still match the face strip.
    EXPECT_EQ(p.pixel(2, 11), faces.pixel(2, 21 * i + 10)) << "nothing drawn left of the caption";
  }
  // The smallest red value inside a two-pixel border finds how dark the caption is drawn.
  auto darkest = [](const QImage& p) {
    int least = 255;
    for (int y = 2; y < 21; ++y)
      for (int x = 2; x < 73; ++x) least = std::min(least, qRed(p.pixel(x, y)));
    return least;
  };
  EXPECT_LT(darkest(pictures[0]), 0x40) << "black caption";
  EXPECT_LT(darkest(pictures[2]), 0x40);
  // The disabled caption never gets darker in red than 0x79, with one unit of rounding allowed,
  // yet it stays below 0xC0, so a caption is drawn.
  EXPECT_GE(darkest(pictures[3]), 0x79 - 1) << "grey caption 0x968A79 only";
  EXPECT_LT(darkest(pictures[3]), 0xC0);
}

TEST(ButtonPictures, FocusRectangleInvertsEverySecondPixel) {
  const QFont font(QStringLiteral("DejaVu Sans"), 9);
  const auto plain = RenderButtonStates(sample(), QSize(75, 23), QString(), font, false);
  const auto focused = RenderButtonStates(sample(), QSize(75, 23), QString(), font, true);
  // XOR with 0x00FFFFFF inverts red, green and blue and keeps alpha. Pixel (2, 2) is inverted and
  // its neighbour (3, 2) is not, while (10, 10) is inside the rectangle and untouched.
  EXPECT_EQ(focused[0].pixel(2, 2), plain[0].pixel(2, 2) ^ 0x00FFFFFFu);
  EXPECT_EQ(focused[0].pixel(3, 2), plain[0].pixel(3, 2));
  EXPECT_EQ(focused[0].pixel(72, 20), plain[0].pixel(72, 20) ^ 0x00FFFFFFu);
  EXPECT_EQ(focused[0].pixel(10, 10), plain[0].pixel(10, 10));
}

TEST(ButtonPictures, RegionLacksTheFourCornerPixels) {
  const QRegion region = ButtonRegion(QSize(75, 23));
  for (QPoint corner : {QPoint(0, 0), QPoint(74, 0), QPoint(0, 22), QPoint(74, 22)})
    EXPECT_FALSE(region.contains(corner)) << corner.x() << "," << corner.y();
  for (QPoint edge : {QPoint(1, 0), QPoint(0, 1), QPoint(73, 22), QPoint(74, 21), QPoint(37, 11)})
    EXPECT_TRUE(region.contains(edge));
  int area = 0;
  for (const QRect& r : region) area += r.width() * r.height();
  // The region covers every pixel except the four corners: 75 × 23 − 4.
  EXPECT_EQ(area, 75 * 23 - 4);
}

TEST(ButtonPictures, BlendIsSourceOverWithConstantAlpha) {
  QImage shown(2, 1, QImage::Format_RGB32);
  shown.fill(qRgb(0, 0, 0));
  QImage picture(2, 1, QImage::Format_RGB32);
  picture.fill(qRgb(255, 100, 0));
  BlendOver(shown, picture, 0);
  EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 0));
  BlendOver(shown, picture, 51);
  // At alpha 51 each channel is scaled by 51/255: red 255 becomes 51 and green 100 becomes 20.
  EXPECT_EQ(shown.pixel(0, 0), qRgb(51, 20, 0));
  BlendOver(shown, picture, 255);
  EXPECT_EQ(shown, picture);
}

TEST(ComboCell, StatesArrowAndDisabledArrow) {
  const SkinBitmaps& s = sample();
  // For a height of 21, the arrow cell is 18 × 19.
  const QImage normal = ComboArrowCell(s, 21, kStateNormal, true);
  ASSERT_EQ(normal.size(), QSize(18, 19));
  EXPECT_EQ(normal.pixel(0, 0), toQRgb(kWhite));
  for (int state : {kStateHot, kStatePressed}) {
    const QImage cell = ComboArrowCell(s, 21, state, true);
    // Hot and pressed cells share the same left edge colour; the glyph strip column is 1 for hot
    // and 5 for pressed.
    EXPECT_EQ(cell.pixel(0, 5), toQRgb(0xD1A04E)) << state;
    EXPECT_EQ(cell.pixel(1, 0), s.ComboGlyphStrip.pixel(state == kStateHot ? 1 : 5, 0));
  }
  EXPECT_NE(ComboArrowCell(s, 21, kStateHot, true), ComboArrowCell(s, 21, kStatePressed, true));
  // The arrow: (107, 9) in a 120 x 21 box is (6, 8) in the cell at (101, 1).
  for (int x = 6; x < 13; ++x) EXPECT_EQ(normal.pixel(x, 8), toQRgb(0x5F5519)) << x;
  EXPECT_EQ(normal.pixel(9, 11), toQRgb(0x5F5519));
  EXPECT_EQ(normal.pixel(8, 11), toQRgb(kWhite));
  // A disabled cell draws the arrow in a lighter colour.
  EXPECT_EQ(ComboArrowCell(s, 21, kStateNormal, false).pixel(6, 8), toQRgb(0xACA584));
}

TEST(CheckBoxCell, FramesAndMarksForEveryStateAndValue) {
  const SkinBitmaps& s = sample();
  struct Case {
    int state;
    int check;
    bool enabled;
    WinColor frame;
    QRgb inner;  // pixel (1, 1)
    QRgb mark;   // pixel (5, 9): the tick's lowest pixel; (3, 3): the square's corner
  };
  const QRgb white = toQRgb(kWhite);
  // check is 0 for unchecked, 1 for a tick and 2 for a filled square. A mark of 0 means the case
  // has no mark pixel to check.
  const Case cases[] = {
      {kStateNormal, 0, true, s.SkinBorderColor, white, white},
      {kStateHot, 0, true, s.SkinBorderColor, s.OptionGlyphStrip.pixel(1, 17), 0},
      {kStatePressed, 0, true, kPressedCheckFrameColor, s.OptionGlyphStrip.pixel(1, 30), 0},
      {kStateNormal, 1, true, s.SkinBorderColor, white, toQRgb(0x029135)},
      {kStateHot, 1, true, s.SkinBorderColor, s.OptionGlyphStrip.pixel(1, 17), toQRgb(0x029135)},
      {kStatePressed, 1, true, kPressedCheckFrameColor, s.OptionGlyphStrip.pixel(1, 30),
       toQRgb(0x029135)},
      {kStateNormal, 1, false, s.SkinDisabledBorderColor, white, toQRgb(0x7EC798)},
      {kStateHot, 0, false, s.SkinDisabledBorderColor, white, white},
      {kStateNormal, 2, true, s.SkinBorderColor, white, toQRgb(0x1BB451)},
      {kStatePressed, 2, true, kPressedCheckFrameColor, s.OptionGlyphStrip.pixel(1, 30),
       toQRgb(0x1BB451)},
      {kStateNormal, 2, false, s.SkinDisabledBorderColor, white, toQRgb(0x8CDAA8)},
  };
  for (const Case& c : cases) {
    const QImage cell = CheckBoxCell(s, c.state, c.check, c.enabled);
    SCOPED_TRACE(testing::Message() << "state " << c.state << " check " << c.check << " enabled "
                                    << c.enabled);
    ASSERT_EQ(cell.size(), QSize(13, 13));
    // The frame colour is checked at a corner and at the middle of the right edge.
    EXPECT_EQ(cell.pixel(0, 0), toQRgb(c.frame));
    EXPECT_EQ(cell.pixel(12, 7), toQRgb(c.frame));
    EXPECT_EQ(cell.pixel(1, 1), c.inner);
    if (c.check == 1) {
      EXPECT_EQ(cell.pixel(5, 9), c.mark);
    } else if (c.check == 2) {
      EXPECT_EQ(cell.pixel(3, 3), c.mark);
    } else if (c.mark) {
      EXPECT_EQ(cell.pixel(5, 9), c.mark);
    }
  }
}

TEST(OptionMark, RowsByStateAndTheDot) {
  const SkinBitmaps& s = sample();
  struct Case {
    int state;
    bool enabled;
    int row;
  };
  // Each state takes a block of 13 rows in the option strip (0, 13, 26); disabled uses row 39
  // whatever the state.
  for (const Case& c : {Case{kStateNormal, true, 0}, Case{kStateHot, true, 13},
                        Case{kStatePressed, true, 26}, Case{kStateNormal, false, 39},
                        Case{kStatePressed, false, 39}}) {
    const QImage mark = OptionMark(s, c.state, false, c.enabled);
    EXPECT_EQ(qAlpha(mark.pixel(0, 0)), 0) << "outside the circle shows what is below";
    EXPECT_EQ(mark.pixel(6, 0), s.OptionGlyphStrip.pixel(6, c.row)) << c.row;
    EXPECT_EQ(mark.pixel(6, 6), s.OptionGlyphStrip.pixel(6, c.row + 6)) << c.row;
    const QImage checked = OptionMark(s, c.state, true, c.enabled);
    // The checked dot comes from the check strip, column 4 when enabled or 13 when disabled, row
    // 20. The ring above it is the same as unchecked.
    EXPECT_EQ(checked.pixel(6, 6), s.CheckGlyphStrip.pixel(c.enabled ? 4 : 13, 20));
    EXPECT_EQ(checked.pixel(6, 0), mark.pixel(6, 0));
  }
}

TEST(HeaderFace, ColumnsByStateAndPressedWinsOverHot) {
  const SkinBitmaps& s = sample();
  for (int state : {0, 1, 2}) {
    // HeaderFaceColumn gives the first of three strip columns: left edge, stretched middle and
    // right edge.
    const int column = HeaderFaceColumn(state);
    const QImage face = HeaderItemFace(s, 60, 20, state);
    EXPECT_EQ(face.pixel(0, 5), s.HeaderFaceStrip.pixel(column, 5)) << state;
    EXPECT_EQ(face.pixel(30, 5), s.HeaderFaceStrip.pixel(column + 1, 5)) << state;
    EXPECT_EQ(face.pixel(59, 5), s.HeaderFaceStrip.pixel(column + 2, 5)) << state;
    // The bottom row of every face has one fixed colour, whatever the state.
    EXPECT_EQ(face.pixel(30, 19), toQRgb(0xF2DAC0));
  }
  HeaderLooks looks;
  looks.setItemCount(3);
  // When the pressed and hot indexes name the same item, it shows as pressed (2), and other items
  // stay normal.
  looks.HDINDEX = 1;
  looks.HMINDEX = 1;
  looks.repaintAll();
  EXPECT_EQ(looks.shownState(1), 2);
  EXPECT_EQ(looks.shownState(0), 0);
}

TEST(ProgressBar, FillsTheFractionOfItsRange) {
  const SkinBitmaps& s = sample();
  const QRgb border = toQRgb(s.SkinBorderColor), fill = toQRgb(s.SkinProgressColor),
             white = toQRgb(kWhite);
  // The range here is 0 to 30000, so 15000 is half.
  QImage empty = ProgressBarPicture(s, 100, 16, ProgressFraction(0, 0, 30000), false);
  EXPECT_EQ(empty.pixel(0, 0), border);
  EXPECT_EQ(empty.pixel(99, 15), border);
  EXPECT_EQ(empty.pixel(1, 8), white);
  QImage half = ProgressBarPicture(s, 100, 16, ProgressFraction(15000, 0, 30000), false);
  // On a bar 100 wide, half fills up to column 49, and column 50 onward is white.
  EXPECT_EQ(half.pixel(49, 8), fill);
  EXPECT_EQ(half.pixel(50, 8), white);
  QImage full = ProgressBarPicture(s, 100, 16, ProgressFraction(30000, 0, 30000), false);
  EXPECT_EQ(full.pixel(98, 14), fill);
  EXPECT_EQ(full.pixel(99, 8), border);

  // A vertical bar fills from the bottom up, so at half, row 50 and below are filled.
  QImage vertical = ProgressBarPicture(s, 16, 100, ProgressFraction(15000, 0, 30000), true);
  EXPECT_EQ(vertical.pixel(8, 49), white);
  EXPECT_EQ(vertical.pixel(8, 50), fill);
  EXPECT_EQ(vertical.pixel(8, 98), fill);
  // ProgressBarPicture takes the fraction directly: 0.0 leaves the bottom white, and 1.0 fills up
  // to the top inside the border.
  EXPECT_EQ(ProgressBarPicture(s, 16, 100, 0.0, true).pixel(8, 98), white);
  EXPECT_EQ(ProgressBarPicture(s, 16, 100, 1.0, true).pixel(8, 1), fill);
}

TEST(ProgressBar, FractionOfTheBarsOwnRange) {
  EXPECT_DOUBLE_EQ(ProgressFraction(15000, 0, 30000), 0.5);
  EXPECT_DOUBLE_EQ(ProgressFraction(5, 0, 10), 0.5) << "a range other than 0..30000";
  EXPECT_DOUBLE_EQ(ProgressFraction(75, 50, 100), 0.5);
  // An empty range gives 0. Values below or above the range are clamped to 0 and 1.
  EXPECT_DOUBLE_EQ(ProgressFraction(3, 0, 0), 0.0) << "an empty range draws empty";
  EXPECT_DOUBLE_EQ(ProgressFraction(-5, 0, 10), 0.0);
  EXPECT_DOUBLE_EQ(ProgressFraction(50, 0, 10), 1.0);
}

TEST(ClientEdge, FrameColourOutsideBackgroundInside) {
  QImage image(30, 20, QImage::Format_RGB32);
  image.fill(qRgb(1, 2, 3));
  {
    QPainter p(&image);
    // The colour 0x0000FF comes out as pure red, so this colour is stored blue-green-red in its
    // bytes.
    PaintClientEdge(p, image.size(), 0x0000FF, 0xFFFFFF, 2);
  }
  // The outer pixel takes the frame colour, pixels 1 and 2 in take the background, and the
  // interior keeps what was there.
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(29, 19), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(10, 10), qRgb(1, 2, 3));
}

}  // namespace
}  // namespace cantivo::skin
