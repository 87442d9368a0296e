#include "shell/mainwindow/desk_top.h"

#include <QMouseEvent>
#include <QPainter>

namespace cantivo::shell {

DeskTop::DeskTop(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Picture3"));
  setProperty("PanelName", QStringLiteral("DeskTop"));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(128, 128, 128));
  setPalette(p);
}

void DeskTop::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  emit resized();
}

void DeskTop::mousePressEvent(QMouseEvent* event) {
  // Presses that the page or a tool window left unhandled travel up here: only the bare area counts.
  if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint())) emit clicked();
}

void DeskTop::mouseDoubleClickEvent(QMouseEvent*) {}

void PicturePanel::setPicture(const QImage& image) {
  picture_ = image;
  update();
}

void PicturePanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  if (!picture_.isNull()) painter.drawImage(0, 0, picture_);
}

}  // namespace cantivo::shell
