#include "render/fonts/notation_fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>

#include <mutex>

#include "platform/files/program_folder.h"

namespace cantivo::render {
namespace {

constexpr char kSerifStandIn[] = "Liberation Serif";
constexpr char kCjkStandIn[] = "Noto Sans CJK SC";

// Family names that documents written on other systems use for Chinese text.
constexpr const char* kCjkFamilies[] = {
    "SimSun", "NSimSun", "SimHei", "KaiTi", "FangSong", "Microsoft YaHei",
    "\u5b8b\u4f53", "\u65b0\u5b8b\u4f53", "\u9ed1\u4f53", "\u6977\u4f53", "\u4eff\u5b8b",
    "\u5fae\u8f6f\u96c5\u9ed1",
};

// Font files already added in this run, by canonical path, with the families they hold; the
// start adds them on the font thread.
QHash<QString, QStringList>& registeredFiles() {
  static QHash<QString, QStringList> files;
  return files;
}
std::mutex& registeredFilesMutex() {
  static std::mutex mutex;
  return mutex;
}

// `installed` is the font database's family list, read once for all the substitutions.
void substituteIfAbsent(const QStringList& installed, const QString& family, const QString& standIn) {
  const auto present = [&installed](const QString& name) { return installed.contains(name, Qt::CaseInsensitive); };
  if (present(family) || !present(standIn)) return;
  if (QFont::substitutes(family).contains(standIn)) return;
  QFont::insertSubstitution(family, standIn);
}

QStringList addFontFile(const QString& path) {
  const QString key = QFileInfo(path).canonicalFilePath();
  const std::lock_guard lock(registeredFilesMutex());
  auto& files = registeredFiles();
  if (const auto it = files.constFind(key); it != files.constEnd()) return it.value();
  const int id = QFontDatabase::addApplicationFont(path);
  if (id < 0) return {};
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  files.insert(key, families);
  return families;
}

}  // namespace

QString notationFontDir() {
  // The installed fonts come with the program that uses them; the copy seeded into the program
  // folder is never refreshed, so it only serves when the installed folder has none.
  const QString installed = platform::installedResourceDir() + "/fonts";
  if (QFileInfo::exists(installed + '/' + kNotationFontFaces[0].fileName)) return installed;
  return QDir::cleanPath(platform::programPath("fonts/"));
}

void addNotationFontFiles(const QString& fontDir) {
  for (const auto& face : kNotationFontFaces) {
    const QString path = QDir(fontDir).filePath(QString::fromUtf8(face.fileName));
    if (QFileInfo(path).isFile()) addFontFile(path);
  }
}

FontRegistration registerNotationFonts(const QString& fontDir) {
  FontRegistration result;
  for (const auto& face : kNotationFontFaces) {
    const QString family = QString::fromUtf8(face.family);
    const QString path = QDir(fontDir).filePath(QString::fromUtf8(face.fileName));
    QString reason;
    if (!QFileInfo(path).isFile()) {
      reason = QStringLiteral("font file %1 is missing").arg(path);
    } else {
      const QStringList families = addFontFile(path);
      if (families.isEmpty()) {
        reason = QStringLiteral("font file %1 cannot be read").arg(path);
      } else if (!families.contains(family)) {
        reason = QStringLiteral("font file %1 holds %2, not %3")
                     .arg(path, families.join(", "), family);
      }
    }
    if (reason.isEmpty()) {
      result.families << family;
    } else {
      result.missing << family;
      if (!result.error.isEmpty()) result.error += '\n';
      result.error += reason;
    }
  }
  const QStringList installed = QFontDatabase::families();
  substituteIfAbsent(installed, QString::fromUtf8(kTupletNumberFamily), kSerifStandIn);
  for (const char* cjk : kCjkFamilies) substituteIfAbsent(installed, QString::fromUtf8(cjk), kCjkStandIn);
  return result;
}

bool isFontFamilyPresent(const QString& family) {
  const QStringList families = QFontDatabase::families();
  return families.contains(family, Qt::CaseInsensitive);
}

QString resolvedFontFamily(const QString& family) {
  return QFontInfo(QFont(family)).family();
}

QFont glyphFont(const QString& family, double pointSize) {
  QFont font(family);
  font.setPointSizeF(pointSize);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(false);
  return font;
}

}  // namespace cantivo::render
