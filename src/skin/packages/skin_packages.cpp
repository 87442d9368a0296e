#include "skin/packages/skin_packages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSaveFile>

#include <optional>
#include <vector>

#include "platform/files/bounded_read.h"
#include "platform/files/program_folder.h"
#include "platform/pictures/decode_budget.h"
#include "skin/base64/base64.h"

namespace cantivo::skin {
namespace {

PackageResult refused(const QString& reason) {
  return {false, QLatin1String(kSkinInvalidKey), reason, 0, {}};
}

PackageResult failed(const QString& reason) { return {false, QString(), reason, 0, {}}; }

std::optional<QByteArray> readCapped(const QString& path, QString* reason) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *reason = file.errorString();
    return std::nullopt;
  }
  if (file.size() > kMaxPackageBytes) {
    *reason = QStringLiteral("package larger than 8 MiB");
    return std::nullopt;
  }
  return platform::readAtMost(file, kMaxPackageBytes + 1);
}

// True when the file at `path` holds exactly `bytes`.
bool holdsAlready(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.size() != bytes.size() || !file.open(QIODevice::ReadOnly)) return false;
  return file.read(bytes.size() + 1) == bytes;
}

// A file that already holds the bytes is left alone: every start loads the same packages, and
// writing them again would only wait for the disk.
bool writeWhole(const QString& path, const QByteArray& bytes, QString* reason) {
  if (holdsAlready(path, bytes)) return true;
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    *reason = file.errorString();
    return false;
  }
  return true;
}

QString skinPicturePath(const char* name) {
  return platform::programPath(QLatin1String(kSkinFolderName)) + QLatin1String(name);
}

// The lines of a package, CR LF or LF ended.
std::vector<QByteArray> packageLines(const QByteArray& text) {
  std::vector<QByteArray> lines;
  qsizetype start = 0;
  while (start < text.size() && lines.size() < kSkinImageNames.size()) {
    qsizetype end = text.indexOf('\n', start);
    const bool last = end < 0;
    if (last) end = text.size();
    QByteArray line = text.mid(start, end - start);
    if (line.endsWith('\r')) line.chop(1);
    if (!(last && line.isEmpty())) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The decoded bytes a package's pictures may still take.
struct PictureBudget {
  qint64 left = kMaxPackagePictureBytes;
};

// A picture decoded from a package that Cantivo accepts: BMP, GIF, JPEG or PNG by content,
// sides up to kMaxPictureSide, within what the package may still take; a null image, and why,
// when refused.
QImage AcceptedPicture(const QByteArray& bytes, PictureBudget& budget, QString* reason) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  const QByteArray format = reader.format().toLower();
  if (format != "bmp" && format != "gif" && format != "jpeg" && format != "png") {
    if (reason) *reason = QStringLiteral("not a BMP, GIF, JPEG or PNG picture");
    return {};
  }
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) {
    if (reason) *reason = QStringLiteral("picture size out of range");
    return {};
  }
  if (!platform::pictures::withinDecodeBudget(reader, reason)) return {};
  const qint64 decodedBytes = qint64(size.width()) * size.height() * 4;
  if (decodedBytes > budget.left) {
    if (reason) *reason = QStringLiteral("the pictures take more than 256 MiB together");
    return {};
  }
  budget.left -= decodedBytes;
  QImage image = reader.read();
  if (image.isNull() && reason) *reason = reader.errorString();
  return image;
}

struct DecodedLine {
  QByteArray bytes;
  QImage image;
};

std::optional<DecodedLine> decodePicture(const QByteArray& line, PictureBudget& budget, QString* reason) {
  Base64Failure failure;
  auto bytes = Base64Decode(QString::fromLatin1(line), &failure);
  if (!bytes) {
    *reason = failure.text;
    return std::nullopt;
  }
  QImage image = AcceptedPicture(*bytes, budget, reason);
  if (image.isNull()) return std::nullopt;
  return DecodedLine{std::move(*bytes), std::move(image)};
}

}  // namespace

PackageResult LoadSkinPackageText(const QByteArray& text) {
  if (text.size() > kMaxPackageBytes) return refused(QStringLiteral("package larger than 8 MiB"));
  const auto lines = packageLines(text);
  PictureBudget budget;
  PackageResult result;
  for (size_t i = 0; i < lines.size(); ++i) {
    const QString path = skinPicturePath(kSkinImageNames[i]);
    QString reason;
    std::optional<DecodedLine> decoded;
    if (!lines[i].isEmpty()) {
      decoded = decodePicture(lines[i], budget, &reason);
      if (!decoded) {
        // The load ends at a bad line; the pictures before it stay, its own is gone.
        QFile::remove(path);
        PackageResult bad = refused(QStringLiteral("line %1 (%2): %3")
                                        .arg(i + 1)
                                        .arg(QLatin1String(kSkinImageNames[i]), reason));
        bad.written = result.written;
        bad.pictures = std::move(result.pictures);
        return bad;
      }
    }
    if (!decoded) {
      if (QFileInfo::exists(path) && !QFile::remove(path)) return failed(path);
    } else if (!writeWhole(path, decoded->bytes, &reason)) {
      return failed(path + QStringLiteral(": ") + reason);
    } else {
      result.pictures.push_back({path, std::move(decoded->image)});
    }
    ++result.written;
  }
  return result;
}

