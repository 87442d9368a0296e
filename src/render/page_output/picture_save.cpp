/*
 * Turns a page picture into a BMP, JPEG, PNG, GIF or TIFF file, with the format chosen by the file
 * extension. SavePictureAs maps the extension through pictureFormatOf and converts the picture to
 * a 32-bit or 24-bit pixel format according to the colour depth. It then hands the picture to
 * writeWithQt or to the GIF writer. writeWithQt encodes into memory first and writes the file
 * atomically afterwards, so a failed encode never touches the target. A wait cursor is shown for
 * the whole write when a GUI application runs.
 */
#include "render/page_output/picture_save.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImageWriter>
#include <QBuffer>

#include "platform/files/atomic_file.h"
#include "platform/gif/gif_writer.h"

namespace cantivo::render::output {
namespace {

// Sets the reason only when the caller asked for one. It always returns false, so callers can
// return its result directly.
bool fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

// The hourglass while a picture is written.
class BusyCursor {
 public:
  // The override cursor needs a QGuiApplication. In a process without one, shown_ stays false and
  // nothing is set or restored.
  BusyCursor() : shown_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (shown_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  }
  // Restoring in the destructor pairs the restore with every return path of SavePictureAs.
  ~BusyCursor() {
    if (shown_) QGuiApplication::restoreOverrideCursor();
  }
  // A copy would restore the override cursor a second time.
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  bool shown_;
};

bool writeWithQt(const QImage& picture, const QString& path, const QByteArray& format, int quality,
                 int compression, QString* error) {
  // Checked first so that a missing plug-in is reported by format name rather than as a generic
  // writer error.
  if (!QImageWriter::supportedImageFormats().contains(format)) {
    return fail(error, QStringLiteral("pictures of the type %1 cannot be written here").arg(QString::fromLatin1(format)));
  }
  QBuffer bytes;
  bytes.open(QIODevice::WriteOnly);
  QImageWriter writer(&bytes, format);
  // A negative value leaves the writer's default for that setting.
  if (quality >= 0) writer.setQuality(quality);
  if (compression >= 0) writer.setCompression(compression);
  if (!writer.write(picture)) return fail(error, writer.errorString());
  return platform::writeFileAtomically(path, bytes.data(), error);
}

}  // namespace

// Matching ignores letter case but needs the leading dot: ".JPG" gives kJpeg, while "jpg" gives
// nullopt.
std::optional<PictureFormat> pictureFormatOf(const QString& extension) {
  const QString e = extension.toLower();
  if (e == QLatin1String(".bmp")) return PictureFormat::kBmp;
  if (e == QLatin1String(".jpg") || e == QLatin1String(".jpeg")) return PictureFormat::kJpeg;
  if (e == QLatin1String(".png")) return PictureFormat::kPng;
  if (e == QLatin1String(".gif")) return PictureFormat::kGif;
  if (e == QLatin1String(".tiff") || e == QLatin1String(".tif")) return PictureFormat::kTiff;
  return std::nullopt;
}

bool SavePictureAs(const QImage& picture, const QString& path, const QString& extension, int quality,
                   int colourDepth, int compression, QString* error) {
  // The extension is checked before the picture, so an unknown type is reported even for a null
  // picture.
  const std::optional<PictureFormat> format = pictureFormatOf(extension);
  if (!format) return fail(error, QStringLiteral("unknown picture type %1").arg(extension));
  if (picture.isNull()) return fail(error, QStringLiteral("there is no page picture to save"));
  BusyCursor busy;
  // Every format but GIF is written without an alpha channel, as the page picture shows.
  const QImage opaque = picture.convertToFormat(colourDepth == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB888);
  switch (*format) {
    case PictureFormat::kBmp: return writeWithQt(opaque, path, "bmp", -1, -1, error);
    case PictureFormat::kJpeg: return writeWithQt(opaque, path, "jpeg", quality, -1, error);
    case PictureFormat::kPng: return writeWithQt(opaque, path, "png", -1, -1, error);
    case PictureFormat::kGif: return platform::gif::writeGif(opaque, path, error);
    case PictureFormat::kTiff:
      // Compression 6 is "none"; 0 is the TIFF plug-in's value for it.
      return writeWithQt(opaque, path, "tiff", -1, compression == kPictureCompressionNone ? 0 : 1, error);
  }
  // Reached only for a PictureFormat value outside the enumerators.
  return fail(error, QStringLiteral("unknown picture type %1").arg(extension));
}

}  // namespace cantivo::render::output
