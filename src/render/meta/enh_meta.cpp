/*
 * Records drawing into an enhanced metafile. OpenMeta creates an AtomicFile and an EmfWriter with
 * the reference device's header, then writes the starting state. The DrawTarget overrides and the
 * emf_ members write figures through guarded, which does nothing while closed and drops any figure
 * that throws a std::exception. Each figure creates its brush, pen or font, selects it, writes,
 * selects a stock object and only then deletes its own. CloseMeta finishes the bytes and commits
 * the file, DiscardMeta drops both, and zoom_ and textColor_ mirror the last values written so
 * that repeats are skipped.
 */
#include "render/meta/enh_meta.h"

#include <QDebug>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "platform/emf/emf_file.h"
#include "platform/emf/emf_writer.h"
#include "core/code/rounding.h"
#include "render/draw/gdip_layer.h"
#include "render/draw/text_font.h"
#include "render/meta/emf_path.h"
#include "core/lang/language_service.h"

namespace cantivo::render::meta {

namespace emf = platform::emf;

namespace {

// GDI's TA_BASELINE (24) combined with TA_LEFT (0).
constexpr std::uint32_t kTextAlignBaseline = 24;  // left, on the baseline
// The standard LOGFONT weights for normal and bold.
constexpr std::int32_t kWeightNormal = 400;
constexpr std::int32_t kWeightBold = 700;

// Alpha is dropped: a COLORREF holds only red, green and blue.
emf::ColorRef toColorRef(QRgb argb) { return emf::rgb(qRed(argb), qGreen(argb), qBlue(argb)); }

std::int32_t units(qreal pixels) {
  return std::int32_t(textcode::roundHalfEven(pixels * kUnitsPerPixel));
}

// Half-even rounding: 12.5 twips becomes 12 and 13.5 becomes 14.
float wholeTwips(float twips) { return float(textcode::roundHalfEven(twips)); }

// One advance per UTF-16 unit of a piece from the layer's own font metrics; the second unit of
// a surrogate pair advances by nothing. Rounded from the running pen position of the whole text,
// so the small errors of the grid never add up along it, across its pieces either.
std::vector<std::int32_t> advancesOf(const QString& text, const draw::TextPiece& piece) {
  const QList<QPointF> positions = piece.run.positions();
  // Past the last glyph, the pen is at the piece's start plus its width, so the final advance
  // reaches the piece's end.
  const qreal end = (positions.isEmpty() ? 0 : positions.first().x()) + piece.width;
  auto penAt = [&](qsizetype glyph) { return glyph < positions.size() ? positions[glyph].x() : end; };
  std::vector<std::int32_t> dx;
  dx.reserve(size_t(piece.length));
  qsizetype glyph = 0;
  for (qsizetype i = piece.from; i < piece.from + piece.length; ++i) {
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    // Empty advances come back when UTF-16 units and glyph positions do not pair one to one,
    // either here or at the check after the loop.
    if (glyph >= positions.size()) return {};
    // Each advance is a difference of rounded pen positions. For example, pens at 10.03 and 10.50
    // px round to 160 and 168 units, giving 8, so the rounding error never accumulates.
    dx.push_back(units(penAt(glyph + 1)) - units(penAt(glyph)));
    ++glyph;
    if (pair) {
      dx.push_back(0);
      ++i;
    }
  }
  if (glyph != positions.size()) return {};
  return dx;
}

// The image's pixels as 0xAARRGGBB, top row first, in the given format.
std::vector<std::uint32_t> pixelsOf(const QImage& image, QImage::Format format) {
  const QImage converted = image.convertToFormat(format);
  std::vector<std::uint32_t> pixels;
  pixels.reserve(size_t(converted.width()) * size_t(converted.height()));
  for (int y = 0; y < converted.height(); ++y) {
    // Rows are copied one scan line at a time, width pixels each; both formats used here are 32
    // bits per pixel, so each pixel is one QRgb.
    const QRgb* row = reinterpret_cast<const QRgb*>(converted.constScanLine(y));
    pixels.insert(pixels.end(), row, row + converted.width());
  }
  return pixels;
}

bool hasTransparentPixels(const QImage& image) {
  // An image without an alpha channel is opaque; otherwise every pixel is checked for an alpha
  // below 255.
  if (!image.hasAlphaChannel()) return false;
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x) {
      if (qAlpha(row[x]) != 255) return true;
    }
  }
  return false;
}

}  // namespace

