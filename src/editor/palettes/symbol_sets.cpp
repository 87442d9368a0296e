/*
 * Pure helpers for the symbol library: they keep the picture-size box texts in range, pick folder
 * k out of a "|"-separated name list, list that folder's ".wmf" files, and turn them into the
 * slots' relative paths. None of them keeps state.
 */
#include "editor/palettes/symbol_sets.h"

#include <QDir>

namespace cantivo::editor::palettes {

QString pictureSideText(const QString& text) {
  bool ok = false;
  const int side = text.toInt(&ok);
  // E.g. "0", "-3" and "abc" all become "16", while "40" is kept as typed.
  if (!ok || side < 1 || side > kMaxPictureSidePx) return QString::number(kDefaultPictureSidePx);
  return text;
}

int pictureSidePx(const QString& text) { return pictureSideText(text).toInt(); }

QString symbolSetFolder(const QString& folderNames, int k) {
  if (k < 1) return QString();
  const QStringList names = folderNames.split(u'|');
  // The list ends with "|", so its last part is always empty.
  if (k >= names.size()) return QString();
  // E.g. "a|b|" splits into three parts, so k = 2 gives "b" and k = 3 is turned away above.
  return names.at(k - 1);
}

std::optional<QStringList> symbolSetFiles(const QString& wmfFolder, const QString& folder) {
  if (folder.isEmpty()) return std::nullopt;
  QDir dir(QDir(wmfFolder).filePath(folder));
  if (!dir.exists()) return std::nullopt;
  QStringList files = dir.entryList({QStringLiteral("*.wmf")}, QDir::Files | QDir::Hidden,
                                    QDir::Name | QDir::IgnoreCase);
  if (files.size() > kSlotCount) files.erase(files.begin() + kSlotCount, files.end());
  return files;
}

SlotPaths symbolSetSlots(const QString& folder, const QStringList& files) {
  SlotPaths paths;
  for (int i = 0; i < kSlotCount && i < files.size(); ++i) {
    paths[static_cast<std::size_t>(i)] = folder + u'\\' + files.at(i);
  }
  return paths;
}

}  // namespace cantivo::editor::palettes
