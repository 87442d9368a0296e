/*
 * Lists the gallery's category folders and picture files, builds the names that picture records
 * store, and copies outside files into a category folder. galleryCategories and galleryPictures
 * resolve the gallery's canonical path first and return nothing when it does not exist. Entries
 * are kept only if their name can be stored, and links only if they resolve inside the gallery.
 * LoadPic writes through QSaveFile, so an interrupted copy never replaces the old file.
 */
#include "editor/gallery/picture_gallery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace cantivo::editor {
namespace {

// The backslash is the separator in storedPictureName, so a name holding one could not be split
// back into category and file.
bool carriesName(const QString& name) { return !name.isEmpty() && !name.contains(QLatin1Char('\\')); }

// True when the entry, links followed, stays inside the gallery.
bool staysInside(const QFileInfo& entry, const QString& canonicalGallery) {
  // Plain entries pass as they are; only links are resolved and checked.
  if (!entry.isSymLink()) return true;
  const QString target = entry.canonicalFilePath();
  // The trailing slash stops a sibling from passing: with the gallery at /p/wmf, a link to
  // /p/wmf2/a.bmp fails the "/p/wmf/" prefix. A link to the gallery folder itself also fails.
  return !target.isEmpty() && target.startsWith(canonicalGallery + QLatin1Char('/'));
}

void sortByName(QStringList& names) {
  // The sort is stable, so names that are equal ignoring case ("a.bmp", "A.bmp") keep the order
  // the directory listing gave them.
  std::stable_sort(names.begin(), names.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

bool isPictureName(const QString& name) {
  const QString suffix = QFileInfo(name).suffix().toLower();
  return suffix == QLatin1String("wmf") || suffix == QLatin1String("bmp") || suffix == QLatin1String("jpg") ||
         suffix == QLatin1String("gif");
}

}  // namespace

QString galleryFolder(const QString& programFolder) {
  return QDir(programFolder).filePath(QLatin1String(kGalleryFolderName));
}

QStringList galleryCategories(const QString& gallery) {
  const QString canonical = QFileInfo(gallery).canonicalFilePath();
  QStringList names;
  if (canonical.isEmpty()) return names;
  // Hidden folders are listed as categories too.
  const QFileInfoList entries = QDir(gallery).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  for (const QFileInfo& entry : entries) {
    if (carriesName(entry.fileName()) && staysInside(entry, canonical)) names << entry.fileName();
  }
  sortByName(names);
  return names;
}

QString categoryFolder(const QString& gallery, const QString& category) {
  return category.isEmpty() ? gallery : QDir(gallery).filePath(category);
}

QStringList galleryPictures(const QString& gallery, const QString& category) {
  const QString canonical = QFileInfo(gallery).canonicalFilePath();
  QStringList names;
  if (canonical.isEmpty()) return names;
  // Links are checked against the whole gallery, not the category folder, so a link may lead into
  // another category.
  const QFileInfoList entries = QDir(categoryFolder(gallery, category)).entryInfoList(QDir::Files);
  for (const QFileInfo& entry : entries) {
    if (carriesName(entry.fileName()) && isPictureName(entry.fileName()) && staysInside(entry, canonical)) {
      names << entry.fileName();
    }
  }
  sortByName(names);
  return names;
}

QString storedPictureName(const QString& category, const QString& file) {
  return category.isEmpty() ? file : category + QLatin1Char('\\') + file;
}

LoadPicOutcome LoadPic(const QString& source, const QString& gallery, const QString& category,
                       const std::function<bool(const QString& target)>& confirmOverwrite) {
  const QFileInfo from(source);
  LoadPicOutcome outcome;
  // The target is computed before any check, so every outcome, kFailed included, reports where the
  // file would go.
  outcome.target = QDir(categoryFolder(gallery, category)).filePath(from.fileName());
  const QFileInfo to(outcome.target);
  if (to.exists()) {
    if (!to.isFile()) return outcome;  // a folder or device of that name
    // Picking the gallery's own file as the source would otherwise copy the file onto itself.
    if (from.canonicalFilePath() == to.canonicalFilePath()) {
      outcome.result = LoadPicResult::kSameFile;
      return outcome;
    }
    // With no callback an existing file is always kept.
    if (!confirmOverwrite || !confirmOverwrite(outcome.target)) {
      outcome.result = LoadPicResult::kKept;
      return outcome;
    }
  }
  QFile in(source);
  if (!from.isFile() || !in.open(QIODevice::ReadOnly)) return outcome;
  QSaveFile out(outcome.target);
  if (!out.open(QIODevice::WriteOnly)) return outcome;
  char buffer[64 * 1024];
  for (;;) {
    const qint64 n = in.read(buffer, sizeof buffer);
    if (n < 0) {
      // Cancelling discards the temporary file, so the existing target stays untouched.
      out.cancelWriting();
      return outcome;
    }
    if (n == 0) break;
    if (out.write(buffer, n) != n) {
      out.cancelWriting();
      return outcome;
    }
  }
  // The rename onto the target happens only here; a failed commit leaves result at its default
  // kFailed.
  if (out.commit()) outcome.result = LoadPicResult::kCopied;
  return outcome;
}

}  // namespace cantivo::editor