const QString EnhMeta::kCreateFailedText = QString::fromUtf8("创建EMF文件失败.你可能需要重新运行软件.");

EnhMeta::EnhMeta(const ReferenceDevice& device) : device_(device) {}

EnhMeta::~EnhMeta() {
  // Program exit closes a metafile that is still open, as CloseMeta would, but silently.
  if (isOpen()) {
    // The empty handler keeps a failed close during destruction out of both any set handler and
    // the log.
    const MessageHandler none = [](const QString&) {};
    messageHandler_ = none;
    CloseMeta();
  }
}

void EnhMeta::showMessage(const QString& text) const {
  const QString display = lang::LanguageService::ToDisplayText(text);
  if (messageHandler_) {
    messageHandler_(display);
  } else {
    // With no handler set, the message goes to the log, followed by lastError_.
    qWarning().noquote() << display << lastError_;
  }
}

bool EnhMeta::OpenMeta(const QString& filePath, int l, int t, int r, int b) {
  if (isOpen()) CloseMeta();  // one metafile at a time: the earlier one is finished first
  lastError_.clear();
  auto file = std::make_unique<emf::AtomicFile>();
  std::string why;
  // An empty name is refused before create is tried; otherwise create's reason lands in
  // lastError_.
  if (filePath.isEmpty() || !file->create(std::filesystem::path(filePath.toStdString()), &why)) {
    lastError_ = filePath.isEmpty() ? QStringLiteral("no file name") : QString::fromStdString(why);
    showMessage(kCreateFailedText);
    return false;
  }
  frame_ = frameFromPixels(device_, l, t, r, b);
  emf::HeaderInfo header;
  header.frame = frame_;
  header.devicePixels = {device_.widthPixels, device_.heightPixels};
  header.deviceMillimetres = {device_.widthMm, device_.heightMm};
  // The writer exists only after the file was created, and isOpen tests the writer, so a failed
  // open leaves the recorder closed.
  writer_ = std::make_unique<emf::EmfWriter>(header);
  file_ = std::move(file);
  metaFile_ = filePath;
  // The caches are reset to the values written just below, so later comparisons against zoom_ and
  // textColor_ match the file.
  zoom_ = QTransform();
  textColor_ = 0;

  writer_->setMapMode(emf::MapMode::Text);
  writer_->setBkMode(emf::BkMode::Transparent);
  writer_->setPolyFillMode(emf::PolyFillMode::Winding);
  writer_->setTextAlign(kTextAlignBaseline);
  writer_->setTextColor(textColor_);
  writeWorldTransform();
  return true;
}

void EnhMeta::DiscardMeta() {
  // The temporary file is dropped without a commit; with nothing open, this changes nothing.
  writer_.reset();
  file_.reset();
}

bool EnhMeta::CloseMeta() {
  if (!isOpen()) return false;
  std::string why;
  bool written = false;
  try {
    const std::vector<std::uint8_t> bytes = writer_->finish();
    written = file_->commit(bytes, &why);
  } catch (const std::exception& e) {
    why = e.what();  // the temporary file is removed with file_ below
  }
  // Both are reset whatever the outcome, so the recorder is closed after any CloseMeta.
  writer_.reset();
  file_.reset();
  if (!written) {
    lastError_ = QString::fromStdString(why);
    showMessage(kCreateFailedText);
  }
  return written;
}

void EnhMeta::writeWorldTransform() {
  // Qt multiplies row vectors, so the 1/16 scale applies first: at zoom 2, a point at 160 units is
  // 10 pixels and lands at 20.
  const QTransform world = QTransform::fromScale(1.0 / kUnitsPerPixel, 1.0 / kUnitsPerPixel) * zoom_;
  writer_->setWorldTransform({float(world.m11()), float(world.m12()), float(world.m21()), float(world.m22()),
                              float(world.dx()), float(world.dy())});
}

