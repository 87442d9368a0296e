/*
 * Keeps the recent-file list in a file with one path per line. readRecentFileLines reads at most
 * 21 lines of bounded size, and LoadRecentFileList keeps up to ten of them that name existing
 * files. SaveRecentFile puts the open documents, newest first, ahead of the old lines and rewrites
 * the file atomically. recentFileEntries holds that merging rule apart from the file, and
 * addRecentFile keeps the in-memory list during a session.
 */
#include "shell/startup/recent_files.h"

#include <QFile>
#include <QFileInfo>

#include "platform/files/atomic_file.h"
#include "platform/files/bounded_read.h"

namespace cantivo::shell {
namespace {

QString withoutQuotes(QString line) {
  line = line.trimmed();
  if (line.size() >= 2 && line.startsWith(QLatin1Char('"')) && line.endsWith(QLatin1Char('"'))) {
    line = line.mid(1, line.size() - 2);
  }
  return line;
}

// Adds entries in order until an untitled or empty one, which ends the walk.
template <typename Entries>
void addEntries(QStringList& list, const Entries& entries, const QString& untitledText) {
  for (const QString& entry : entries) {
    // An untitled or empty entry ends the walk instead of being skipped, so no entry after it is
    // taken. The list also stops at twenty.
    if (list.size() >= kRecentFileKept || entry.isEmpty() || entry == untitledText) return;
    // A name that holds a line end cannot be one line of the file: it is not listed.
    if (entry.contains(QLatin1Char('\n')) || entry.contains(QLatin1Char('\r'))) continue;
    // A repeated path keeps its first, newest place.
    if (!list.contains(entry)) list.append(entry);
  }
}

}  // namespace

bool readRecentFileLines(const QString& iniPath, QStringList* lines) {
  lines->clear();
  QFile file(iniPath);
  if (!file.exists()) return true;
  // A file that exists but cannot be opened is an error, unlike a missing one, so SaveRecentFile
  // will not overwrite a file it could not read.
  if (!file.open(QIODevice::ReadOnly)) return false;
  // The file holds its lines and no more: what lies past them is never read.
  const QByteArray text = platform::readAtMost(file, kRecentFileMaxBytes);
  for (const QByteArray& line : text.split('\n')) {
    if (lines->size() == kRecentFileLines) break;
    QByteArray l = line;
    // CR LF line ends lose their CR.
    if (l.endsWith('\r')) l.chop(1);
    lines->append(withoutQuotes(QFile::decodeName(l)));
  }
  return true;
}

QStringList LoadRecentFileList(const QString& iniPath) {
  QStringList lines;
  QStringList out;
  if (!readRecentFileLines(iniPath, &lines)) return out;
  for (const QString& item : lines) {
    // Empty lines, repeats and paths that are not existing files are skipped and do not count
    // toward the ten.
    if (item.isEmpty() || out.contains(item) || !QFileInfo(item).isFile()) continue;
    out.append(item);
    if (out.size() == kRecentFileCount) break;
  }
  return out;
}

QStringList recentFileEntries(const QStringList& openDocuments, const QString& untitledText,
                              const QStringList& oldLines) {
  QStringList list;
  // The open documents are reversed so that the last one opened is listed first.
  QStringList newestFirst(openDocuments.rbegin(), openDocuments.rend());
  addEntries(list, newestFirst, untitledText);
  addEntries(list, oldLines, untitledText);
  return list;
}

bool SaveRecentFile(const QString& iniPath, const QStringList& openDocuments,
                    const QString& untitledText, QString* error) {
  QStringList old;
  if (!readRecentFileLines(iniPath, &old)) {
    if (error) *error = QStringLiteral("cannot read ") + iniPath;
    return false;
  }
  const QStringList entries = recentFileEntries(openDocuments, untitledText, old);
  QByteArray text;
  // Always 21 lines are written: entries.value gives an empty text past the end, so unused lines
  // are blank.
  for (int i = 0; i < kRecentFileLines; ++i) text += QFile::encodeName(entries.value(i)) + "\r\n";
  return platform::writeFileAtomically(iniPath, text, error);
}

void addRecentFile(QStringList& list, const QString& path) {
  list.removeAll(path);
  // Removing the path before prepending it moves an existing entry to the top instead of listing
  // it twice.
  list.prepend(path);
  while (list.size() > kRecentFileCount) list.removeLast();
}

}  // namespace cantivo::shell
