#include "editor/palettes_ui/palette_pictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "render/fonts/notation_fonts.h"

namespace cantivo::editor::palettes_ui {
namespace {

// The outline filled into a picture the size of its ink at 100 px.
QImage filled(QPainterPath path, const QRectF& ink) {
  QImage image(ink.size().toSize() + QSize(4, 4), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  path.setFillRule(Qt::WindingFill);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(2 - ink.left(), 2 - ink.top());
  painter.fillPath(path, Qt::black);
  return image;
}

class PalettePicturesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(render::registerNotationFonts(render::notationFontDir()).ok()); }
};

// Every button drawn from a font shows the glyphs the laid-out text would show.
TEST_F(PalettePicturesTest, GlyphPicturesMatchTheLaidOutText) {
  int glyphButtons = 0;
  for (int index = 0; index <= 90; ++index) {
    const ButtonPicture picture = buttonPicture(index);
    if (!picture.font || picture.text.empty()) continue;
    ++glyphButtons;
    QFont font{QLatin1String(picture.font)};
    font.setPixelSize(100);
    const QString text = QString::fromUcs4(picture.text.data(), qsizetype(picture.text.size()));
    QPainterPath laidOut;
    laidOut.addText(0, 0, font, text);
    const QPainterPath outlines = glyphOutlines(font, text);
    ASSERT_FALSE(laidOut.isEmpty()) << index;
    EXPECT_EQ(outlines.boundingRect(), laidOut.boundingRect()) << index;
    EXPECT_EQ(filled(outlines, laidOut.boundingRect()), filled(laidOut, laidOut.boundingRect())) << index;
  }
  EXPECT_GT(glyphButtons, 20);
}

// A sign the font lacks still shows: the text is laid out, which finds it in another font.
TEST_F(PalettePicturesTest, ASignTheFontLacksIsFoundElsewhere) {
  QFont font{QLatin1String(kDynamicsFont)};
  font.setPixelSize(100);
  const QString text = QStringLiteral("\u4E2D");
  QPainterPath laidOut;
  laidOut.addText(0, 0, font, text);
  EXPECT_EQ(glyphOutlines(font, text).boundingRect(), laidOut.boundingRect());
}

// A picture painted as an image (on any thread) is the pixmap the button would have painted.
TEST_F(PalettePicturesTest, ImagesAreThePicturesPixmaps) {
  const QSize size(26, 26);
  const QString folder = QStringLiteral(CANTIVO_SHARE_DIR "/palette");
  // Glyphs of the three fonts and a picture file.
  for (int index : {65, 39, 47, 75, 53}) {
    const QImage image = paintButtonImage(index, size, folder);
    EXPECT_FALSE(image.isNull()) << index;
    EXPECT_EQ(image, paintButtonPicture(index, size, folder).toImage()) << index;
  }
}

}  // namespace
}  // namespace cantivo::editor::palettes_ui
