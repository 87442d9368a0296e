/*
 * Turns a document title into a file name and links the Save As dialog's filter positions to
 * output types and extensions. The filters are listed in SaveAsType order, so filter index n
 * (counting from 1) is the enum value n.
 */
#include "document/file_menu/file_names.h"

#include <QStringList>

namespace cantivo::document {

QString ToBeFileName(const QString& title) {
  // Characters are dropped rather than replaced, so "A/B:C" becomes "ABC".
  static const QString kForbidden = QStringLiteral("/\\:*?\"<>|");
  QString name;
  name.reserve(title.size());
  for (const QChar c : title)
    if (!kForbidden.contains(c)) name += c;
  return name;
}

QStringList saveAsFilters() {
  return {QStringLiteral("Cantivo(*.cvd)"), QStringLiteral("EMF(*.emf)"), QStringLiteral("BMP(*.bmp)"),
          QStringLiteral("JPG(*.jpg)"),     QStringLiteral("PNG(*.png)"), QStringLiteral("GIF(*.gif)")};
}

std::optional<SaveAsType> saveAsTypeOfFilter(int filterIndex) {
  // Indices outside 1..6, including 0, give no type.
  if (filterIndex < int(SaveAsType::kDocument) || filterIndex > int(SaveAsType::kGif)) return std::nullopt;
  return SaveAsType(filterIndex);
}

QString saveAsExtension(SaveAsType type) {
  switch (type) {
    case SaveAsType::kDocument: return QStringLiteral(".cvd");
    case SaveAsType::kEmf: return QStringLiteral(".emf");
    case SaveAsType::kBmp: return QStringLiteral(".bmp");
    case SaveAsType::kJpg: return QStringLiteral(".jpg");
    case SaveAsType::kPng: return QStringLiteral(".png");
    case SaveAsType::kGif: return QStringLiteral(".gif");
  }
  // Reached only for a value outside the enumerators, which gets an empty extension.
  return {};
}

QString withSaveAsExtension(const QString& path, SaveAsType type) {
  const QString extension = saveAsExtension(type);
  // The test ignores letter case, so "Song.CVD" is kept as it is and does not become
  // "Song.CVD.cvd".
  if (path.endsWith(extension, Qt::CaseInsensitive)) return path;
  return path + extension;
}

}  // namespace cantivo::document
