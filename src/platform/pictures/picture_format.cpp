/*
 * Picks a picture's format from its leading bytes rather than its name, and converts decoded
 * pictures to the two formats painting uses directly. pictureFormatOf matches fixed prefixes.
 * readByContent peeks those bytes off the reader's device before any read.
 */
#include "platform/pictures/picture_format.h"

#include <QIODevice>
#include <QImageReader>

#include <array>
#include <string_view>
#include <utility>

namespace cantivo::platform::pictures {
namespace {

struct Signature {
  std::string_view start;
  const char* format;
};

constexpr std::array<Signature, 5> kSignatures{{
    {std::string_view("\x89PNG\r\n\x1a\n", 8), "png"},
    {"BM", "bmp"},
    {"GIF87a", "gif"},
    {"GIF89a", "gif"},
    {"\xff\xd8\xff", "jpeg"},
}};

}  // namespace

QByteArray pictureFormatOf(const QByteArray& bytes) {
  // Input shorter than a signature fails to match it, and empty input gives an empty format.
  const std::string_view head(bytes.constData(), size_t(bytes.size()));
  for (const Signature& s : kSignatures)
    if (head.starts_with(s.start)) return QByteArray(s.format);
  return {};
}

void readByContent(QImageReader& reader) {
  QIODevice* device = reader.device();
  if (device && (device->isOpen() || device->open(QIODevice::ReadOnly))) {
    // peek leaves the device position unchanged, so the reader still starts at the first byte.
    // Eight bytes is the length of the longest signature.
    const QByteArray format = pictureFormatOf(device->peek(8));
    if (!format.isEmpty()) {
      reader.setFormat(format);
      reader.setAutoDetectImageFormat(false);
      return;
    }
  }
  // This is the fallback when there is no device, it cannot be opened, or its signature is
  // unknown.
  reader.setDecideFormatFromContent(true);
}

QImage paintReady(QImage picture) {
  if (picture.isNull()) return picture;
  const QImage::Format format = picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  if (picture.format() == format) return picture;
  // Passing the picture as an rvalue lets Qt reuse its buffer where the conversion allows.
  return std::move(picture).convertToFormat(format);
}

}  // namespace cantivo::platform::pictures
