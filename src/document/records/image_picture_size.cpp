#include "document/records/image_picture_size.h"

#include <QImageReader>
#include <QSize>

namespace cantivo::document {

std::optional<PictureSize> ImagePictureSize::pictureSize(const QString& path) const {
  QImageReader reader(path);
  QSize size = reader.size();
  // Some formats only know their size once read.
  if (!size.isValid()) size = reader.read().size();
  if (size.width() <= 0 || size.height() <= 0) return std::nullopt;
  return PictureSize{static_cast<double>(size.width()), static_cast<double>(size.height())};
}

}  // namespace cantivo::document
