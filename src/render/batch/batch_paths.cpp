/*
 * Walks folder trees without following links and rewrites paths below a root; batch_job uses these
 * functions to map root/gp to root/pic and root/pic to root/swf, and to write the script's lines.
 */
#include "render/batch/batch_paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QUrl>

#include <functional>

namespace cantivo::render::batch {
namespace {

QString cleanRoot(const QString& root) {
  QString r = QDir::cleanPath(root);
  // The trailing slash makes the prefix test match whole folder names: root "/r" does not match
  // "/rx/gp".
  if (!r.endsWith(QLatin1Char('/'))) r += QLatin1Char('/');
  return r;
}

QFileInfoList entries(const QString& folder, QDir::Filters filter) {
  QDir dir(folder);
  QFileInfoList out;
  for (const QFileInfo& info : dir.entryInfoList(filter | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
    if (!info.isSymLink()) out << info;
  }
  return out;
}

void walk(const QString& folder, QStringList& files, QStringList* folders) {
  // Sub-folders are walked before this folder is appended and its files listed, so deeper entries
  // come first.
  for (const QFileInfo& sub : entries(folder, QDir::Dirs)) walk(sub.filePath(), files, folders);
  if (folders) folders->append(folder);
  for (const QFileInfo& file : entries(folder, QDir::Files)) files << file.filePath();
}

// A file URL of an absolute path with every byte outside the unreserved set encoded.
QString encodedFileUrl(const QString& path) {
  return QStringLiteral("file://") +
         QString::fromLatin1(QUrl::toPercentEncoding(path, QByteArrayLiteral("/")));
}

}  // namespace

QString replaceBelowRoot(const QString& root, const QString& path, const QString& from, const QString& to) {
  const QString base = cleanRoot(root);
  const QString clean = QDir::cleanPath(path);
  // A path outside root, or root itself, comes back cleaned but unchanged.
  if (!clean.startsWith(base)) return clean;
  QString below = clean.mid(base.size());
  // Example: root "/r", path "/r/GP/a/gpx.txt", "gp" to "pic" gives "/r/pic/a/picx.txt".
  below.replace(from, to, Qt::CaseInsensitive);
  return base + below;
}

QString pictureFolderFor(const QString& root, const QString& scoreFile) {
  return replaceBelowRoot(root, scoreFile, QLatin1String(kScoreFolder), QLatin1String(kPictureFolder));
}

QStringList filesBelow(const QString& folder) {
  QStringList files;
  walk(folder, files, nullptr);
  return files;
}

QStringList foldersBelow(const QString& folder) {
  QStringList files;
  QStringList folders;
  walk(folder, files, &folders);
  return folders;
}

QString jsflLine(const QString& root, const QString& folder, int n) {
  const QString a = QDir::cleanPath(folder);
  QString b = a;
  b.remove(QLatin1String(".asp"), Qt::CaseInsensitive);
  b = replaceBelowRoot(root, b, QLatin1String(kPictureFolder), QLatin1String(kFlashFolder));
  return QStringLiteral("createFla(\"") + encodedFileUrl(a) + QStringLiteral("\",") + QString::number(n) +
         QStringLiteral(",\"") + encodedFileUrl(b) + QStringLiteral("\");\r\n");
}

}  // namespace cantivo::render::batch
