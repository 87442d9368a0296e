/*
 * Turns a rectangle of the current page into clipboard data. The twips rectangle becomes a pixel
 * frame, and the compositor then runs twice for the current page at the view's own zoom. The first
 * pass writes an enhanced metafile, bounded by the frame, to a temporary file. The second records
 * a FigureList, which is replayed into an SVG and a white-backed PNG, shifted so the frame's
 * corner is the origin. All of these go into one QMimeData, which CopyAreaToClipboard hands to the
 * system clipboard.
 */
#include "render/page_output/area_clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>
#include <QTemporaryDir>

#include <cmath>

#include "render/draw/figure_list.h"
#include "render/draw/painter_target.h"
#include "render/meta/enh_meta.h"

namespace cantivo::render::output {
namespace {

constexpr double kTwipsPerPixel = draw::DrawingContext::kTwipsPerPixel;
constexpr int kMetafileMode = 1;

bool fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

// One pass of the compositor in metafile output at the view's own zoom, for the current page.
void drawCurrentPageAsMetafile(compositor::PageScene& scene, compositor::PageView view, draw::DrawTarget& target) {
  // Only the copy of view changes: ExportPage follows the page on screen and the zoom stays the
  // view's own.
  view.ExportPage = view.currentPage;
  draw::DrawingContext& ctx = scene.ctx;
  const int mode = ctx.MetaOutputMode;
  draw::DrawTarget* saved = ctx.metafileTarget;
  ctx.MetaOutputMode = kMetafileMode;
  ctx.metafileTarget = &target;
  // Mode and target are put back on both paths, so a throwing pass leaves the context as it found
  // it.
  try {
    compositor::printdata(scene, view);
  } catch (...) {
    ctx.MetaOutputMode = mode;
    ctx.metafileTarget = saved;
    throw;
  }
  ctx.MetaOutputMode = mode;
  ctx.metafileTarget = saved;
}

void paintArea(QPainter& painter, const draw::FigureList& figures, const QRect& frame) {
  painter.setRenderHint(QPainter::Antialiasing);
  // Shifting by the frame's top-left corner makes that corner the device origin, so only the area
  // lands on the SVG or PNG.
  draw::PainterTarget target(painter, QTransform::fromTranslate(-frame.left(), -frame.top()));
  figures.replay(target);
}

bool emfBytes(compositor::PageScene& scene, const compositor::PageView& view, const QRect& frame,
              QByteArray* bytes, QString* error) {
  // The temporary directory and its file are removed when dir goes out of scope, which is why the
  // bytes are read before returning.
  QTemporaryDir dir;
  if (!dir.isValid()) return fail(error, dir.errorString());
  const QString path = dir.filePath(QStringLiteral("area.emf"));
  meta::EnhMeta meta;
  meta.setMessageHandler([](const QString&) {});
  // QRect's right and bottom are inclusive, so +1 gives the exclusive bounds.
  if (!meta.OpenMeta(path, frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1)) {
    return fail(error, meta.lastError());
  }
  drawCurrentPageAsMetafile(scene, view, meta);
  if (!meta.CloseMeta()) return fail(error, meta.lastError());
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return fail(error, file.errorString());
  *bytes = file.readAll();
  return true;
}

}  // namespace

QRect areaFramePixels(const QRectF& areaTwips) {
  // Normalizing accepts a band dragged up or to the left.
  const QRectF box = areaTwips.normalized();
  const int left = int(std::lround(box.left() / kTwipsPerPixel));
  const int top = int(std::lround(box.top() / kTwipsPerPixel));
  const int right = int(std::lround(box.right() / kTwipsPerPixel));
  const int bottom = int(std::lround(box.bottom() / kTwipsPerPixel));
  // Corners at right-1 and bottom-1 give a width of right-left. For example, twips 0..1500 at 15
  // twips per pixel give pixels 0..100 and a 100-pixel frame. When both bounds round to the same
  // pixel the width is zero, and areaMimeData rejects the area.
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

std::unique_ptr<QMimeData> areaMimeData(compositor::PageScene& scene, const compositor::PageView& view,
                                        const QRectF& areaTwips, QString* error) {
  const QRect frame = areaFramePixels(areaTwips);
  if (frame.width() <= 0 || frame.height() <= 0) {
    fail(error, QStringLiteral("the area is empty"));
    return nullptr;
  }
  QByteArray emf;
  if (!emfBytes(scene, view, frame, &emf, error)) return nullptr;

  draw::FigureList figures;
  drawCurrentPageAsMetafile(scene, view, figures);

  QByteArray svg;
  {
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(frame.size());
    generator.setViewBox(QRect(QPoint(0, 0), frame.size()));
    generator.setResolution(96);
    QPainter painter(&generator);
    paintArea(painter, figures, frame);
  }
  QImage png(frame.size(), QImage::Format_ARGB32_Premultiplied);
  // Filled white so pixels the figures leave uncovered are not transparent.
  png.fill(Qt::white);
  {
    QPainter painter(&png);
    paintArea(painter, figures, frame);
  }

  auto data = std::make_unique<QMimeData>();
  // The metafile is offered under both EMF type names. setImageData also offers the PNG as the
  // platform's own image type.
  data->setData(QString::fromLatin1(kEmfMimeType), emf);
  data->setData(QString::fromLatin1(kEmfMimeTypeAlias), emf);
  data->setData(QString::fromLatin1(kSvgMimeType), svg);
  QByteArray pngBytes;
  {
    QBuffer buffer(&pngBytes);
    buffer.open(QIODevice::WriteOnly);
    png.save(&buffer, "PNG");
  }
  data->setData(QString::fromLatin1(kPngMimeType), pngBytes);
  data->setImageData(png);
  return data;
}

bool CopyAreaToClipboard(compositor::PageScene& scene, const compositor::PageView& view, const QRectF& areaTwips,
                         QString* error) {
  std::unique_ptr<QMimeData> data = areaMimeData(scene, view, areaTwips, error);
  if (!data) return false;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return fail(error, QStringLiteral("there is no clipboard"));
  // setMimeData takes ownership of the data, hence release.
  clipboard->clear();
  clipboard->setMimeData(data.release());
  return true;
}

}  // namespace cantivo::render::output
