#include "shell/startup/recent_files.h"

#include <QFileInfo>
#include <QSaveFile>

#include "core/lang/language_file.h"

namespace cantivo::shell {

QStringList LoadRecentFileList(const QString& iniPath) {
  QStringList items;
  QStringList out;
  if (!lang::ReadLanguageFile(iniPath, &items)) return out;
  for (const QString& item : items) {
    if (item.isEmpty() || !QFileInfo(item).isFile()) continue;
    out.append(item);
    if (out.size() == kRecentFileCount) break;
  }
  return out;
}

bool SaveRecentFile(const QString& iniPath, const QStringList& list, QString* error) {
  QSaveFile file(iniPath);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  for (qsizetype i = 0; i < list.size() && i < kRecentFileCount; ++i) {
    // Quoted, so that a comma inside a path stays part of it.
    file.write("\"" + list[i].toUtf8() + "\"\r\n");
  }
  if (!file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

void addRecentFile(QStringList& list, const QString& path) {
  list.removeAll(path);
  list.prepend(path);
  while (list.size() > kRecentFileCount) list.removeLast();
}

}  // namespace cantivo::shell
