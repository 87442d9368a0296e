#pragma once

#include <QString>
#include <QStringList>

namespace cantivo::shell {

inline constexpr int kRecentFileCount = 10;   // entries read at start-up
inline constexpr int kRecentFileKept = 20;    // entries written
inline constexpr int kRecentFileLines = 21;   // lines of the file
inline constexpr char kRecentFileName[] = "0003.ini";
// The most that is read of it: its lines, each as long as a path may be.
inline constexpr qint64 kRecentFileMaxBytes = qint64(kRecentFileLines) * (4096 + 2);

// The first 21 lines of "0003.ini" (within kRecentFileMaxBytes), each a whole path (commas
// belong to it), surrounding quotes dropped. A missing file is an empty list; false only when the file exists and cannot be read.
bool readRecentFileLines(const QString& iniPath, QStringList* lines);

// The recent list of start-up: the lines naming existing files, at most ten.
QStringList LoadRecentFileList(const QString& iniPath);

// What "0003.ini" is to hold: the open documents from the last opened to the first, then the
// old lines; each walk ends at its first untitled or empty entry; no repeats, at most twenty.
QStringList recentFileEntries(const QStringList& openDocuments, const QString& untitledText,
                              const QStringList& oldLines);

// Rewrites "0003.ini" as 21 lines from the open documents (first opened first) and the file's
// old lines. Nothing is written when the old file cannot be read; false with a reason then
// and when the file cannot be written.
bool SaveRecentFile(const QString& iniPath, const QStringList& openDocuments,
                    const QString& untitledText, QString* error = nullptr);

// Puts path at the top of the list (once), keeping at most ten.
void addRecentFile(QStringList& list, const QString& path);

}  // namespace cantivo::shell
