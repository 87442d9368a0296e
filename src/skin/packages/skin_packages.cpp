#include "skin/packages/skin_packages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

#include <optional>
#include <vector>

#include "platform/files/atomic_file.h"
#include "platform/files/bounded_read.h"
#include "platform/files/program_folder.h"
#include "platform/pictures/decode_budget.h"
#include "platform/pictures/picture_format.h"
#include "skin/base64/base64.h"

namespace cantivo::skin {
// What the skin thread decodes and the window then takes, held by StartSkinLoads::Decoded. Not in
// the file's anonymous namespace: a class the header declares may not have a member of such a type.
namespace decoded {

struct DecodedLine {
  QByteArray bytes;
  QImage image;
};

// A package's lines decoded, up to a bad one; nothing written yet.
struct DecodedPackage {
  PackageResult refusal;                          // not ok: refused whole, before any line
  std::vector<std::optional<DecodedLine>> lines;  // in order; none for an empty line
  bool bad = false;                               // the line after `lines` is refused
  QString badReason;
};

// The desktop package decoded; nothing written yet.
struct DecodedDesktop {
  bool present = false;
  PackageResult refusal;  // not ok: the package is refused
  std::optional<DecodedLine> picture;
};

}  // namespace decoded
using decoded::DecodedDesktop;
using decoded::DecodedLine;
using decoded::DecodedPackage;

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
bool writeWhole(const QString& path, const QByteArray& bytes, QString* reason,
                platform::AtomicFileTarget::Durability durability = platform::AtomicFileTarget::Durability::kToDisk) {
  if (holdsAlready(path, bytes)) return true;
  QDir().mkpath(QFileInfo(path).absolutePath());
  return platform::writeFileAtomically(path, bytes, reason, nullptr, durability);
}

// A picture decoded from a package is decoded again whenever it is lost or damaged, so its
// file does not wait for the disk; a package or a text file does.
constexpr auto kDecodedPicture = platform::AtomicFileTarget::Durability::kNoWait;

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
  const QByteArray format = platform::pictures::pictureFormatOf(bytes);
  QImageReader reader(&buffer, format);
  reader.setAutoDetectImageFormat(false);
  if (format.isEmpty() || !reader.canRead()) {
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
  return platform::pictures::paintReady(std::move(image));
}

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

DecodedPackage decodePackageText(const QByteArray& text) {
  DecodedPackage decoded;
  if (text.size() > kMaxPackageBytes) {
    decoded.refusal = refused(QStringLiteral("package larger than 8 MiB"));
    return decoded;
  }
  PictureBudget budget;
  for (const QByteArray& line : packageLines(text)) {
    if (line.isEmpty()) {
      decoded.lines.emplace_back();
      continue;
    }
    auto picture = decodePicture(line, budget, &decoded.badReason);
    if (!picture) {
      decoded.bad = true;
      break;
    }
    decoded.lines.push_back(std::move(picture));
  }
  return decoded;
}

DecodedPackage decodePackageFile(const QString& packagePath) {
  QString reason;
  const auto text = readCapped(packagePath, &reason);
  if (!text) {
    DecodedPackage unread;
    unread.refusal = refused(packagePath + QStringLiteral(": ") + reason);
    return unread;
  }
  return decodePackageText(*text);
}

// Puts the decoded pictures in place in line order and removes the pictures of empty lines; a bad
// line's own picture is removed and the load ends there.
PackageResult applyPackage(DecodedPackage decoded) {
  if (!decoded.refusal.ok) return decoded.refusal;
  PackageResult result;
  for (size_t i = 0; i < decoded.lines.size(); ++i) {
    const QString path = skinPicturePath(kSkinImageNames[i]);
    QString reason;
    std::optional<DecodedLine>& line = decoded.lines[i];
    if (!line) {
      if (QFileInfo::exists(path) && !QFile::remove(path)) return failed(path);
    } else if (!writeWhole(path, line->bytes, &reason, kDecodedPicture)) {
      return failed(path + QStringLiteral(": ") + reason);
    } else {
      result.pictures.push_back({path, std::move(line->image)});
    }
    ++result.written;
  }
  if (decoded.bad) {
    const size_t i = decoded.lines.size();
    QFile::remove(skinPicturePath(kSkinImageNames[i]));
    PackageResult bad = refused(QStringLiteral("line %1 (%2): %3")
                                    .arg(i + 1)
                                    .arg(QLatin1String(kSkinImageNames[i]), decoded.badReason));
    bad.written = result.written;
    bad.pictures = std::move(result.pictures);
    return bad;
  }
  return result;
}

DecodedDesktop decodeDesktop() {
  const QString package = platform::programPath(QLatin1String(kDesktopPackage));
  DecodedDesktop decoded;
  decoded.present = QFileInfo::exists(package);
  if (!decoded.present) return decoded;
  QString reason;
  const auto text = readCapped(package, &reason);
  if (text) {
    PictureBudget budget;
    decoded.picture = decodePicture(StringToBytes(DesktopPackageItem(*text)), budget, &reason);
  }
  if (!decoded.picture) decoded.refusal = refused(package + QStringLiteral(": ") + reason);
  return decoded;
}

PackageResult applyDesktop(DecodedDesktop decoded, QString* picture) {
  const QString target = platform::programPath(QLatin1String(kDesktopPicture));
  PackageResult result;
  if (decoded.present) {
    QString reason;
    if (!decoded.refusal.ok) {
      result = decoded.refusal;
    } else if (!writeWhole(target, decoded.picture->bytes, &reason, kDecodedPicture)) {
      result = failed(target + QStringLiteral(": ") + reason);
    } else {
      result.written = 1;
      result.pictures.push_back({target, std::move(decoded.picture->image)});
    }
  }
  if (picture) *picture = QFileInfo::exists(target) ? target : QString();
  return result;
}

}  // namespace

PackageResult LoadSkinPackageText(const QByteArray& text) { return applyPackage(decodePackageText(text)); }

PackageResult LoadSkinPackage(const QString& packagePath) { return applyPackage(decodePackageFile(packagePath)); }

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

PackageResult LoadDesktopSkin(QString* picture) { return applyDesktop(decodeDesktop(), picture); }

struct StartSkinLoads::Decoded {
  std::optional<DecodedPackage> package;
  DecodedDesktop desktop;
};

StartSkinLoads::StartSkinLoads()
    : loads_(std::async(std::launch::async, [] {
        Decoded decoded;
        const QString package = platform::programPath(QLatin1String(kDefaultSkinPackage));
        if (QFileInfo::exists(package)) decoded.package = decodePackageFile(package);
        decoded.desktop = decodeDesktop();
        return std::make_shared<Decoded>(std::move(decoded));
      })) {}

StartSkinLoads::~StartSkinLoads() = default;

StartSkinLoads::Results& StartSkinLoads::results() {
  if (!results_) {
    const std::shared_ptr<Decoded> decoded = loads_.get();
    Results results;
    if (decoded->package) results.package = applyPackage(std::move(*decoded->package));
    results.desktop = applyDesktop(std::move(decoded->desktop), nullptr);
    results_ = std::move(results);
  }
  return *results_;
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
