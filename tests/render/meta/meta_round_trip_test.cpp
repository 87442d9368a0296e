#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <emf2svg.h>

#include <cstdlib>
#include <functional>

#include "meta_test_support.h"
#include "render/draw/gdip_layer.h"
#include "render/draw/painter_target.h"
#include "render/meta/enh_meta.h"

namespace cantivo::render::meta {
namespace {

using testing::MetaTest;

constexpr int kPageWidth = 320;
constexpr int kPageHeight = 240;
const QString kFamily = QStringLiteral("Liberation Serif");

using Figures = std::function<void(const draw::DrawingContext&, draw::DrawTarget&)>;

// The EMF file as libemf2svg sees it, drawn by Qt's SVG renderer onto a white page. The SVG
// covers the header's bounds, so it is placed at their corner.
QImage rasteriseEmf(const std::vector<std::uint8_t>& bytes, QString* svgOut = nullptr) {
  QImage page(kPageWidth, kPageHeight, QImage::Format_ARGB32);
  page.fill(Qt::white);
  std::vector<std::uint8_t> copy = bytes;
  generatorOptions options{};
  options.nameSpace = const_cast<char*>("");
  options.svgDelimiter = true;
  char* out = nullptr;
  size_t length = 0;
  if (!emf2svg(reinterpret_cast<char*>(copy.data()), copy.size(), &out, &length, &options) || !out) return {};
  const QByteArray svg(out, qsizetype(length));
  std::free(out);
  if (svgOut) *svgOut = QString::fromUtf8(svg);
  QSvgRenderer renderer(svg);
  if (!renderer.isValid()) return {};
  const testing::EmfContents c = testing::readEmf(bytes);
  const QRectF target(c.i32(8), c.i32(12), renderer.defaultSize().width(), renderer.defaultSize().height());
  QPainter painter(&page);
  renderer.render(&painter, target);
  return page;
}

QImage paintDirectly(const Figures& figures, const draw::DrawingContext& ctx) {
  QImage page(kPageWidth, kPageHeight, QImage::Format_ARGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  draw::PainterTarget target(painter);
  figures(ctx, target);
  return page;
}

struct Difference {
  int inked = 0;      // pixels that are not white in either image
  int different = 0;  // of those, pixels whose grey levels differ by more than the tolerance
};

Difference compare(const QImage& a, const QImage& b, int tolerance) {
  Difference d;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb pa = a.pixel(x, y);
      const QRgb pb = b.pixel(x, y);
      if (pa == 0xffffffff && pb == 0xffffffff) continue;
      ++d.inked;
      const int delta = std::max({std::abs(qRed(pa) - qRed(pb)), std::abs(qGreen(pa) - qGreen(pb)),
                                  std::abs(qBlue(pa) - qBlue(pb))});
      if (delta > tolerance) ++d.different;
    }
  }
  return d;
}

class MetaRoundTrip : public MetaTest {
 protected:
  std::vector<std::uint8_t> record(const Figures& figures, const draw::DrawingContext& ctx) {
    EnhMeta meta;
    const QString file = path("round-trip.emf");
    EXPECT_TRUE(meta.OpenMeta(file, 0, 0, kPageWidth, kPageHeight));
    figures(ctx, meta);
    EXPECT_TRUE(meta.CloseMeta());
    return testing::fileBytes(file);
  }
};

// The shapes of a score page: lines of both widths and directions, slur crescent, pen curve and
// its outlined form, the four flat ties, ellipses, texts as outlines (plain and scaled) and a
// picture. Twips unless noted (15 twips per pixel).
void scorePage(const draw::DrawingContext& base, draw::DrawTarget& t, const QString& picture,
               const QString& overlay = {}) {
  draw::DrawingContext c = base;
  draw::gdip_DrawLine(c, t, 150, 300, 4500, 300, 0);
  draw::gdip_DrawLine(c, t, 150, 450, 4500, 1050, 0x00804020);
  draw::gdip_DrawLine(c, t, 4650, 150, 4650, 1800, 0);
  c.StrokeWidth = 2;
  draw::gdip_DrawLine(c, t, 150, 1200, 2250, 1200, 0x000000ff);
  draw::gdip_FillBezier(c, t, 300, 1800, 1200, 1350, 2100, 1800, 0);
  c.StrokeWidth = 1;
  draw::gdip_DrawBezier(c, t, 2400, 1800, 3300, 1350, 4200, 1800, 0x00ff0000);
  c.OutlineCurves = true;
  draw::gdip_DrawBezier(c, t, 300, 2400, 1200, 1950, 2100, 2400, 0);
  c.OutlineCurves = false;
  for (int code = 0; code < 4; ++code) {
    draw::gdip_FlatNoteLinkLine(c, t, 300 + code * 1050, 3000, 1200 + code * 1050, code, 0);
  }
  draw::gdip_FillEllipse(c, t, 200, 130, 9, 7, 0x0000a000);
  draw::gdip_FillEllipse(c, t, 230, 130, 4.5, 4.5, 0);
  draw::gdip_DrawText(c, t, "Andante 1=F", 300, 3150, 1, 1, kFamily, 14, 0, 1);
  draw::gdip_DrawText(c, t, "ff", 3000, 3150, 1.6, 0.8, kFamily, 14, 0x00800000, 0);
  if (!picture.isEmpty()) draw::gdip_pic(c, t, picture, 3300, 2100, 900, 600);
  // A picture with transparent parts over the first line: the line shows through.
  if (!overlay.isEmpty()) draw::gdip_pic(c, t, overlay, 600, 150, 600, 300);
}

void stringText(const draw::DrawingContext& c, draw::DrawTarget& t) {
  draw::gdip_DrawText(c, t, "Moderato", 300, 300, 1, 1, kFamily, 16, 0, 0);
  draw::gdip_DrawText(c, t, "1 2 3 | 5 6", 300, 1200, 1, 1, kFamily, 12, 0x00ff0000, 0);
}

QString writePicture(const QString& file) {
  QImage image(6, 4, QImage::Format_RGB32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) image.setPixel(x, y, qRgb(x * 40, y * 60, 255 - x * 40));
  return image.save(file) ? file : QString();
}

QString writeOverlay(const QString& file) {
  QImage image(8, 4, QImage::Format_ARGB32);
  image.fill(qRgba(0, 0, 0, 0));
  for (int x = 0; x < 8; ++x) image.setPixel(x, 3, qRgba(200, 0, 200, 255));
  return image.save(file) ? file : QString();
}

// A page recorded to EMF and read back by an independent reader looks like the same page
// painted directly: only anti-aliased edges may differ.
TEST_F(MetaRoundTrip, PageLooksTheSameAsPaintedDirectly) {
  const QString picture = writePicture(path("picture.png"));
  const QString overlay = writeOverlay(path("overlay.png"));
  ASSERT_FALSE(picture.isEmpty());
  ASSERT_FALSE(overlay.isEmpty());
  struct Case {
    const char* name;
    float zoom;
    Figures figures;
    int tolerance;      // grey levels
    double maxShare;    // of the inked pixels that may differ by more
  };
  const Case cases[] = {
      {"score figures", 1,
       [&](const draw::DrawingContext& c, draw::DrawTarget& t) { scorePage(c, t, picture, overlay); }, 64, 0.01},
      {"score figures at zoom 0.5", 0.5f,
       [&](const draw::DrawingContext& c, draw::DrawTarget& t) { scorePage(c, t, picture, overlay); }, 64, 0.02},
      {"texts as strings", 1, stringText, 128, 0.05},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    draw::DrawingContext ctx;
    ctx.zoom = {k.zoom, k.zoom};
    QString svg;
    const QImage viaEmf = rasteriseEmf(record(k.figures, ctx), &svg);
    ASSERT_FALSE(viaEmf.isNull()) << svg.toStdString();
    const QImage direct = paintDirectly(k.figures, ctx);
    const Difference d = compare(viaEmf, direct, k.tolerance);
    ASSERT_GT(d.inked, 500);
    EXPECT_LE(d.different, int(d.inked * k.maxShare)) << d.different << " of " << d.inked;
  }
}

// The comparison itself notices a figure that is one pixel off or missing.
TEST_F(MetaRoundTrip, ComparisonCatchesShiftedAndMissingFigures) {
  draw::DrawingContext ctx;
  const Figures page = [](const draw::DrawingContext& c, draw::DrawTarget& t) { scorePage(c, t, {}); };
  const QImage viaEmf = rasteriseEmf(record(page, ctx));
  ASSERT_FALSE(viaEmf.isNull());
  // The same page painted one pixel to the right.
  QImage shiftedImage(kPageWidth, kPageHeight, QImage::Format_ARGB32);
  shiftedImage.fill(Qt::white);
  {
    QPainter painter(&shiftedImage);
    draw::PainterTarget target(painter, QTransform::fromTranslate(1, 0));
    scorePage(ctx, target, {});
  }
  const Difference d = compare(viaEmf, shiftedImage, 64);
  EXPECT_GT(d.different, int(d.inked * 0.05));

  const QImage lessDirect = paintDirectly(
      [](const draw::DrawingContext& c, draw::DrawTarget& t) {
        draw::DrawingContext only = c;
        draw::gdip_DrawLine(only, t, 150, 300, 4500, 300, 0);
      },
      ctx);
  const Difference missing = compare(viaEmf, lessDirect, 64);
  EXPECT_GT(missing.different, int(missing.inked * 0.5));
}

}  // namespace
}  // namespace cantivo::render::meta
