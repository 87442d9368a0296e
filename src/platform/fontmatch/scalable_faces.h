#pragma once

#include <QSet>
#include <QString>

namespace cantivo::platform::fontmatch {

// Every family name of the installed faces, the system's and the application's, that fontconfig
// records as scalable and as holding a blank (U+0020). Read from fontconfig's font sets as they
// are loaded; no face is opened, so it costs little even with many fonts.
QSet<QString> scalableFamiliesWithBlank();

}  // namespace cantivo::platform::fontmatch
