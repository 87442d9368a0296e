#include "document/records/image_picture_size.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSize>

#include "platform/wmf/wmf_player.h"

namespace cantivo::document {
namespace {

// A metafile larger than this is no symbol picture; it is not read whole.
constexpr qint64 kMaxMetafileBytes = 16 * 1024 * 1024;

std::optional<QSize> metafileSize(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  if (!platform::wmf::looksLikeWmf(file.peek(64))) return std::nullopt;
  if (file.size() > kMaxMetafileBytes) return QSize();
  return platform::wmf::renderWmf(file.readAll()).size();
}

}  // namespace

std::optional<PictureSize> ImagePictureSize::pictureSize(const QString& path) const {
  QSize size;
  if (const std::optional<QSize> metafile = metafileSize(path)) {
    size = *metafile;
  } else {
    QImageReader reader(path);
    size = reader.size();
    // Some formats only know their size once read.
    if (!size.isValid()) size = reader.read().size();
  }
  if (size.width() <= 0 || size.height() <= 0) return std::nullopt;
  return PictureSize{static_cast<double>(size.width()), static_cast<double>(size.height())};
}

}  // namespace cantivo::document
