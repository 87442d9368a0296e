#pragma once

#include <QString>

namespace cantivo::platform {

// The per-user writable folder that stands for the program folder: CANTIVO_HOME when set,
// else the user's data folder + "/Cantivo". Created on demand.
QString programFolder();

// "program folder + name" for every name the program keeps there ("data.dat", "doc\\1.tmp",
// "skins\\default\\pic\\"): backslashes become slashes and names with one canonical spelling
// on this case-sensitive file system are mapped to it.
QString programPath(const QString& name);

// Where the installed, read-only seed of the program folder lives: CANTIVO_SHARE when set,
// else <executable folder>/../share/cantivo.
QString installedResourceDir();

// Copies every file of the installed seed that the program folder lacks; never overwrites
// what the user already has. Returns false with a reason when a file cannot be copied.
bool seedProgramFolder(QString* error = nullptr);

}  // namespace cantivo::platform
