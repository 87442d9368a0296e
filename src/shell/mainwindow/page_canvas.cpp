#include "shell/mainwindow/page_canvas.h"

#include <QMouseEvent>
#include <QPainter>

namespace cantivo::shell {

QImage BlankPageRenderer::renderPage(db::Database*, int, QSize pagePixels) {
  QImage image(pagePixels, QImage::Format_ARGB32);
  image.fill(Qt::white);
  return image;
}

PageCanvas::PageCanvas(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pic"));
  setAutoFillBackground(false);
}

void PageCanvas::setPageImage(const QImage& image) {
  image_ = image;
  setFixedSize(image_.size());
  update();
}

void PageCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (image_.isNull()) {
    painter.fillRect(rect(), Qt::white);
    return;
  }
  painter.drawImage(0, 0, image_);
}

// Presses on the page are the page's own: they never reach the work area behind it.
void PageCanvas::mousePressEvent(QMouseEvent* event) { event->accept(); }

void PageCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit pageDoubleClicked(event->position().toPoint());
  event->accept();
}

}  // namespace cantivo::shell
