#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// Seeds a private program folder for a window test with the document template and the English
// language file, and points CANTIVO_HOME at it.
inline void seedProgramFolder(const QString& home) {
  QDir().mkpath(home + "/doc");
  QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/data.dat", home + "/data.dat");
  QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/lang/English/language.ini", home + "/language.ini");
  qputenv("CANTIVO_HOME", home.toUtf8());
}
