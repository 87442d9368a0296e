#pragma once

// Needs tests/render/page_output on the include path, for the metafile reader.

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>
#include <QSvgRenderer>

#include "output_test_support.h"
#include "support/test_files.h"

namespace cantivo::test_support {

// An A4 page at 96 dpi.
inline const QSize kPagePixels(794, 1123);

// Where the page shows ink, in twips at zoom 1.
struct InkBox {
  const char* what;
  double x, y, r, b;
};

// The dark pixels of page inside box.
inline int inkInBox(const QImage& page, const InkBox& box) {
  int ink = 0;
  for (int y = int(box.y / 15); y < int(box.b / 15) && y < page.height(); ++y)
    for (int x = int(box.x / 15); x < int(box.r / 15) && x < page.width(); ++x) ink += qGray(page.pixel(x, y)) < 128;
  return ink;
}

// The metafile drawn again through libemf2svg and the SVG renderer, on white, where its bounds lie.
inline QImage metafilePage(const QString& path) {
  const QByteArray emf = readFile(path);
  if (emf.size() < 24) return {};
  const auto i32 = [&](int at) {
    return qint32(quint8(emf[at]) | quint8(emf[at + 1]) << 8 | quint8(emf[at + 2]) << 16 | quint32(quint8(emf[at + 3])) << 24);
  };
  QSvgRenderer renderer(render::output::testing::emfToSvg(emf).toUtf8());
  if (!renderer.isValid()) return {};
  QImage image(kPagePixels, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  renderer.render(&painter, QRectF(QPointF(i32(8), i32(12)), QSizeF(renderer.defaultSize())));
  return image;
}

}  // namespace cantivo::test_support
