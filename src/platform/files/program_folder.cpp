#include "platform/files/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <unistd.h>

#include <cerrno>

namespace cantivo::platform {
namespace {

// File names that the program spells in more than one way; one spelling is kept on disk.
struct CanonicalName {
  const char* lower;
  const char* canonical;
};
constexpr CanonicalName kCanonicalNames[] = {
    {"desktop.dsk", "desktop.dsk"},
    {"default.skn", "Default.skn"},
    {"language.ini", "language.ini"},
};

QString canonicalSpelling(const QString& relative) {
  const int slash = relative.lastIndexOf('/');
  const QString dir = relative.left(slash + 1);
  const QString file = relative.mid(slash + 1);
  const QString lower = file.toLower();
  for (const auto& entry : kCanonicalNames) {
    if (lower == QLatin1String(entry.lower)) return dir + QLatin1String(entry.canonical);
  }
  return relative;
}

}  // namespace

QString programFolder() {
  QString root = qEnvironmentVariable("CANTIVO_HOME");
  if (root.isEmpty()) {
    root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Cantivo";
  }
  QDir().mkpath(root);
  return QDir::cleanPath(root);
}

QString programPath(const QString& name) {
  QString relative = name;
  relative.replace('\\', '/');
  while (relative.startsWith('/')) relative.remove(0, 1);
  const bool isFolder = relative.endsWith('/');
  relative = canonicalSpelling(relative);
  QString path = programFolder() + '/' + relative;
  if (isFolder && !path.endsWith('/')) path += '/';
  return path;
}

QString installedResourceDir() {
  QString share = qEnvironmentVariable("CANTIVO_SHARE");
  if (!share.isEmpty()) return QDir::cleanPath(share);
  // Before a QCoreApplication exists (a benchmark seeding a folder) the executable says where it
  // lives.
  const QString appDir = QCoreApplication::instance()
                             ? QCoreApplication::applicationDirPath()
                             : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2);
  const QString installed = QDir::cleanPath(appDir + "/../share/cantivo");
  // The tools, tests and benchmarks of a build tree sit in build/<kind>/bin beside build/stage.
  const QString staged = QDir::cleanPath(appDir + "/../../stage/share/cantivo");
  if (!QFileInfo::exists(installed) && QFileInfo::exists(staged)) return staged;
  return installed;
}

namespace {

// Copies a seed file under a name of its own and links it into place only when no file of
// that name is there yet: two first starts at once both succeed, and neither ever sees a
// half-copied file.
bool seedFile(const QString& from, const QString& to) {
  QTemporaryFile scratch(to + QStringLiteral(".seed-XXXXXX"));
  if (!scratch.open()) return false;
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) return false;
  while (!source.atEnd()) {
    const QByteArray chunk = source.read(1 << 16);
    if (chunk.isEmpty() || scratch.write(chunk) != chunk.size()) return false;
  }
  if (!scratch.flush()) return false;
  scratch.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  const QByteArray target = QFile::encodeName(to);
  if (::link(QFile::encodeName(scratch.fileName()).constData(), target.constData()) == 0) return true;
  return errno == EEXIST;  // another start seeded it first
}

}  // namespace

bool seedProgramFolder(QString* error) {
  const QString source = installedResourceDir();
  const QString target = programFolder();
  QDir sourceDir(source);
  if (!sourceDir.exists()) {
    if (error) *error = QStringLiteral("missing installed resources: ") + source;
    return false;
  }
  QDirIterator it(source, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString from = it.next();
    const QString relative = sourceDir.relativeFilePath(from);
    const QString to = target + '/' + relative;
    if (QFileInfo::exists(to)) continue;
    QDir().mkpath(QFileInfo(to).absolutePath());
    if (!seedFile(from, to)) {
      if (error) *error = QStringLiteral("cannot copy ") + from + QStringLiteral(" to ") + to;
      return false;
    }
  }
  QDir().mkpath(target + "/doc");
  return true;
}

}  // namespace cantivo::platform
