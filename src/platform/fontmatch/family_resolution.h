#pragma once

#include <QString>

namespace cantivo::platform::fontmatch {

// The family text is set in when its own family and every other way to it are missing; the
// program's installation brings it (fonts-liberation2).
inline constexpr char kDefaultTextFamily[] = "Liberation Sans";

// The installed family that draws and measures a text asked for in `family`, one answer for every
// text and every output: the family itself when installed (names compare without case), else the
// first installed family the program set as its substitute (QFont::insertSubstitution), else the
// family fontconfig matches for the name by its rules (e.g. "Arial" -> "Liberation Sans"), else
// the default text family. Empty only when none of them is installed.
QString resolvedFamily(const QString& family, bool bold, bool italic);

// The installed family fontconfig draws `family` in when no installed face is of that family (a
// generic name such as "Sans Serif", which Qt lists among its families, or a family of another
// system); empty when faces of it are installed, or when fontconfig's face for it is of no family
// the font database holds.
QString installedStandIn(const QString& family);

}  // namespace cantivo::platform::fontmatch