PackageResult LoadSkinPackage(const QString& packagePath) {
  QString reason;
  const auto text = readCapped(packagePath, &reason);
  if (!text) return refused(packagePath + QStringLiteral(": ") + reason);
  return LoadSkinPackageText(*text);
}

PackageResult SaveSkinPackage(const QString& packagePath) {
  QByteArray text;
  for (const char* name : kSkinImageNames) {
    QFile picture(skinPicturePath(name));
    if (picture.open(QIODevice::ReadOnly)) text += StringToBytes(Base64Encode(picture.readAll()));
    text += "\r\n";
  }
  QString reason;
  if (!writeWhole(packagePath, text, &reason)) return failed(packagePath + QStringLiteral(": ") + reason);
  return {};
}

QString DesktopPackageItem(const QByteArray& text) {
  QString item = QString::fromLatin1(text).trimmed();
  if (item.startsWith(QLatin1Char('"'))) {
    const qsizetype close = item.indexOf(QLatin1Char('"'), 1);
    return close < 0 ? item.mid(1) : item.mid(1, close - 1);
  }
  const qsizetype end = item.indexOf(QRegularExpression(QStringLiteral("[,\r\n]")));
  return end < 0 ? item : item.left(end);
}

PackageResult LoadDesktopSkin(QString* picture) {
  const QString package = platform::programPath(QLatin1String(kDesktopPackage));
  const QString target = platform::programPath(QLatin1String(kDesktopPicture));
  PackageResult result;
  if (QFileInfo::exists(package)) {
    QString reason;
    const auto text = readCapped(package, &reason);
    if (!text) {
      result = refused(package + QStringLiteral(": ") + reason);
    } else {
      PictureBudget budget;
      auto decoded = decodePicture(StringToBytes(DesktopPackageItem(*text)), budget, &reason);
      if (!decoded) {
        result = refused(package + QStringLiteral(": ") + reason);
      } else if (!writeWhole(target, decoded->bytes, &reason)) {
        result = failed(target + QStringLiteral(": ") + reason);
      } else {
        result.written = 1;
        result.pictures.push_back({target, std::move(decoded->image)});
      }
    }
  }
  if (picture) *picture = QFileInfo::exists(target) ? target : QString();
  return result;
}

PackageResult SaveDesktopPackage(const QString& packagePath) {
  QFile picture(platform::programPath(QLatin1String(kDesktopPicture)));
  if (!picture.open(QIODevice::ReadOnly)) return {};
  QString reason;
  if (!writeWhole(packagePath, StringToBytes(Base64Encode(picture.readAll())), &reason))
    return failed(packagePath + QStringLiteral(": ") + reason);
  PackageResult result;
  result.written = 1;
  return result;
}

bool SaveTextFile(const QString& name, const QString& text) {
  // Only a plain name of the program folder: nothing from outside chooses another folder.
  if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
      name == QLatin1String(".") || name == QLatin1String(".."))
    return false;
  QString reason;
  return writeWhole(platform::programPath(name), StringToBytes(text + QStringLiteral("\r\n")),
                    &reason);
}

PackageResult InstallUiPackage(UiPackageKind kind, const QByteArray& text) {
  if (text.size() > kMaxPackageBytes) return refused(QStringLiteral("package larger than 8 MiB"));
  if (kind == UiPackageKind::kDesktop) {
    QString reason;
    PictureBudget budget;
    if (!decodePicture(StringToBytes(DesktopPackageItem(text)), budget, &reason)) return refused(reason);
    if (!SaveTextFile(QStringLiteral("DeskTop.dsk"), QString::fromLatin1(text).trimmed()))
      return failed(QLatin1String(kDesktopPackage));
    return LoadDesktopSkin();
  }
  // Checked whole before it is stored, so a refused download leaves the installed skin alone:
  // a downloaded skin brings all its pictures, one a line, and nothing more.
  QByteArray body = text;
  if (body.endsWith('\n')) body.chop(1);
  if (body.endsWith('\r')) body.chop(1);
  const qsizetype lineCount = body.isEmpty() ? 0 : body.count('\n') + 1;
  if (lineCount != qsizetype(kSkinImageNames.size()))
    return refused(QStringLiteral("%1 lines instead of %2").arg(lineCount).arg(kSkinImageNames.size()));
  const auto lines = packageLines(text);
  PictureBudget budget;
  for (size_t i = 0; i < lines.size(); ++i) {
    QString reason;
    if (lines[i].isEmpty()) return refused(QStringLiteral("line %1: no picture").arg(i + 1));
    // Each is checked and let go; only the load keeps them.
    if (!decodePicture(lines[i], budget, &reason))
      return refused(QStringLiteral("line %1: %2").arg(i + 1).arg(reason));
  }
  QString reason;
  if (!writeWhole(platform::programPath(QLatin1String(kDefaultSkinPackage)), text, &reason))
    return failed(reason);
  return LoadSkinPackageText(text);
}

}  // namespace cantivo::skin
