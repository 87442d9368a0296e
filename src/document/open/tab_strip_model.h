#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace cantivo::document {

inline constexpr int kTabsPerGroup = 5;

// One tab label of the strip.
struct TabSlot {
  bool visible = false;
  QString caption;  // ".." + the last ten characters of the entry
  QString toolTip;  // the whole entry
  bool current = false;
};

struct TabStripView {
  std::array<TabSlot, kTabsPerGroup> labels;
  int currentSlot = -1;  // the label that carries the active-tab look, -1 when none
};

QString tabCaption(const QString& entry);

// The group of five tabs that holds document index.
constexpr int tabGroupOf(int index) { return index / kTabsPerGroup; }
// The last group there is for that many documents.
constexpr int lastTabGroup(int documents) {
  return documents > 0 ? tabGroupOf(documents - 1) : 0;
}

// The labels of one group (`OpenMutilFile`): the documents tabGroup x 5 up to the last one,
// at most five.
TabStripView OpenMutilFile(const QStringList& entries, int tabGroup, int currentIndex);

}  // namespace cantivo::document
