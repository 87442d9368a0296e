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
  // The page picture, opaque, covers the whole canvas: nothing behind it is painted first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageCanvas::setPageImage(const QImage& image) {
  image_ = image;
  setFixedSize(image_.size());
  update();
}

void PageCanvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (image_.isNull()) {
    painter.fillRect(rect(), Qt::white);
    return;
  }
  // Copied, not blended: the picture is opaque, so its pixels read the same without their alpha,
  // as the window's own opaque format, which is copied row by row without a conversion.
  const QImage opaque = image_.format() == QImage::Format_ARGB32_Premultiplied
                            ? QImage(image_.constBits(), image_.width(), image_.height(),
                                     image_.bytesPerLine(), QImage::Format_RGB32)
                            : image_;
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  const QRect area = event->rect();
  painter.drawImage(area, opaque, area);
}

// Presses on the page are the page's own: they never reach the work area behind it.
void PageCanvas::mousePressEvent(QMouseEvent* event) { event->accept(); }

void PageCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit pageDoubleClicked(event->position().toPoint());
  event->accept();
}

}  // namespace cantivo::shell
