#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include "platform/pictures/picture_format.h"
#include "support/picture_bytes.h"

namespace cantivo::platform::pictures {
namespace {

using test_support::pictureBytes;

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
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    EXPECT_EQ(image.size(), QSize(5, 4)) << written;
  }
}

}  // namespace
}  // namespace cantivo::platform::pictures
