/*
 * Tests the skin bitmap helpers: nine-slice and key-colour blits onto images from CreateMemDC,
 * colour conversion between blue-green-red values and QRgb, and the built-in glyph strips. It also
 * tests InitSkinBitmaps, which reads frame.bmp and button.bmp from a folder and falls back to
 * defaults. positionImage stores each pixel's own coordinates in its red and green channels, so
 * sourceOf can tell which source pixel a target pixel was copied from. The SkinFolder fixture
 * gives each test a fresh empty temporary directory to write bitmaps into.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "skin/bitmaps/skin_bitmaps.h"

namespace cantivo::skin {
namespace {

// A source whose every pixel names its own position.
QImage positionImage(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 10, y * 10, 7));
  return image;
}

// The division by 10 gives back x and y as long as both stay below 26, as they do in the 7 x 21
// faces used here.
QPoint sourceOf(QRgb pixel) { return {qRed(pixel) / 10, qGreen(pixel) / 10}; }

TEST(NineSliceBlt, KeepsCornersAndStretchesTheCentreColumn) {
  const QImage face = positionImage(7, 21);
  QImage target = CreateMemDC(20, 10);
  // With 3-pixel margins, the source corners of a 7 x 21 face start at column 4 (7 - 3) and row 18
  // (21 - 3). In the 20 x 10 target they land at column 17 (20 - 3) and row 7 (10 - 3). A return
  // of 1 means something was drawn.
  ASSERT_EQ(NineSliceBlt(target, 0, 0, 20, 10, face, 0, 0, 7, 21, 3, 3, 3, 3), 1);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(sourceOf(target.pixel(x, y)), QPoint(x, y));
      EXPECT_EQ(sourceOf(target.pixel(17 + x, y)), QPoint(4 + x, y));
      EXPECT_EQ(sourceOf(target.pixel(x, 7 + y)), QPoint(x, 18 + y));
      EXPECT_EQ(sourceOf(target.pixel(17 + x, 7 + y)), QPoint(4 + x, 18 + y));
    }
  }
  // The 1 x 15 centre becomes 14 x 4, all from column 3.
  for (int y = 3; y < 7; ++y) {
    for (int x = 3; x < 17; ++x) {
      const QPoint from = sourceOf(target.pixel(x, y));
      EXPECT_EQ(from.x(), 3) << x << "," << y;
      EXPECT_GE(from.y(), 3);
      // Row 17 is the last source row of the centre (21 - 3 - 1), so stretched rows must come from
      // rows 3 to 17.
      EXPECT_LE(from.y(), 17);
    }
  }
}

TEST(NineSliceBlt, ZeroMarginsStretchTheWholeSource) {
  const QImage face = positionImage(7, 21);
  QImage target = CreateMemDC(20, 10);
  NineSliceBlt(target, 0, 0, 20, 10, face, 0, 0, 7, 21, 0, 0, 0, 0);
  EXPECT_EQ(sourceOf(target.pixel(0, 0)), QPoint(0, 0));
  // Shrinking 21 rows to 10 drops rows; the last target row comes from the source's last rows.
  EXPECT_EQ(sourceOf(target.pixel(19, 9)).x(), 6);
  // Each of the 10 target rows covers about 2.1 source rows, so the last target row samples row 18
  // or later.
  EXPECT_GE(sourceOf(target.pixel(19, 9)).y(), 18);
}

TEST(NineSliceBlt, EmptyTargetOrSourceDrawsNothing) {
  const QImage face = positionImage(7, 21);
  QImage target = CreateMemDC(20, 10);
  target.fill(qRgb(1, 2, 3));
  const QImage before = target;
  // A zero-width target and a zero-height source both return 0, and the target must compare equal
  // to the copy taken before.
  EXPECT_EQ(NineSliceBlt(target, 0, 0, 0, 10, face, 0, 0, 7, 21, 3, 3, 3, 3), 0);
  EXPECT_EQ(NineSliceBlt(target, 0, 0, 20, 10, face, 0, 0, 7, 0, 3, 3, 3, 3), 0);
  EXPECT_EQ(target, before);
}

TEST(NineSliceBlt, KeyColourLeavesTheTargetUnchanged) {
  QImage source = CreateMemDC(13, 13);
  // A 13 x 13 source with 5-pixel margins leaves a 3 x 3 centre around (6, 6). Key pixels are
  // skipped, so the red target shows through everywhere except the one green pixel.
  source.fill(toQRgb(kKeyColor));
  source.setPixel(6, 6, qRgb(0, 200, 0));
  QImage target = CreateMemDC(13, 13);
  target.fill(qRgb(200, 0, 0));
  NineSliceBlt(target, 0, 0, 13, 13, source, 0, 0, 13, 13, 5, 5, 5, 5, kKeyColor);
  EXPECT_EQ(target.pixel(0, 0), qRgb(200, 0, 0));
  EXPECT_EQ(target.pixel(6, 6), qRgb(0, 200, 0));
}

TEST(TransparentBlt, ReplacesAllButKeyPixels) {
  QImage source = CreateMemDC(2, 1);
  source.setPixel(0, 0, toQRgb(kKeyColor));
  source.setPixel(1, 0, toQRgb(0xFE00FF));  // one step from the key: not transparent
  QImage target = CreateMemDC(4, 1);
  target.fill(qRgb(9, 9, 9));
  // The 2 x 1 source is drawn at target x 1. Its key pixel leaves target x 1 unchanged, and its
  // second pixel lands at target x 2.
  TransparentBlt(target, 1, 0, 2, 1, source, 0, 0, kKeyColor);
  EXPECT_EQ(target.pixel(0, 0), qRgb(9, 9, 9));
  EXPECT_EQ(target.pixel(1, 0), qRgb(9, 9, 9));
  EXPECT_EQ(target.pixel(2, 0), toQRgb(0xFE00FF));
  // Beyond either image nothing is touched and nothing fails.
  TransparentBlt(target, 3, 0, 5, 3, source, 0, 0, kKeyColor);
  EXPECT_EQ(target.pixel(3, 0), qRgb(9, 9, 9));
}

TEST(WinColor, ReadsAsBlueGreenRed) {
  // The low byte is red, the middle byte green and the high byte blue. So 0xD1A04E gives red 0x4E,
  // green 0xA0 and blue 0xD1, and fromQRgb packs them back the same way.
  EXPECT_EQ(toQRgb(0x0000FF), qRgb(255, 0, 0));
  EXPECT_EQ(toQRgb(0xD1A04E), qRgb(0x4E, 0xA0, 0xD1));
  EXPECT_EQ(fromQRgb(qRgb(0x4E, 0xA0, 0xD1)), 0xD1A04Eu);
}

bool isKey(const QImage& image, int x, int y) { return image.pixel(x, y) == toQRgb(kKeyColor); }

TEST(BuiltInStrips, KeyAreasAndShapesFollowTheLayout) {
  const QImage combo = BuildComboGlyphStrip();
  ASSERT_EQ(combo.size(), QSize(15, 18));
  EXPECT_EQ(combo.pixel(0, 5), toQRgb(0xD1A04E));
  EXPECT_EQ(combo.pixel(4, 17), toQRgb(0xD1A04E));
  // Columns 8 to 14 hold the arrow, 7 pixels wide in row 0 and two narrower in each row after (7,
  // 5, 3, 1). Rows 4 to 7 repeat the shape in the disabled colour.
  for (int row = 0; row < 4; ++row) {
    int enabled = 0, disabled = 0;
    for (int x = 8; x < 15; ++x) {
      if (combo.pixel(x, row) == toQRgb(0x5F5519)) ++enabled;
      if (combo.pixel(x, 4 + row) == toQRgb(0xACA584)) ++disabled;
    }
    EXPECT_EQ(enabled, 7 - 2 * row);
    EXPECT_EQ(disabled, 7 - 2 * row);
  }
  // Below the two arrows the column is all key colour, so a key-colour blit leaves the target
  // visible there.
  for (int y = 8; y < 18; ++y)
    for (int x = 8; x < 15; ++x) EXPECT_TRUE(isKey(combo, x, y));

  const QImage check = BuildCheckGlyphStrip();
  ASSERT_EQ(check.size(), QSize(18, 24));
  // Each probe samples one glyph stacked in the 18 x 24 strip, so moving a glyph or filling a key
  // area breaks one of these.
  EXPECT_FALSE(isKey(check, 3, 7));   // the tick's lowest pixel
  EXPECT_TRUE(isKey(check, 3, 0));
  EXPECT_FALSE(isKey(check, 8, 0));   // right corner
  EXPECT_FALSE(isKey(check, 4, 12));  // indeterminate square
  EXPECT_TRUE(isKey(check, 2, 18));   // dot corner
  EXPECT_FALSE(isKey(check, 4, 20));  // dot centre
  EXPECT_TRUE(isKey(check, 17, 23));

  const QImage option = BuildOptionGlyphStrip();
  ASSERT_EQ(option.size(), QSize(13, 52));
  // The strip stacks four 13 x 13 cells, cell s starting at row 13 * s. In each cell the corners
  // are key, while the centre and the top middle are drawn.
  for (int s = 0; s < 4; ++s) {
    EXPECT_TRUE(isKey(option, 0, 13 * s));
    EXPECT_TRUE(isKey(option, 12, 13 * s + 12));
    EXPECT_FALSE(isKey(option, 6, 13 * s + 6));
    EXPECT_FALSE(isKey(option, 6, 13 * s));  // top of the ring
  }
  EXPECT_EQ(option.pixel(6, 6), toQRgb(0xFFFFFF));

  const QImage header = BuildHeaderFaceStrip();
  ASSERT_EQ(header.size(), QSize(9, 20));
  // The header face is 9 x 20, with a bottom row entirely in 0xF2DAC0.
  for (int x = 0; x < 9; ++x) EXPECT_EQ(header.pixel(x, 19), toQRgb(0xF2DAC0));
  EXPECT_EQ(header.pixel(3, 5), toQRgb(0xFAC25E));
}

// path names a file inside the temporary directory, and folder is the directory that
// InitSkinBitmaps reads.
class SkinFolder : public ::testing::Test {
 protected:
  QString path(const char* name) const { return dir_.filePath(QLatin1String(name)); }
  QString folder() const { return dir_.path(); }
  QTemporaryDir dir_;
};

TEST_F(SkinFolder, FrameColoursComeFromColumnZero) {
  // Rows 0, 1 and 2 of column 0 give the border, disabled border and progress colours, read back
  // as blue-green-red values.
  QImage frame(1, 3, QImage::Format_RGB32);
  frame.setPixel(0, 0, toQRgb(0x112233));
  frame.setPixel(0, 1, toQRgb(0x445566));
  frame.setPixel(0, 2, toQRgb(0x778899));
  ASSERT_TRUE(frame.save(path("frame.bmp"), "BMP"));
  const SkinBitmaps b = InitSkinBitmaps(folder());
  EXPECT_EQ(b.SkinBorderColor, 0x112233u);
  EXPECT_EQ(b.SkinDisabledBorderColor, 0x445566u);
  EXPECT_EQ(b.SkinProgressColor, 0x778899u);
}

TEST_F(SkinFolder, MissingOrShortFrameGivesBlack) {
  // With no frame.bmp every colour is 0. A one-row frame sets only the border colour and leaves
  // the other two at 0.
  SkinBitmaps b = InitSkinBitmaps(folder());
  EXPECT_EQ(b.SkinBorderColor, 0u);
  EXPECT_EQ(b.SkinProgressColor, 0u);
  QImage frame(1, 1, QImage::Format_RGB32);
  frame.setPixel(0, 0, toQRgb(0x112233));
  ASSERT_TRUE(frame.save(path("frame.bmp"), "BMP"));
  b = InitSkinBitmaps(folder());
  EXPECT_EQ(b.SkinBorderColor, 0x112233u);
  EXPECT_EQ(b.SkinDisabledBorderColor, 0u);
  EXPECT_EQ(b.SkinProgressColor, 0u);
}

TEST_F(SkinFolder, ButtonFacesAreCopiedOrPlain) {
  const QImage faces = positionImage(7, 84);
  ASSERT_TRUE(faces.save(path("button.bmp"), "BMP"));
  // A readable 7 x 84 button.bmp is used pixel for pixel.
  EXPECT_EQ(InitSkinBitmaps(folder()).ButtonFaceStrip, faces);

  // Too small, unreadable or missing: the plain face.
  ASSERT_TRUE(positionImage(7, 40).save(path("button.bmp"), "BMP"));
  EXPECT_EQ(InitSkinBitmaps(folder()).ButtonFaceStrip, BuildPlainButtonFaces());
  QFile junk(path("button.bmp"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // The file starts with the BMP signature "BM" but the rest is not an image, so it cannot be
  // loaded.
  junk.write("BM not a picture");
  junk.close();
  EXPECT_EQ(InitSkinBitmaps(folder()).ButtonFaceStrip, BuildPlainButtonFaces());
  QFile::remove(path("button.bmp"));
  // With no file the plain faces are used, and they have the same 7 x 84 size as a loaded strip.
  EXPECT_EQ(InitSkinBitmaps(folder()).ButtonFaceStrip.size(), QSize(7, 84));
}

TEST(RoundEven, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(roundEven(3.5), 4);
  EXPECT_EQ(roundEven(2.5), 2);
  EXPECT_EQ(roundEven(7.5), 8);
  // -0.5 goes to 0, not -1. The check-box test in the controls file relies on this rounding: a 3.5
  // offset becomes 4.
  EXPECT_EQ(roundEven(-0.5), 0);
}

}  // namespace
}  // namespace cantivo::skin
