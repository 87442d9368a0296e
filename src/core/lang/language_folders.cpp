/*
 * Lists language folders and copies one folder's language file over a target through QSaveFile.
 * The target is replaced only when the whole write commits, so it is never left half written.
 */
#include "core/lang/language_folders.h"

#include "core/lang/language_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace cantivo::lang {
namespace {

bool fail(QString* error, const QString& reason) {
  if (error) *error = reason;
  return false;
}

}  // namespace

QList<LanguageEntry> ListLanguages(const QString& langFolder) {
  QList<LanguageEntry> entries;
  const QDir dir(langFolder);
  const QStringList names =
      dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : names) {
    const QString folder = dir.filePath(name);
    // Folders without a regular "language.ini" file are skipped. The picture is optional.
    if (!QFileInfo(folder + "/language.ini").isFile()) continue;
    const QString picture = folder + "/name.gif";
    entries.append({name, folder, QFileInfo(picture).isFile() ? picture : QString()});
  }
  return entries;
}

bool InstallLanguage(const QList<LanguageEntry>& entries, int index, const QString& target,
                     QString* error) {
  if (index < 0 || index >= entries.size()) return fail(error, "no such language");
  QFile source(entries[index].folder + "/language.ini");
  if (!source.open(QIODevice::ReadOnly)) return fail(error, source.errorString());
  // The size is checked before readAll, so an oversized file is never loaded into memory.
  if (source.size() > kMaxLanguageFileBytes) return fail(error, "language file too large");
  const QByteArray bytes = source.readAll();
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) return fail(error, out.errorString());
  // On a short write the save is cancelled, which leaves the old target as it was.
  if (out.write(bytes) != bytes.size()) {
    out.cancelWriting();
    return fail(error, out.errorString());
  }
  if (!out.commit()) return fail(error, out.errorString());
  return true;
}

}  // namespace cantivo::lang
