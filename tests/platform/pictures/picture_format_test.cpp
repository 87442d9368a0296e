/*
 * Tests the picture-format helpers. pictureFormatOf names a format from its leading signature
 * bytes alone, and readByContent points a QImageReader at what a file holds, whatever its suffix
 * says. paintReady turns a picture into a format that is drawn without a conversion. The names
 * pictureFormatOf gives are also checked to be ones that QImageReader accepts with auto-detection
 * off.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include "platform/pictures/picture_format.h"
#include "support/picture_bytes.h"

namespace cantivo::platform::pictures {
namespace {

using test_support::pictureBytes;

// Only the PNG, BMP and JPEG signatures and both GIF signatures get a name, in lower case. Other
// formats that Qt reads, a signature cut short and empty input all give an empty name.
TEST(PictureFormat, TheSignatureNamesTheFormat) {
  const struct {
    QByteArray bytes;
    QByteArray format;
  } cases[] = {
      {pictureBytes(qRgb(1, 2, 3), "PNG"), "png"},
      {pictureBytes(qRgb(1, 2, 3), "BMP"), "bmp"},
      {pictureBytes(qRgb(1, 2, 3), "JPEG"), "jpeg"},
      {QByteArray("GIF87a\x04\x00\x03\x00", 10), "gif"},
      {QByteArray("GIF89a\x04\x00\x03\x00", 10), "gif"},
      {pictureBytes(qRgb(1, 2, 3), "PPM"), ""},
      {pictureBytes(qRgb(1, 2, 3), "XPM"), ""},
      {QByteArray("II*\0", 4), ""},                       // TIFF
      {QByteArray("\x89PNG", 4), ""},                      // signature cut short
      {QByteArray("GIF88a"), ""},
      {QByteArray("\xff\xd8"), ""},
      {QByteArray(), ""},
  };
  // On failure the first eight bytes are printed in hex, because the inputs are binary.
  for (const auto& c : cases) EXPECT_EQ(pictureFormatOf(c.bytes), c.format) << c.bytes.left(8).toHex().toStdString();
}

// What the signature names, the reader reads.
TEST(PictureFormat, AReaderGivenTheFormatReadsThePicture) {
  for (const char* written : {"PNG", "BMP", "JPEG"}) {
    const QByteArray bytes = pictureBytes(qRgb(200, 0, 0), written, {5, 4});
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, pictureFormatOf(bytes));
    // With detection off, a read succeeds only if the name from pictureFormatOf is one that the
    // reader's plugins know.
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    EXPECT_EQ(image.size(), QSize(5, 4)) << written;
  }
}

// A file is read by what it holds, whatever its name says, in the four usual formats and in others.
TEST(PictureFormat, AFileIsReadByWhatItHolds) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const struct {
    const char* name;
    const char* written;
    QByteArray format;
  } cases[] = {
      {"png-named.bmp", "PNG", "png"},
      {"bmp-named.gif", "BMP", "bmp"},
      {"jpeg-named.tmp", "JPEG", "jpeg"},
      {"ppm-named.png", "PPM", "ppm"},
      {"no-suffix", "PNG", "png"},
  };
  // The ppm case shows that readByContent recognises more than the four names pictureFormatOf
  // gives.
  for (const auto& c : cases) {
    QFile out(dir.filePath(QLatin1String(c.name)));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(pictureBytes(qRgb(0, 0, 250), c.written, {6, 5}));
    out.close();
    QImageReader reader(out.fileName());
    readByContent(reader);
    EXPECT_EQ(reader.format(), c.format) << c.name;
    EXPECT_EQ(reader.read().size(), QSize(6, 5)) << c.name;
  }
  // A missing file makes readByContent fail nowhere itself; the later read just gives a null
  // image.
  QImageReader missing(dir.filePath(QStringLiteral("missing.png")));
  readByContent(missing);
  EXPECT_TRUE(missing.read().isNull());
}

// Drawn without a conversion, each pixel as it was.
TEST(PictureFormat, PaintReadyKeepsThePixels) {
  QImage palette(3, 2, QImage::Format_Indexed8);
  palette.setColorTable({qRgb(10, 20, 30), qRgb(200, 0, 0)});
  palette.fill(1);
  palette.setPixel(0, 0, 0);
  // This copy's colour table makes index 0, the pixel at 0,0, fully transparent, so the result
  // must keep an alpha channel.
  QImage seeThrough = palette;
  seeThrough.setColorTable({qRgba(0, 0, 0, 0), qRgb(200, 0, 0)});
  QImage rgb888(3, 2, QImage::Format_RGB888);
  rgb888.fill(qRgb(1, 2, 3));
  QImage argb(3, 2, QImage::Format_ARGB32);
  argb.fill(qRgba(255, 0, 0, 255));
  argb.setPixel(2, 1, qRgba(0, 0, 0, 0));
  const struct {
    QImage picture;
    QImage::Format format;
  } cases[] = {
      {palette, QImage::Format_RGB32},
      {seeThrough, QImage::Format_ARGB32_Premultiplied},
      {rgb888, QImage::Format_RGB32},
      {argb, QImage::Format_ARGB32_Premultiplied},
  };
  // Opaque pictures come out as RGB32 and pictures with any transparency as premultiplied ARGB.
  // pixel() returns unpremultiplied values, and every pixel here is either fully opaque or fully
  // transparent, so premultiplying loses nothing and each pixel compares equal.
  for (const auto& c : cases) {
    const QImage ready = paintReady(c.picture);
    EXPECT_EQ(ready.format(), c.format) << c.picture.format();
    ASSERT_EQ(ready.size(), c.picture.size());
    for (int y = 0; y < ready.height(); ++y)
      for (int x = 0; x < ready.width(); ++x)
        EXPECT_EQ(ready.pixel(x, y), c.picture.pixel(x, y)) << c.picture.format() << " at " << x << "," << y;
  }
  QImage opaque(2, 2, QImage::Format_RGB32);
  opaque.fill(Qt::blue);
  // Equal bits mean an RGB32 picture is handed back sharing its data. A null picture gives a null
  // result.
  EXPECT_EQ(paintReady(opaque).constBits(), opaque.constBits()) << "a ready picture is not copied";
  EXPECT_TRUE(paintReady(QImage()).isNull());
}

}  // namespace
}  // namespace cantivo::platform::pictures
