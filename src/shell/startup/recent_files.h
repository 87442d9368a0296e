#pragma once

#include <QString>
#include <QStringList>

namespace cantivo::shell {

inline constexpr int kRecentFileCount = 10;
inline constexpr char kRecentFileName[] = "0003.ini";

// Reads the recent list: items as in the language file, empty items and items that name no
// existing file skipped, at most ten. A missing or unreadable file gives what was read.
QStringList LoadRecentFileList(const QString& iniPath);

// Writes the list back, one item a line; false with a reason when it cannot be written.
bool SaveRecentFile(const QString& iniPath, const QStringList& list, QString* error = nullptr);

// Puts path at the top of the list (once), keeping at most ten.
void addRecentFile(QStringList& list, const QString& path);

}  // namespace cantivo::shell
