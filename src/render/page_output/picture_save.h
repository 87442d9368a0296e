#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace cantivo::render::output {

enum class PictureFormat { kBmp, kJpeg, kPng, kGif, kTiff };

// The values every caller of the picture export passes.
inline constexpr int kPictureQuality = 80;
inline constexpr int kPictureColourDepth = 24;
inline constexpr int kPictureCompressionNone = 6;

// The format of an extension (".bmp", ".jpg", ".png", ".gif", ".tiff"), in any letter case.
std::optional<PictureFormat> pictureFormatOf(const QString& extension);

// `SavePictureAs`: writes the picture as a file of the extension's format. JPEG takes the
// quality; TIFF is written uncompressed at the colour depth. The file appears under its name
// only when complete. False with the reason for an unknown extension, a format this build
// cannot write, or a failed write.
bool SavePictureAs(const QImage& picture, const QString& path, const QString& extension, int quality,
                   int colourDepth, int compression, QString* error = nullptr);

}  // namespace cantivo::render::output
