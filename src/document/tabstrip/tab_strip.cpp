/*
 * Builds a row of kTabsPerGroup cells, each stacking a scaled image and a clickable label in one
 * grid cell, and redraws them from a TabStripView computed elsewhere. A label click becomes
 * tabClicked with that tab's index. showTabs first clears the current-tab mark with
 * activeTabSkin(-1, -1), then sends the current label's left edge once layout is up to date.
 */
#include "document/tabstrip/tab_strip.h"

#include "widgets/dialogs/widget_captions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPalette>

namespace cantivo::document {

void TabLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // Only a left-button release inside the label counts, so pressing and then dragging off the
  // label cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
}

TabStrip::TabStrip(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  for (int k = 0; k < kTabsPerGroup; ++k) {
    // The label lies over its image in one cell, as wide as the current-tab mark at least.
    auto* cell = new QWidget(this);
    cell->setMinimumWidth(kMarkWidthPixels);
    auto* stack = new QGridLayout(cell);
    stack->setContentsMargins(kMarkLeadPixels, 0, 0, 0);
    auto* image = new QLabel(cell);
    image->setScaledContents(true);
    image->setObjectName(QStringLiteral("imgTab%1").arg(k));
    auto* label = new TabLabel(cell);
    label->setObjectName(QStringLiteral("labTab%1").arg(k));
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(false);
    label->setContentsMargins(6, 2, 6, 2);
    // Both widgets share one cell, and the label is added second, so it is drawn over the image.
    stack->addWidget(image, 0, 0);
    stack->addWidget(label, 0, 0);
    // k is captured by value, so each label reports its own index.
    connect(label, &TabLabel::clicked, this, [this, k] { emit tabClicked(k); });
    images_[static_cast<size_t>(k)] = image;
    labels_[static_cast<size_t>(k)] = label;
    // Cells stay hidden until showTabs marks a slot visible.
    image->hide();
    label->hide();
    cell->hide();
    row->addWidget(cell);
  }
  // The stretch keeps the tabs packed at the left.
  row->addStretch(1);
}

QColor TabStrip::otherTabColor() const { return palette().color(QPalette::WindowText); }

void TabStrip::setTabImage(const QPixmap& picture) {
  for (QLabel* image : images_) image->setPixmap(picture);
}

void TabStrip::showTabs(const TabStripView& view) {
  emit activeTabSkin(-1, -1);
  for (int k = 0; k < kTabsPerGroup; ++k) {
    const TabSlot& slot = view.labels[static_cast<size_t>(k)];
    QLabel* image = images_[static_cast<size_t>(k)];
    TabLabel* label = labels_[static_cast<size_t>(k)];
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, slot.current ? currentTabColor() : otherTabColor());
    label->setPalette(colours);
    label->setText(slot.caption);
    label->setToolTip(dialogs::plainToolTip(slot.toolTip));
    image->setVisible(slot.visible);
    label->setVisible(slot.visible);
    label->parentWidget()->setVisible(slot.visible);
  }
  // An out-of-range current slot, such as -1, leaves the mark cleared.
  if (view.currentSlot >= 0 && view.currentSlot < kTabsPerGroup) {
    const QWidget* label = labels_[static_cast<size_t>(view.currentSlot)];
    // Layouts are activated before mapTo so the position reflects the visibility changes made
    // above, not stale geometry.
    if (layout()) layout()->activate();
    label->parentWidget()->layout()->activate();
    emit activeTabSkin(label->mapTo(this, QPoint(0, 0)).x(), 0);
  }
}

}  // namespace cantivo::document
