#pragma once

#include <QString>

namespace cantivo::shell {

// `SoundFont`: the sound font file that playback uses, a setting of "cantivo.ini" in the program
// folder (kOnlineSettingsFile); a relative path is taken from the folder of that file. Empty
// when it is not set.
QString readSoundFontSetting(const QString& iniPath);

}  // namespace cantivo::shell
