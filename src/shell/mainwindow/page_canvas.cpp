#include "shell/mainwindow/page_canvas.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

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
  // In bands low enough that the painter copies them itself: a whole page it would share out
  // among helper threads and wait for them, which on a busy machine may take longer than the copy.
  constexpr int kBandRows = 64;
  const QRect area = event->rect();
  for (int top = area.top(); top <= area.bottom(); top += kBandRows) {
    const QRect band(area.left(), top, area.width(), std::min(kBandRows, area.bottom() + 1 - top));
    painter.drawImage(band, opaque, band);
  }
}

// Presses on the page are the page's own: they never reach the work area behind it.
void PageCanvas::mousePressEvent(QMouseEvent* event) { event->accept(); }

void PageCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit pageDoubleClicked(event->position().toPoint());
  event->accept();
}

}  // namespace cantivo::shell
