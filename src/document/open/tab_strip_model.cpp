/*
 * Builds the five labels of one tab group from the list of open entries, each with a shortened
 * caption and the full entry as tool tip.
 */
#include "document/open/tab_strip_model.h"

namespace cantivo::document {

namespace {
constexpr qsizetype kCaptionChars = 10;
}

QString tabCaption(const QString& entry) { return ".." + entry.right(kCaptionChars); }

TabStripView OpenMutilFile(const QStringList& entries, int tabGroup, int currentIndex) {
  TabStripView view;
  if (tabGroup < 0) return view;
  const qsizetype first = static_cast<qsizetype>(tabGroup) * kTabsPerGroup;
  // With 7 entries, group 1 fills slots 0 and 1 from entries 5 and 6; a currentIndex outside the
  // group leaves currentSlot at -1.
  for (qsizetype i = first; i < entries.size() && i < first + kTabsPerGroup; ++i) {
    TabSlot& slot = view.labels[static_cast<size_t>(i % kTabsPerGroup)];
    slot.visible = true;
    slot.caption = tabCaption(entries[i]);
    slot.toolTip = entries[i];
    if (i == currentIndex) {
      slot.current = true;
      view.currentSlot = static_cast<int>(i % kTabsPerGroup);
    }
  }
  return view;
}

}  // namespace cantivo::document
