/*
 * Lists the "*.udo" files of a folder with their last-write times, formats them as padded lines
 * for the history dialog, and maps a shown line back to its file name. fromEntries works out the
 * padding width once from the longest name, so lines in either order line up in a fixed-pitch
 * font.
 */
#include "document/undo/snapshot_history.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

namespace cantivo::document {

SnapshotHistory SnapshotHistory::read(const QString& folder) {
  std::vector<Entry> entries;
  const QDir dir(folder);
  const QFileInfoList files =
      dir.entryInfoList({QStringLiteral("*.udo")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  // QDir already sorts by name, ignoring case, so entries_ is in name order and byName needs no
  // sort of its own.
  for (const QFileInfo& f : files) entries.push_back({f.fileName(), f.lastModified()});
  return fromEntries(std::move(entries));
}

SnapshotHistory SnapshotHistory::fromEntries(std::vector<Entry> entries) {
  SnapshotHistory h;
  h.entries_ = std::move(entries);
  for (const Entry& e : h.entries_) h.nameWidth_ = std::max(h.nameWidth_, e.fileName.size());
  return h;
}

QString SnapshotHistory::line(const Entry& e) const {
  return e.fileName.leftJustified(nameWidth_, ' ') + '|' +
         QLocale::system().toString(e.lastWrite, QLocale::ShortFormat);
}

QStringList SnapshotHistory::byName() const {
  QStringList out;
  for (const Entry& e : entries_) out << line(e);
  return out;
}

QStringList SnapshotHistory::byTime() const {
  std::vector<const Entry*> order;
  for (const Entry& e : entries_) order.push_back(&e);
  // The stable sort keeps name order among equal times, so the order is the same on every call.
  std::stable_sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
    return a->lastWrite > b->lastWrite;
  });
  QStringList out;
  for (const Entry* e : order) out << line(*e);
  return out;
}

QString SnapshotHistory::fileNameOf(const QString& line) {
  // The last "|" is used, so a name that contains one keeps it. A line with no bar is taken whole,
  // and trimming removes the padding, as in "t3_3.udo   |…" giving "t3_3.udo".
  const qsizetype bar = line.lastIndexOf('|');
  return (bar < 0 ? line : line.left(bar)).trimmed();
}

}  // namespace cantivo::document