template <typename Draw>
void EnhMeta::guarded(Draw&& draw) {
  if (!isOpen()) return;
  try {
    draw();
  } catch (const std::exception&) {
    // A figure that cannot be drawn is left out; the rest of the page is still written.
  }
}

void EnhMeta::setWorldTransform(const QTransform& zoom) {
  // An unchanged zoom writes no record.
  if (!isOpen() || zoom == zoom_) return;
  zoom_ = zoom;
  writeWorldTransform();
}

void EnhMeta::fillPath(const QPainterPath& pathInPixels, QRgb argb) {
  guarded([&] {
    if (pathInPixels.isEmpty()) return;
    const std::uint32_t brush = writer_->createSolidBrush(toColorRef(argb));
    writer_->selectObject(brush);
    writer_->selectStockObject(emf::StockObject::NullPen);
    // An exact ellipse becomes one ELLIPSE record; any other path is filled as path records, or
    // nothing is written when writePath finds no figure.
    if (const auto box = ellipseBox(pathInPixels)) {
      writer_->ellipse(toLogical(*box));
    } else if (writePath(*writer_, pathInPixels, true)) {
      writer_->fillPath();
    }
    // The white stock brush is selected first so the created brush is not selected when it is
    // deleted, even when nothing was filled.
    writer_->selectStockObject(emf::StockObject::WhiteBrush);
    writer_->deleteObject(brush);
  });
}

void EnhMeta::strokePath(const QPainterPath& pathInPixels, qreal penWidthPixels, QRgb argb) {
  guarded([&] {
    // Fewer than two elements cannot hold a segment.
    if (pathInPixels.elementCount() < 2) return;
    // Widths are in 1/16 pixels and are at least 1: a 0.02 px pen is 0.32 units, rounds to 0 and
    // becomes 1.
    const std::int32_t width = std::max(1, units(penWidthPixels));
    const std::uint32_t pen = writer_->createPen(std::uint32_t(width), toColorRef(argb));
    writer_->selectObject(pen);
    writer_->selectStockObject(emf::StockObject::NullBrush);
    // An open run of curves is written as one POLYBEZIER outside any path.
    if (const auto run = singleBezierRun(pathInPixels)) {
      writer_->polyBezier(*run);
    } else if (writePath(*writer_, pathInPixels, false)) {
      writer_->strokePath();
    }
    writer_->selectStockObject(emf::StockObject::NullPen);
    writer_->deleteObject(pen);
  });
}

void EnhMeta::drawText(const draw::TextRun& run) {
  // Text drawn as outlines becomes a filled path in the run's colour.
  if (run.asPath) {
    fillPath(run.outline, run.argb);
    return;
  }
  guarded([&] {
    if (run.text.isEmpty()) return;
    const draw::TextFont font = draw::TextFont::find(run.family, run.pixelSize, run.bold, run.italic);
    const emf::ColorRef color = toColorRef(run.argb);
    // The text colour is written only when it changes.
    if (color != textColor_) {
      writer_->setTextColor(color);
      textColor_ = color;
    }
    const emf::PointL origin = toLogical(run.baseline);
    // Each piece names the face that draws it, so that a reader elsewhere finds the same glyphs.
    for (const draw::TextPiece& piece : font.pieces(run.text)) {
      const std::vector<std::int32_t> dx = advancesOf(run.text, piece);
      emf::LogFont logFont;
      // A negative LOGFONT height asks for that character height rather than a cell height.
      logFont.height = -std::max(1, units(run.pixelSize));
      logFont.weight = run.bold ? kWeightBold : kWeightNormal;
      logFont.italic = run.italic;
      logFont.faceName = piece.family.toStdU16String();
      // Each piece starts at its own first pen position, offset from the run's baseline origin.
      const qreal pen = piece.run.positions().isEmpty() ? 0 : piece.run.positions().first().x();
      const emf::PointL reference{origin.x + units(pen), origin.y};
      const std::uint32_t handle = writer_->createFont(logFont);
      writer_->selectObject(handle);
      writer_->extTextOut(reference, run.text.mid(piece.from, piece.length).toStdU16String(), dx,
                          units(piece.ascent), units(piece.descent));
      // The system font is selected before the piece's font is deleted.
      writer_->selectStockObject(emf::StockObject::SystemFont);
      writer_->deleteObject(handle);
    }
  });
}

