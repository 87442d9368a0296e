#pragma once

#include "document/records/record_ports.h"

namespace cantivo::document {

// Picture sizes from the image formats the toolkit reads (BMP, GIF, JPEG, PNG ...) and from
// Windows metafiles, which it cannot read: their size is the one our player draws them at.
class ImagePictureSize : public PictureSizeReader {
 public:
  std::optional<PictureSize> pictureSize(const QString& path) const override;
};

}  // namespace cantivo::document
