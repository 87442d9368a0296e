#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSize>

namespace cantivo::test_support {

// A picture of one colour, encoded as format.
inline QByteArray pictureBytes(QRgb color, const char* format = "PNG", QSize size = {4, 3}) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

}  // namespace cantivo::test_support
