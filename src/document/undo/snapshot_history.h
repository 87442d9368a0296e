#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace cantivo::document {

// The snapshot files listed by the history dialog.
class SnapshotHistory {
 public:
  struct Entry {
    QString fileName;
    QDateTime lastWrite;
  };

  // Every "*.udo" file of the folder, in name order, with its last-write time.
  static SnapshotHistory read(const QString& folder);
  static SnapshotHistory fromEntries(std::vector<Entry> entries);

  const std::vector<Entry>& entries() const { return entries_; }

  // Lines as the list shows them: the name padded with blanks to the longest name, "|",
  // then the time in the platform's short date and time format.
  QStringList byName() const;
  QStringList byTime() const;  // newest first

  // The file name of a shown line: the part before its "|", blanks trimmed.
  static QString fileNameOf(const QString& line);

 private:
  QString line(const Entry& e) const;
  std::vector<Entry> entries_;
  qsizetype nameWidth_ = 0;
};

}  // namespace cantivo::document
