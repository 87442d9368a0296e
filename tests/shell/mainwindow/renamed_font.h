// A copy of a TrueType font under another family name, for tests that need one more installed font.
#pragma once

#include <QFile>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include "support/font_bytes.h"

namespace cantivo::shell::testing {

// Registers the font file at path again under family; the families Qt reports for it (empty on failure).
inline QStringList registerRenamedFont(const QString& path, const QString& family) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = file.readAll();
  const QByteArray renamed = cantivo::testing::renamedFont(data, family);
  if (renamed == data) return {};
  const int id = QFontDatabase::addApplicationFontFromData(renamed);
  return id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
}

}  // namespace cantivo::shell::testing
