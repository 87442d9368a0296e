#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <array>

#include "document/open/tab_strip_model.h"

namespace cantivo::document {

// A tab label that reports a click on release, as the label of a tab does.
class TabLabel : public QLabel {
  Q_OBJECT
 public:
  // Captions are file names: shown as they are, never as rich text.
  explicit TabLabel(QWidget* parent = nullptr) : QLabel(parent) { setTextFormat(Qt::PlainText); }
 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// The strip of five document tabs: for each an image (`imgTab`) with its label (`labTab`)
// over it. It shows what OpenMutilFile computed and reports clicks; the open-document list
// decides what a click does.
class TabStrip : public QWidget {
  Q_OBJECT
 public:
  // The label colour of the current document (&HC00000: blue 192).
  static QColor currentTabColor() { return QColor(0, 0, 0xC0); }
  // The current-tab mark begins this many pixels left of its label and is this wide: each tab
  // takes the mark's room, its label that far in, so the mark covers its own tab alone.
  static constexpr int kMarkLeadPixels = 30;
  static constexpr int kMarkWidthPixels = 165;

  explicit TabStrip(QWidget* parent = nullptr);

  // Draws the strip again (`OpenMutilFile`).
  void showTabs(const TabStripView& view);
  // The picture behind every tab label.
  void setTabImage(const QPixmap& picture);

  QLabel* imgTab(int k) const { return images_[static_cast<size_t>(k)]; }
  TabLabel* labTab(int k) const { return labels_[static_cast<size_t>(k)]; }
  // The text colour of the labels that are not the current document (the menu bar's).
  QColor otherTabColor() const;

 signals:
  void tabClicked(int label);
  // The left edge of the current tab's label in pixels of the strip; (-1, -1) clears the mark
  // (`PaintTabSkin`).
  void activeTabSkin(int x, int y);

 private:
  std::array<QLabel*, kTabsPerGroup> images_{};
  std::array<TabLabel*, kTabsPerGroup> labels_{};
};

}  // namespace cantivo::document
