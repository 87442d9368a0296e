#pragma once

#include <QList>
#include <QString>

namespace cantivo::lang {

// One sub-folder of "lang" that holds a "language.ini".
struct LanguageEntry {
  QString name;     // the folder name
  QString folder;   // its full path
  QString picture;  // full path of its "name.gif", empty when it has none
};

// The language folders under langFolder, sorted by name; folders without "language.ini" are
// left out.
QList<LanguageEntry> ListLanguages(const QString& langFolder);

// Copies the "language.ini" of entry index over target. The entry is chosen by index into the
// list, never by a name or path from outside. On failure the old target is kept and false is
// returned with a reason.
bool InstallLanguage(const QList<LanguageEntry>& entries, int index, const QString& target,
                     QString* error = nullptr);

}  // namespace cantivo::lang
