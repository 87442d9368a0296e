#include "shell/startup/sound_font_setting.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace cantivo::shell {

// Reads SoundFont and, when it is set, resolves it against the INI file's folder: "sf/a.sf2"
// beside "/opt/c/cantivo.ini" gives "/opt/c/sf/a.sf2".
QString readSoundFontSetting(const QString& iniPath) {
  const QSettings ini(iniPath, QSettings::IniFormat);
  const QString path = ini.value(QStringLiteral("SoundFont")).toString().trimmed();
  if (path.isEmpty()) return {};
  return QDir::cleanPath(QFileInfo(iniPath).absoluteDir().absoluteFilePath(path));
}

}  // namespace cantivo::shell
