/*
 * Builds an enhanced metafile in memory, one little-endian record at a time, and hands the bytes
 * out from finish(). beginRecord() writes a record's type and a zero size, and endRecord() pads
 * the record to four bytes and patches the size. finish() patches the constructor's header with
 * the total size, the record count, the handle count and the union of all drawn bounds. Drawing
 * calls turn logical points into device bounds through the current world transform and
 * window/viewport scaling, and add them to the open path's bounds or to the picture's. Any record
 * after finish() throws.
 */
#include "platform/emf/emf_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace cantivo::platform::emf {

namespace {

// 108 is the 88-byte base header plus the pixel-format extension (12 bytes) and the micrometre
// size (8 bytes); a description starts right after it.
constexpr std::size_t kHeaderSize = 108;  // with both header extensions
constexpr std::size_t kEofSize = 20;
constexpr std::size_t kFaceNameChars = 32;
constexpr std::uint32_t kBitmapInfoSize = 40;

// A point fits the 16-bit record forms only when both coordinates lie in -32768..32767.
bool fits16(const PointL& p) {
  constexpr auto lo = std::numeric_limits<std::int16_t>::min();
  constexpr auto hi = std::numeric_limits<std::int16_t>::max();
  return p.x >= lo && p.x <= hi && p.y >= lo && p.y <= hi;
}

// Saturates rather than letting the cast overflow, so 3e9 becomes 2147483647.
std::int32_t clampToInt32(double v) {
  if (v <= double(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  if (v >= double(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  return std::int32_t(v);
}

}  // namespace

// The first point makes a one-point rectangle and later points widen it. Adding (5,2) then (1,7)
// gives left 1, top 2, right 5, bottom 7.
void EmfWriter::Bounds::add(std::int32_t x, std::int32_t y) {
  if (empty) {
    rect = {x, y, x, y};
    empty = false;
    return;
  }
  rect.left = std::min(rect.left, x);
  rect.top = std::min(rect.top, y);
  rect.right = std::max(rect.right, x);
  rect.bottom = std::max(rect.bottom, y);
}

void EmfWriter::Bounds::add(const Bounds& other) {
  if (other.empty) return;
  add(other.rect.left, other.rect.top);
  add(other.rect.right, other.rect.bottom);
}

EmfWriter::EmfWriter(const HeaderInfo& header) {
  bytes_.reserve(64 * 1024);
  const std::size_t start = beginRecord(RecordType::Header);
  // {0, 0, -1, -1} is the empty rectangle used throughout for "nothing drawn"; finish() overwrites
  // this one at byte offset 8.
  putRect({0, 0, -1, -1});  // bounds, patched on finish()
  putRect(header.frame);
  put32(kHeaderSignature);
  put32(kFormatVersion);
  // These sit at header offsets 48, 52 and 56, which finish() fills once every record is written.
  put32(0);  // bytes, patched
  put32(0);  // records, patched
  put16(0);  // handles, patched
  put16(0);  // reserved
  std::u16string description = header.description;
  // A non-empty description is stored with two trailing nulls, counted in its length, at offset
  // 108. An empty one gets length and offset 0.
  if (!description.empty()) description.append(2, u'\0');  // the format ends it with two nulls
  put32(std::uint32_t(description.size()));
  put32(description.empty() ? 0 : std::uint32_t(kHeaderSize));
  put32(0);  // palette entries
  putI32(header.devicePixels.cx);
  putI32(header.devicePixels.cy);
  putI32(header.deviceMillimetres.cx);
  putI32(header.deviceMillimetres.cy);
  put32(0);  // pixel format size
  put32(0);  // pixel format offset
  put32(0);  // no OpenGL records
  // The micrometre size is derived from the millimetre size, e.g. 210 mm becomes 210000.
  putI32(header.deviceMillimetres.cx * 1000);
  putI32(header.deviceMillimetres.cy * 1000);
  for (char16_t c : description) put16(c);
  endRecord(start);
}

std::size_t EmfWriter::beginRecord(RecordType type) {
  if (finished_) throw std::logic_error("metafile already finished");
  const std::size_t start = bytes_.size();
  put32(std::uint32_t(type));
  put32(0);  // size, patched by endRecord
  return start;
}

void EmfWriter::endRecord(std::size_t start) {
  while ((bytes_.size() - start) % 4 != 0) bytes_.push_back(0);
  patch32(start + 4, std::uint32_t(bytes_.size() - start));
  ++records_;
}

void EmfWriter::put32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_.push_back(std::uint8_t(v >> (8 * i)));
}

void EmfWriter::put16(std::uint16_t v) {
  bytes_.push_back(std::uint8_t(v));
  bytes_.push_back(std::uint8_t(v >> 8));
}

void EmfWriter::putF32(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  put32(bits);
}

void EmfWriter::putRect(const RectL& r) {
  putI32(r.left);
  putI32(r.top);
  putI32(r.right);
  putI32(r.bottom);
}

void EmfWriter::patch32(std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_[at + i] = std::uint8_t(v >> (8 * i));
}

// Writes a record with at most one 32-bit argument; without one it is just the 8-byte type and
// size.
void EmfWriter::simple(RecordType type, std::optional<std::uint32_t> value) {
  const std::size_t start = beginRecord(type);
  if (value) put32(*value);
  endRecord(start);
}

void EmfWriter::setMapMode(MapMode mode) {
  // The map mode, extents, transform and text alignment are kept because deviceBounds() and
  // extTextOut() use them to compute record bounds.
  mapMode_ = mode;
  simple(RecordType::SetMapMode, std::uint32_t(mode));
}

void EmfWriter::setBkMode(BkMode mode) { simple(RecordType::SetBkMode, std::uint32_t(mode)); }

void EmfWriter::setPolyFillMode(PolyFillMode mode) {
  simple(RecordType::SetPolyFillMode, std::uint32_t(mode));
}

// Only the low 24 bits are written; the top byte of a ColorRef is dropped.
void EmfWriter::setTextColor(ColorRef color) { simple(RecordType::SetTextColor, color & 0xFFFFFF); }

void EmfWriter::setTextAlign(std::uint32_t align) {
  textAlign_ = align;
  simple(RecordType::SetTextAlign, align);
}

void EmfWriter::setWindowExt(SizeL ext) {
  windowExt_ = ext;
  const std::size_t start = beginRecord(RecordType::SetWindowExtEx);
  putI32(ext.cx);
  putI32(ext.cy);
  endRecord(start);
}

void EmfWriter::setViewportExt(SizeL ext) {
  viewportExt_ = ext;
  const std::size_t start = beginRecord(RecordType::SetViewportExtEx);
  putI32(ext.cx);
  putI32(ext.cy);
  endRecord(start);
}

void EmfWriter::setWorldTransform(const XForm& x) {
  xform_ = x;
  const std::size_t start = beginRecord(RecordType::SetWorldTransform);
  for (float v : {x.m11, x.m12, x.m21, x.m22, x.dx, x.dy}) putF32(v);
  endRecord(start);
}

// Reuses the lowest freed slot from index 1 upward before growing. penWidths_ grows together with
// handles_, so any handle indexes both.
std::uint32_t EmfWriter::allocateHandle() {
  for (std::size_t i = 1; i < handles_.size(); ++i) {
    if (!handles_[i]) {
      handles_[i] = true;
      return std::uint32_t(i);
    }
  }
  handles_.push_back(true);
  penWidths_.push_back(0);
  return std::uint32_t(handles_.size() - 1);
}

std::size_t EmfWriter::handlesInUse() const {
  // Slot 0 is not counted.
  return std::size_t(std::count(handles_.begin() + 1, handles_.end(), true));
}

std::uint32_t EmfWriter::createSolidBrush(ColorRef color) {
  const std::uint32_t handle = allocateHandle();
  penWidths_[handle] = 0;
  const std::size_t start = beginRecord(RecordType::CreateBrushIndirect);
  put32(handle);
  put32(kBrushSolid);
  put32(color & 0xFFFFFF);
  put32(0);  // hatch
  endRecord(start);
  return handle;
}

std::uint32_t EmfWriter::createPen(std::uint32_t width, ColorRef color) {
  const std::uint32_t handle = allocateHandle();
  penWidths_[handle] = width;
  const std::size_t start = beginRecord(RecordType::ExtCreatePen);
  put32(handle);
  put32(0);  // no brush bitmap: offBmi, cbBmi, offBits, cbBits
  put32(0);
  put32(0);
  put32(0);
  put32(kPenGeometric | kPenSolid | kPenEndCapFlat | kPenJoinMiter);
  put32(width);
  put32(kBrushSolid);
  put32(color & 0xFFFFFF);
  put32(0);  // hatch
  put32(0);  // no style entries
  endRecord(start);
  return handle;
}

std::uint32_t EmfWriter::createFont(const LogFont& font) {
  const std::uint32_t handle = allocateHandle();
  penWidths_[handle] = 0;
  const std::size_t start = beginRecord(RecordType::ExtCreateFontIndirectW);
  put32(handle);
  putI32(font.height);
  putI32(font.width);
  put32(0);  // escapement
  put32(0);  // orientation
  putI32(font.weight);
  bytes_.push_back(font.italic ? 1 : 0);
  bytes_.push_back(font.underline ? 1 : 0);
  bytes_.push_back(0);  // strike-out
  bytes_.push_back(font.charSet);
  bytes_.push_back(0);  // default output precision
  bytes_.push_back(0);  // default clip precision
  bytes_.push_back(font.quality);
  bytes_.push_back(0);  // default pitch and family
  for (std::size_t i = 0; i < kFaceNameChars; ++i) {
    put16(i + 1 < kFaceNameChars && i < font.faceName.size() ? font.faceName[i] : u'\0');
  }
  endRecord(start);
  return handle;
}

// Tracks the selected pen's width for widening bounds. A live handle with a positive width sets
// it, and the stock black or null pen resets it to 0. Brushes and fonts, stored with width 0,
// leave it unchanged. The record is written for every handle.
void EmfWriter::selectObject(std::uint32_t handle) {
  if (handle < handles_.size() && handles_[handle] && penWidths_[handle] > 0) {
    selectedPenWidth_ = penWidths_[handle];
  } else if (handle == std::uint32_t(StockObject::NullPen) || handle == std::uint32_t(StockObject::BlackPen)) {
    selectedPenWidth_ = 0;
  }
  simple(RecordType::SelectObject, handle);
}

bool EmfWriter::deleteObject(std::uint32_t handle) {
  // Returns false and writes nothing for handle 0, for stock indexes (which lie beyond the table)
  // and for handles already freed. A freed slot goes back to allocateHandle().
  if (handle == 0 || handle >= handles_.size() || !handles_[handle]) return false;
  handles_[handle] = false;
  simple(RecordType::DeleteObject, handle);
  return true;
}

// Widens each point to a square of half-side grow and passes its four corners through the world
// transform. In anisotropic mode the corners are also scaled by viewport/window extent. Both floor
// and ceil are added so fractional positions stay covered. With window 1000 and viewport 100, x =
// 15 maps to 1.5 and adds 1 and 2.
EmfWriter::Bounds EmfWriter::deviceBounds(std::span<const PointL> points, std::int32_t grow) const {
  Bounds b;
  double sx = 1, sy = 1;
  if (mapMode_ == MapMode::Anisotropic && windowExt_.cx != 0 && windowExt_.cy != 0) {
    sx = double(viewportExt_.cx) / windowExt_.cx;
    sy = double(viewportExt_.cy) / windowExt_.cy;
  }
  for (const PointL& p : points) {
    for (int corner = 0; corner < 4; ++corner) {
      const double lx = p.x + ((corner & 1) ? grow : -grow);
      const double ly = p.y + ((corner & 2) ? grow : -grow);
      const double wx = xform_.m11 * lx + xform_.m21 * ly + xform_.dx;
      const double wy = xform_.m12 * lx + xform_.m22 * ly + xform_.dy;
      b.add(clampToInt32(std::floor(wx * sx)), clampToInt32(std::floor(wy * sy)));
      b.add(clampToInt32(std::ceil(wx * sx)), clampToInt32(std::ceil(wy * sy)));
    }
  }
  return b;
}

void EmfWriter::addDrawn(const Bounds& b) { drawn_.add(b); }

void EmfWriter::beginPath() {
  // While a path is open, drawing goes into pathBounds_ instead of the picture bounds. fillPath()
  // or strokePath() later adds it to the picture.
  inPath_ = true;
  pathBounds_ = {};
  simple(RecordType::BeginPath);
}

void EmfWriter::endPath() {
  inPath_ = false;
  simple(RecordType::EndPath);
}

void EmfWriter::closeFigure() { simple(RecordType::CloseFigure); }

void EmfWriter::fillPath() {
  const std::size_t start = beginRecord(RecordType::FillPath);
  putRect(pathBounds_.empty ? RectL{0, 0, -1, -1} : pathBounds_.rect);
  endRecord(start);
  addDrawn(pathBounds_);
}

void EmfWriter::strokePath() {
  // The path was measured without the pen; widen the bounds by it.
  Bounds b = pathBounds_;
  if (!b.empty) {
    // Half the pen width plus one on each side, so a 5-unit pen grows the rectangle by 3.
    const std::int32_t grow = std::int32_t(selectedPenWidth_ / 2 + 1);
    std::vector<PointL> corners{{b.rect.left, b.rect.top}, {b.rect.right, b.rect.bottom}};
    b = {};
    for (const auto& c : corners) b.add(c.x - grow, c.y - grow), b.add(c.x + grow, c.y + grow);
  }
  const std::size_t start = beginRecord(RecordType::StrokePath);
  putRect(b.empty ? RectL{0, 0, -1, -1} : b.rect);
  endRecord(start);
  addDrawn(b);
}

void EmfWriter::moveTo(PointL p) {
  current_ = p;
  // A move extends the path bounds but adds nothing to the picture bounds outside a path.
  if (inPath_) pathBounds_.add(deviceBounds(std::span(&p, 1)));
  const std::size_t start = beginRecord(RecordType::MoveToEx);
  putI32(p.x);
  putI32(p.y);
  endRecord(start);
}

void EmfWriter::lineTo(PointL p) {
  const PointL both[2] = {current_, p};
  // Outside a path the segment grows by half the pen width plus one; inside a path, that growth is
  // left to strokePath().
  const Bounds b = deviceBounds(both, inPath_ ? 0 : std::int32_t(selectedPenWidth_ / 2 + 1));
  if (inPath_) pathBounds_.add(b); else addDrawn(b);
  current_ = p;
  const std::size_t start = beginRecord(RecordType::LineTo);
  putI32(p.x);
  putI32(p.y);
  endRecord(start);
}

void EmfWriter::writeBezier(RecordType wide, RecordType narrow, std::span<const PointL> points,
                            const Bounds& bounds) {
  // The 16-bit record is used only when every point fits. One point at x = 40000 forces the 32-bit
  // form for the whole run.
  const bool narrowFits = std::all_of(points.begin(), points.end(), fits16);
  const std::size_t start = beginRecord(narrowFits ? narrow : wide);
  putRect(bounds.empty ? RectL{0, 0, -1, -1} : bounds.rect);
  put32(std::uint32_t(points.size()));
  for (const PointL& p : points) {
    if (narrowFits) {
      put16(std::uint16_t(std::int16_t(p.x)));
      put16(std::uint16_t(std::int16_t(p.y)));
    } else {
      putI32(p.x);
      putI32(p.y);
    }
  }
  endRecord(start);
}

void EmfWriter::polyBezierTo(std::span<const PointL> points) {
  // Points come in threes (two controls and an end) following the current point. The current point
  // counts toward the bounds but is not written to the record.
  if (points.empty() || points.size() % 3 != 0) throw std::invalid_argument("bezier points come in threes");
  std::vector<PointL> all{current_};
  all.insert(all.end(), points.begin(), points.end());
  const Bounds b = deviceBounds(all, inPath_ ? 0 : std::int32_t(selectedPenWidth_ / 2 + 1));
  if (inPath_) pathBounds_.add(b); else addDrawn(b);
  // The last end point becomes current for the next line or bezier.
  current_ = points.back();
  writeBezier(RecordType::PolyBezierTo, RecordType::PolyBezierTo16, points, b);
}

void EmfWriter::polyBezier(std::span<const PointL> points) {
  // A standalone bezier has 1 + 3n points with n at least 1, so 4, 7 and 10 are accepted and 5 is
  // not.
  if (points.size() < 4 || (points.size() - 1) % 3 != 0) {
    throw std::invalid_argument("a bezier needs a start point and groups of three");
  }
  const Bounds b = deviceBounds(points, inPath_ ? 0 : std::int32_t(selectedPenWidth_ / 2 + 1));
  if (inPath_) pathBounds_.add(b); else addDrawn(b);
  writeBezier(RecordType::PolyBezier, RecordType::PolyBezier16, points, b);
}

void EmfWriter::ellipse(const RectL& box) {
  const PointL corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
  // Grown by half the pen width, without the extra unit used for lines and beziers.
  const Bounds b = deviceBounds(corners, std::int32_t(selectedPenWidth_ / 2));
  if (inPath_) pathBounds_.add(b); else addDrawn(b);
  const std::size_t start = beginRecord(RecordType::Ellipse);
  putRect(box);
  endRecord(start);
}

void EmfWriter::extTextOut(PointL reference, const std::u16string& text, std::span<const std::int32_t> dx,
                           std::int32_t ascent, std::int32_t descent) {
  // When advances are given there must be exactly one per UTF-16 unit.
  if (!dx.empty() && dx.size() != text.size()) throw std::invalid_argument("one advance per character");
  // Bounds: the advances give the width, ascent and descent the height about the reference
  // point as the vertical alignment places it (top, bottom or baseline).
  std::int64_t width = 0;
  for (std::int32_t d : dx) width += d;
  constexpr std::uint32_t kAlignBottom = 8, kAlignBaseline = 24;
  // Top alignment, the default, puts ascent plus descent below the reference point. Baseline is
  // tested first because its value 24 includes the bottom bit 8.
  double top = reference.y, bottom = reference.y + double(ascent) + descent;
  if ((textAlign_ & kAlignBaseline) == kAlignBaseline) {
    top = reference.y - double(ascent);
    bottom = reference.y + double(descent);
  } else if (textAlign_ & kAlignBottom) {
    top = reference.y - double(ascent) - descent;
    bottom = reference.y;
  }
  const PointL corners[2] = {{reference.x, clampToInt32(top)},
                             {clampToInt32(double(reference.x) + double(width)), clampToInt32(bottom)}};
  const Bounds b = deviceBounds(corners);
  addDrawn(b);

  // 76 covers type and size (8 bytes), bounds (16), graphics mode and two scales (12), then the
  // text block. That block holds the reference point (8), count, string offset and options (12),
  // rectangle (16) and advance offset (4).
  constexpr std::uint32_t kFixed = 76;  // record up to the end of the text block
  // Two bytes per character, rounded up to four: 3 characters give 8 bytes, so the advances start
  // at 84.
  const std::uint32_t stringBytes = std::uint32_t(text.size() * 2 + 3) / 4 * 4;
  const std::size_t start = beginRecord(RecordType::ExtTextOutW);
  putRect(b.empty ? RectL{0, 0, -1, -1} : b.rect);
  put32(kGraphicsModeAdvanced);
  putF32(0);  // x and y scale are not used in the advanced graphics mode
  putF32(0);
  putI32(reference.x);
  putI32(reference.y);
  put32(std::uint32_t(text.size()));
  put32(kFixed);
  put32(0x100);  // no clipping or opaque rectangle (ETO_NO_RECT)
  putRect({0, 0, -1, -1});
  // An advance offset of 0 marks a record without advances.
  put32(dx.empty() ? 0 : kFixed + stringBytes);
  for (char16_t c : text) put16(c);
  while (bytes_.size() - start < kFixed + stringBytes) bytes_.push_back(0);
  for (std::int32_t d : dx) putI32(d);
  endRecord(start);
}

void EmfWriter::checkBitmap(std::int32_t width, std::int32_t height, std::size_t pixelCount,
                            std::uint32_t fixedSize) const {
  // The pixel count must equal width times height, so a 3 × 2 image needs exactly 6 pixels.
  if (width <= 0 || height <= 0 || pixelCount != std::size_t(width) * std::size_t(height)) {
    throw std::invalid_argument("pixel count does not match the image size");
  }
  // The pixel bytes plus the fixed part and the 40-byte info header must fit the 32-bit record
  // size.
  if (pixelCount > (std::numeric_limits<std::uint32_t>::max() - fixedSize - kBitmapInfoSize) / 4) {
    throw std::length_error("picture too large for one record");
  }
}

// A bottom-up 32-bit device-independent bitmap: its info header, then the rows.
void EmfWriter::putBitmap(std::int32_t width, std::int32_t height, std::span<const std::uint32_t> pixels,
                          std::uint32_t mask) {
  put32(kBitmapInfoSize);
  putI32(width);
  putI32(height);
  put16(1);   // planes
  put16(32);  // bits per pixel
  put32(0);   // no compression
  put32(std::uint32_t(pixels.size() * 4));
  put32(3780);  // 96 dpi in pixels per metre
  put32(3780);
  put32(0);
  put32(0);
  // Rows are written last row first, as a bottom-up bitmap stores them. The mask clears the top
  // byte for StretchDiBits and keeps the alpha byte for AlphaBlend.
  for (std::int32_t row = height - 1; row >= 0; --row) {
    for (std::int32_t col = 0; col < width; ++col) {
      put32(pixels[std::size_t(row) * std::size_t(width) + std::size_t(col)] & mask);
    }
  }
}

void EmfWriter::stretchDiBits(const RectL& dest, std::int32_t width, std::int32_t height,
                              std::span<const std::uint32_t> pixels) {
  // 80 bytes of fixed fields cover bounds, destination origin, source origin and size, bitmap
  // offsets and sizes, usage, raster operation and destination size. The info header follows at 80
  // and the pixels at 120.
  constexpr std::uint32_t kFixed = 80;
  checkBitmap(width, height, pixels.size(), kFixed);
  const PointL corners[2] = {{dest.left, dest.top}, {dest.right, dest.bottom}};
  const Bounds b = deviceBounds(corners);
  addDrawn(b);

  const std::size_t start = beginRecord(RecordType::StretchDiBits);
  putRect(b.empty ? RectL{0, 0, -1, -1} : b.rect);
  putI32(dest.left);
  putI32(dest.top);
  putI32(0);  // source x, y
  putI32(0);
  putI32(width);
  putI32(height);
  put32(kFixed);
  put32(kBitmapInfoSize);
  put32(kFixed + kBitmapInfoSize);
  put32(std::uint32_t(pixels.size() * 4));
  put32(0);  // colours are RGB values
  put32(kSrcCopy);
  putI32(dest.right - dest.left);
  putI32(dest.bottom - dest.top);
  putBitmap(width, height, pixels, 0xFFFFFF);
  endRecord(start);
}

void EmfWriter::alphaBlend(const RectL& dest, std::int32_t width, std::int32_t height,
                           std::span<const std::uint32_t> premultipliedPixels) {
  // 108 bytes of fixed fields precede the info header, so the header sits at 108 and the pixels at
  // 148.
  constexpr std::uint32_t kFixed = 108;
  checkBitmap(width, height, premultipliedPixels.size(), kFixed);
  const PointL corners[2] = {{dest.left, dest.top}, {dest.right, dest.bottom}};
  const Bounds b = deviceBounds(corners);
  addDrawn(b);

  const std::size_t start = beginRecord(RecordType::AlphaBlend);
  putRect(b.empty ? RectL{0, 0, -1, -1} : b.rect);
  putI32(dest.left);
  putI32(dest.top);
  putI32(dest.right - dest.left);
  putI32(dest.bottom - dest.top);
  // Blend function: source over, no flags, constant alpha 255, per-pixel alpha.
  bytes_.push_back(0);
  bytes_.push_back(0);
  bytes_.push_back(255);
  bytes_.push_back(1);
  putI32(0);  // source x, y
  putI32(0);
  for (float v : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) putF32(v);  // source transform
  put32(0);  // source background colour
  put32(0);  // colours are RGB values
  put32(kFixed);
  put32(kBitmapInfoSize);
  put32(kFixed + kBitmapInfoSize);
  put32(std::uint32_t(premultipliedPixels.size() * 4));
  putI32(width);
  putI32(height);
  putBitmap(width, height, premultipliedPixels, 0xFFFFFFFF);
  endRecord(start);
}

std::vector<std::uint8_t> EmfWriter::finish() {
  // Checked before the end record is added, so the final size still fits the 32-bit byte count.
  if (bytes_.size() > std::numeric_limits<std::uint32_t>::max() - kEofSize) {
    throw std::length_error("metafile larger than its byte count can say");
  }
  const std::size_t start = beginRecord(RecordType::Eof);
  put32(0);  // no palette
  put32(16);  // offset of the (empty) palette
  // The end record repeats its own size, 20, in its last field.
  put32(std::uint32_t(kEofSize));
  endRecord(start);
  // From here on, every further record throws in beginRecord().
  finished_ = true;

  const RectL bounds = drawn_.empty ? RectL{0, 0, -1, -1} : drawn_.rect;
  patch32(8, std::uint32_t(bounds.left));
  patch32(12, std::uint32_t(bounds.top));
  patch32(16, std::uint32_t(bounds.right));
  patch32(20, std::uint32_t(bounds.bottom));
  patch32(48, std::uint32_t(bytes_.size()));
  patch32(52, std::uint32_t(records_));
  // The handle count is the table size including slot 0, clamped to 16 bits.
  const std::uint16_t handles = std::uint16_t(std::min<std::size_t>(handles_.size(), 0xFFFF));
  bytes_[56] = std::uint8_t(handles);
  bytes_[57] = std::uint8_t(handles >> 8);
  return std::move(bytes_);
}

}  // namespace cantivo::platform::emf
