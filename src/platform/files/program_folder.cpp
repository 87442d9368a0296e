#include "platform/files/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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
  const QString appDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                      : QDir::currentPath();
  const QString installed = QDir::cleanPath(appDir + "/../share/cantivo");
  // The tools, tests and benchmarks of a build tree sit in build/<kind>/bin beside build/stage.
  const QString staged = QDir::cleanPath(appDir + "/../../stage/share/cantivo");
  if (!QFileInfo::exists(installed) && QFileInfo::exists(staged)) return staged;
  return installed;
}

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
    if (!QFile::copy(from, to)) {
      if (error) *error = QStringLiteral("cannot copy ") + from + QStringLiteral(" to ") + to;
      return false;
    }
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                  QFile::ReadOther);
  }
  QDir().mkpath(target + "/doc");
  return true;
}

}  // namespace cantivo::platform