namespace {

// Picture pixels a metafile keeps per pixel of the box a picture fills: four times the page's
// resolution each way, enough for print; a picture of far more pixels is scaled down to that
// instead of storing (and converting) every one of its pixels.
constexpr double kPicturePixelsPerBoxPixel = 4 * 4;
constexpr qint64 kMinKeptPicturePixels = 256 * 256;

QImage fittedToBox(const QImage& image, const QRectF& box) {
  // For example, a 100 x 50 px box keeps 80000 pixels, so a 2000 x 1000 image scales by sqrt(0.04)
  // = 0.2 to 400 x 200.
  const double kept = std::max(double(kMinKeptPicturePixels), box.width() * box.height() * kPicturePixelsPerBoxPixel);
  const double pixels = double(image.width()) * image.height();
  if (pixels <= kept) return image;
  const double scale = std::sqrt(kept / pixels);
  // Each side keeps at least one pixel.
  const QSize size(std::max(1, int(std::lround(image.width() * scale))), std::max(1, int(std::lround(image.height() * scale))));
  return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

void EnhMeta::drawImage(const QImage& original, const QRectF& targetPixels) {
  guarded([&] {
    if (original.isNull() || targetPixels.isEmpty()) return;
    const QImage image = fittedToBox(original, targetPixels);
    // Pictures with transparent parts keep them (the notes below show through), as on screen.
    if (hasTransparentPixels(image)) {
      writer_->alphaBlend(toLogical(targetPixels), image.width(), image.height(),
                          pixelsOf(image, QImage::Format_ARGB32_Premultiplied));
    } else {
      writer_->stretchDiBits(toLogical(targetPixels), image.width(), image.height(),
                             pixelsOf(image, QImage::Format_RGB32));
    }
  });
}

void EnhMeta::emf_DrawLine(const draw::DrawingContext& ctx, float x1, float y1, float x2, float y2,
                           qint32 color) {
  // The emf_ members hand this recorder to the drawing layer's gdip_ function as its target,
  // inside guarded.
  guarded([&] { draw::gdip_DrawLine(ctx, *this, x1, y1, x2, y2, color); });
}

void EnhMeta::emf_DrawBezier(const draw::DrawingContext& ctx, float x1, float y1, float x2, float y2, float x3,
                             float y3, qint32 color) {
  guarded([&] { draw::gdip_DrawBezier(ctx, *this, x1, y1, x2, y2, x3, y3, color); });
}

void EnhMeta::emf_DrawBezier2(const draw::DrawingContext& ctx, float x1, float y1, float x2, float y2, float x3,
                              float y3, qint32 color) {
  // Same as emf_DrawBezier: both go to gdip_DrawBezier.
  guarded([&] { draw::gdip_DrawBezier(ctx, *this, x1, y1, x2, y2, x3, y3, color); });
}

void EnhMeta::emf_DrawAntiAliasText(const draw::DrawingContext& ctx, const QString& text, float x, float y,
                                    float rateW, float rateH, const QString& fontName, int fontSize, qint32 color,
                                    int textType) {
  guarded([&] { draw::gdip_DrawText(ctx, *this, text, x, y, rateW, rateH, fontName, fontSize, color, textType); });
}

void EnhMeta::emf_FillEllipse(const draw::DrawingContext& ctx, float x, float y, float w, float h, qint32 color) {
  guarded([&] { draw::gdip_FillEllipse(ctx, *this, x, y, w, h, color); });
}

void EnhMeta::emf_FlatNoteLinkLine(const draw::DrawingContext& ctx, float x1, float y, float x2, qint32 tCmd,
                                   qint32 color) {
  guarded([&] { draw::gdip_FlatNoteLinkLine(ctx, *this, x1, y, x2, tCmd, color); });
}

void EnhMeta::emf_pic(const draw::DrawingContext& ctx, const QString& filePath, float x, float y, float w, float h) {
  // For example, x = 100.5 twips reaches gdip_pic as 100.
  guarded([&] { draw::gdip_pic(ctx, *this, filePath, wholeTwips(x), wholeTwips(y), wholeTwips(w), wholeTwips(h)); });
}

}  // namespace cantivo::render::meta
